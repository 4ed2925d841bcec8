#pragma once
// The words of a library part's `body` lines, one row each: `W(Name, "word", "parameters", family, builder,
// "what it builds")`. The parameters are the names the line gives, in order (their count is what a line must name),
// each a number unless marked `:rows` (an array, read row by row) or `:text` (a text parameter); the family says
// who builds it: `Earthwork` (a cut or fill over the terrain, model3d/ObjectBodies.cpp), `Standing` (a body that
// stands on the terrain, model3d/StandingBodies.cpp), or `With` (read by the body it goes with, which finds it
// among the object's lines: no builder of its own, `None`). The builder is the family's function that makes the
// word's bodies; the last column says what it builds, for the parts' writers, naming the parameters as the row
// does. The item kinds, the parser's words and counts, the description, each family's dispatch and the words'
// reference (`standin-host --help-body-words`, which library/README.md points to) are made from these rows: a new
// word is its row here and its builder.
#define LODRAVIX_BODY_WORDS(W)                                                                                         \
    W(Role, "role", "text:text", With, None,                                                                           \
      "The text that says which body an object carries. \"fill\" carries the fill body, \"result\" none (its 3D is "   \
      "the terrain as the links leave it), any other text the cut body (as the add-on tells the roles apart).")        \
    W(Platform, "platform", "outline:rows level cutAngle fillAngle", Earthwork, PlatformBodies,                        \
      "A platform at `level` over the closed `outline`. Beside each side of the outline stands one plane slope: it "   \
      "holds the side and rises (the cut) or falls (the fill) outward at `cutAngle` or `fillAngle` from the "          \
      "horizontal, measured on its steepest line. The cut body is the space above the platform and above the lowest "  \
      "of the slopes; the fill body the space below the platform and below the highest of them. Each side's slope "    \
      "covers the plan between the lines where it meets its neighbours' (mitred at convex corners); where the slopes " \
      "of a concave outline run into each other, the lower (the higher) holds, so each side's slope stays one plane.") \
    W(Incline, "incline", "x y slope direction", With, None,                                                           \
      "With a platform: the platform is the plane through (`x`, `y`) at its `level` that falls by the angle `slope` "  \
      "towards `direction` (turned and mirrored with the object). Each side's slope holds that side as it lies on "    \
      "the "                                                                                                           \
      "platform's plane and still stands at its angle on its steepest line: across a side that falls along its "       \
      "length by g it rises by sqrt(tan^2 - g^2) per metre.")                                                          \
    W(Strip, "strip", "left:rows right:rows leftCut rightCut leftFill rightFill", Earthwork, StripBodies,              \
      "The deck between the two 3D edges `left` and `right` (both in the strip's direction; the deck zips their "      \
      "points by their share of each edge's length, straight chords between them), and beside each edge its side's "   \
      "slope for the cut or the fill. Every chord of an edge carries one plane slope that holds the chord and rises "  \
      "(cut) or falls (fill) outward at the side's angle on its steepest line: the envelope of the slope cones from "  \
      "every point of the chord, so that all along both edges, not only at their points, the slope runs out at its "   \
      "angle until it meets the ground. At a bend the slopes meet along the line where their planes cross (mitred); "  \
      "on the inside of a bend, where they run into each other, the lower (a cut's) or the higher (a fill's) holds. "  \
      "A "                                                                                                             \
      "height of exactly 0 in an edge row is no height known (a road along a polyline stores its coded points so): "   \
      "the terrain's height there is taken. The ends stand upright, across the deck from the first points and from "   \
      "the last.")                                                                                                     \
    W(Walk, "walk", "left:rows right:rows thickness", Earthwork, StripBodies,                                          \
      "Sidewalks: a walk `thickness` thick whose top is the surface between its two edges (both in the walk's "        \
      "direction, 4 columns each); its sides and ends stand upright. The cut body lies above its underside "           \
      "(`thickness` under the edges), the fill body below its top.")                                                   \
    W(Obstacle, "obstacle", "counts:rows points:rows", With, None,                                                     \
      "The obstacles' paths (`counts` n by 1, row j of `points` the points of path j as x, y, z triples, as the "      \
      "add-on writes them): each is an open polyline (a wall's line; one that ends where it starts runs round). A "    \
      "path stops the slopes it stands across: what lies behind it, seen from where the slope comes from (along the "  \
      "slope's steepest line from its chord or side, or from the corner a mitred corner comes from), is left out of "  \
      "the body, so the earthwork stops there with an upright face and the ground behind keeps its heights. The deck " \
      "and the platform are not cut.")                                                                                 \
    W(Wall, "wall", "path:rows thickness height side:text meshLevel", Standing, WallBodies,                            \
      "Walls: a wall `thickness` thick beside its `path` (rows x, y, z: the path at the terrain's heights), on the "   \
      "left of it seen along it when `side` is \"left\", on its right for \"right\", centred on it for any other "     \
      "text; its top `height` above the path's heights. Its sides and ends stand upright, mitred at the path's "       \
      "bends.")                                                                                                        \
    W(Faces, "faces", "left:rows right:rows height leftAngle rightAngle meshLevel", Standing, FacesBodies,             \
      "Retaining walls: the wall between its two faces (rows x, y, z: each face's foot at the terrain's heights), "    \
      "from the feet up `height`; each face leans in from its foot at its angle from the horizontal (90 degrees: "     \
      "upright), so its top edge lies `height` / tan(angle) in from the foot along the face's mitre. The top and the " \
      "underside join the faces' points by their share of each face's length; the ends are planes across.")            \
    W(Block, "block", "outline:rows height depth meshLevel", Standing, BlockBodies,                                    \
      "Buildings, and a basin's water: an upright block over the `outline` up to the level `height` + `depth`. The "   \
      "outline's contours end where the last column of a row is -1; they bound the block by even-odd nesting (a "      \
      "contour inside another is a courtyard or an island).")                                                          \
    W(Deck, "deck",                                                                                                    \
      "path:rows width thickness leftOn leftWidth leftThickness rightOn rightWidth rightThickness meshLevel",          \
      Standing, DeckBodies,                                                                                            \
      "Bridges: the road `width` wide centred on the `path` (rows x, y, z: the road's surface), the deck "             \
      "`thickness` deep under the road and the sidewalks that are on (`leftOn`, `rightOn` not 0) beside it; each "     \
      "sidewalk lies on the deck, its own width wide and thick, and the deck reaches under it. An arc's middle point " \
      "(code 2) is one more point of the path.")                                                                       \
    W(Roof, "roof", "on angle", With, None,                                                                            \
      "With a block (buildings): when `on` is not 0, a hipped roof on the block, its eaves at the block's top (so "    \
      "`height` stays the walls' height). From every side of every contour (a courtyard's too) a roof face rises "     \
      "inward at `angle` from the horizontal; the faces meet along the outline's interior straight skeleton (CGAL), "  \
      "each face lifted by tan(`angle`) times the skeleton's distance from its side, so each side's face is one "      \
      "plane. The block and its roof are one body. Off, the block alone, whatever the angle.")                         \
    W(Railings, "railings", "leftOn rightOn", With, None,                                                              \
      "With a deck: a railing on each side whose flag is on (not 0), along the deck's outer edge: on that side's "     \
      "sidewalk where there is one, else on the road's edge.")                                                         \
    W(Rails, "rails", "on tracks gauge tieSpacing", With, None,                                                        \
      "With a deck: when `on` is not 0, `tracks` tracks on the road, spread evenly across its width (track k of n "    \
      "centred at `width` ((k + 1/2) / n - 1/2) from the path), each two rails whose inner faces lie `gauge` apart, "  \
      "on ties centred every `tieSpacing` along the path.")

// A family's dispatch takes only its own rows: `LODRAVIX_BODY_FAMILY_<dispatch>_##family(CASE, Name, builder)` is
// `CASE(Name, builder)` for a row of that family and nothing for the others.
// `LODRAVIX_BODY_BUILDERS(Family, Builder)` defines `Builder BuilderOf(LibBodyItem::Kind)`, the builder of a word of
// that family and null for every other word, where the family's builders are (each of the family's rows names one).
#define LODRAVIX_BODY_CASE(Name, builder)                                                                              \
    case LibBodyItem::Kind::Name:                                                                                      \
        return builder;
#define LODRAVIX_BODY_ROW_Earthwork(Name, word, params, family, builder, what)                                         \
    LODRAVIX_BODY_FAMILY_Earthwork_##family(LODRAVIX_BODY_CASE, Name, builder)
#define LODRAVIX_BODY_ROW_Standing(Name, word, params, family, builder, what)                                          \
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
