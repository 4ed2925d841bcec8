#pragma once
// The words of a library part's `body` lines, one row each: `W(Name, "word", "parameters", family, builder)`.
// The parameters are the names the line gives, in order (their count is what a line must name), each a number
// unless marked `:rows` (an array, read row by row) or `:text` (a text parameter); the family says
// who builds it: `Earthwork` (a cut or fill over the terrain, model3d/ObjectBodies.cpp), `Standing` (a body that
// stands on the terrain, model3d/StandingBodies.cpp), or `With` (read by the body it goes with, which finds it
// among the object's lines: no builder of its own, `None`). The builder is the family's function that makes the
// word's bodies. The item kinds, the parser's words and counts, the description and each family's dispatch are made
// from these rows: a new word is its row here and its builder (library/README.md says what each word builds).
#define LODRAVIX_BODY_WORDS(W)                                                                                         \
    W(Role, "role", "text:text", With, None)                                                                           \
    W(Platform, "platform", "outline:rows level cutAngle fillAngle", Earthwork, PlatformBodies)                        \
    W(Incline, "incline", "x y slope direction", With, None)                                                           \
    W(Strip, "strip", "left:rows right:rows leftCut rightCut leftFill rightFill", Earthwork, StripBodies)              \
    W(Walk, "walk", "left:rows right:rows thickness", Earthwork, StripBodies)                                          \
    W(Obstacle, "obstacle", "counts:rows points:rows", With, None)                                                     \
    W(Wall, "wall", "path:rows thickness height side:text meshLevel", Standing, WallBodies)                            \
    W(Faces, "faces", "left:rows right:rows height leftAngle rightAngle meshLevel", Standing, FacesBodies)             \
    W(Block, "block", "outline:rows height depth meshLevel", Standing, BlockBodies)                                    \
    W(Deck, "deck",                                                                                                    \
      "path:rows width thickness leftOn leftWidth leftThickness rightOn rightWidth rightThickness meshLevel",          \
      Standing, DeckBodies)                                                                                            \
    W(Roof, "roof", "on angle", With, None)                                                                            \
    W(Railings, "railings", "leftOn rightOn", With, None)                                                              \
    W(Rails, "rails", "on tracks gauge tieSpacing", With, None)

// A family's dispatch takes only its own rows: `LODRAVIX_BODY_FAMILY_<dispatch>_##family(CASE, Name, builder)` is
// `CASE(Name, builder)` for a row of that family and nothing for the others.
// `LODRAVIX_BODY_BUILDERS(Family, Builder)` defines `Builder BuilderOf(LibBodyItem::Kind)`, the builder of a word of
// that family and null for every other word, where the family's builders are (each of the family's rows names one).
#define LODRAVIX_BODY_CASE(Name, builder)                                                                              \
    case LibBodyItem::Kind::Name:                                                                                      \
        return builder;
#define LODRAVIX_BODY_ROW_Earthwork(Name, word, params, family, builder)                                               \
    LODRAVIX_BODY_FAMILY_Earthwork_##family(LODRAVIX_BODY_CASE, Name, builder)
#define LODRAVIX_BODY_ROW_Standing(Name, word, params, family, builder)                                                \
    LODRAVIX_BODY_FAMILY_Standing_##family(LODRAVIX_BODY_CASE, Name, builder)
#define LODRAVIX_BODY_BUILDERS(Family, Builder)                                                                        \
    Builder BuilderOf(LibBodyItem::Kind kind) {                                                                        \
        switch (kind) {                                                                                                \
            LODRAVIX_BODY_WORDS(LODRAVIX_BODY_ROW_##Family)                                                            \
            default: return nullptr;                                                                                   \
        }                                                                                                              \
    }
#define LODRAVIX_BODY_FAMILY_Earthwork_Earthwork(CASE, Name, builder) CASE(Name, builder)
#define LODRAVIX_BODY_FAMILY_Earthwork_Standing(CASE, Name, builder)
#define LODRAVIX_BODY_FAMILY_Earthwork_With(CASE, Name, builder)
#define LODRAVIX_BODY_FAMILY_Standing_Earthwork(CASE, Name, builder)
#define LODRAVIX_BODY_FAMILY_Standing_Standing(CASE, Name, builder) CASE(Name, builder)
#define LODRAVIX_BODY_FAMILY_Standing_With(CASE, Name, builder)
