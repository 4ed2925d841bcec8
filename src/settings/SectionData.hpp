/*
 * Holds the road cross-section tool's current settings as one record built from the field table
 * below. Each row gives a member its id, type, preference key, built-in default, dialog items for
 * both layouts, placed-object parameter and load rule. Members such as font exist only through the
 * record macro's expansion of that table. Settings::SetBuiltInDefaults picks the font overload of
 * SetDefaults for this record, so the text font's default comes from the host rather than from the
 * table. Every row is kept as loaded. The layer row alone has no preference and no object
 * parameter.
 */
#pragma once
// The road cross-section tool's settings (element kind 16). GetShort answers the 16 bits sign-extended.
#include "settings/FieldTable.hpp"

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does. The font's default is the host's default text font (SetDefaults with it).
#define LODRAVIX_SECTION_FIELDS(F)                                                                                     \
    F(bottomLevel, 1, double, PrefsParam::SectionBottomLevel, 0.0, Item::Real(7), Item::Real(7),                       \
      Obj::At(RoadParam::BottomLevel), After::Kept) /* the datum */                                                    \
    F(straightPen, 2, uint16_t, PrefsParam::SectionStraightPen, 7, Item::Pen(9, 10), Item::Pen(9, 10),                 \
      Obj::At(RoadParam::StraightPen), After::Kept)                                                                    \
    F(curvePen, 3, uint16_t, PrefsParam::SectionCurvePen, 20, Item::Pen(12, 13), Item::Pen(12, 13),                    \
      Obj::At(RoadParam::CurvePen), After::Kept)                                                                       \
    F(terrainPen, 4, uint16_t, PrefsParam::SectionTerrainPen, 4, Item::Pen(18, 19), Item::Pen(18, 19),                 \
      Obj::At(RoadParam::TerrainPen), After::Kept)                                                                     \
    F(dividerLineType, 5, uint16_t, PrefsParam::SectionLeadingLineType, 4,                                             \
      Item::Chooser(20, APIUserControl_LineTypeAlt), Item::Chooser(20, APIUserControl_LineTypeAlt),                    \
      Obj::At(RoadParam::DividerLineType), After::Kept)                                                                \
    F(dividerPen, 6, uint16_t, PrefsParam::SectionLeadingPen, 63, Item::Pen(21, 22), Item::Pen(21, 22),                \
      Obj::At(RoadParam::DividerPen), After::Kept)                                                                     \
    F(straightLineType, 7, uint16_t, PrefsParam::SectionGridLineType, 1,                                               \
      Item::Chooser(23, APIUserControl_LineTypeAlt), Item::Chooser(23, APIUserControl_LineTypeAlt),                    \
      Obj::At(RoadParam::StraightLineType), After::Kept)                                                               \
    F(linePen, 8, uint16_t, PrefsParam::SectionGridPen, 1, Item::Pen(24, 25), Item::Pen(24, 25),                       \
      Obj::At(RoadParam::LinePen), After::Kept)                                                                        \
    F(font, 9, QV_String, PrefsParam::SectionFont, "Arial", Item::None, Item::None, Obj::At(RoadParam::Font),          \
      After::Kept)                                                                                                     \
    F(textSize, 10, double, PrefsParam::SectionTextSize, 2.0, Item::Real(29), Item::Real(29),                          \
      Obj::At(RoadParam::TextSize), After::Kept)                                                                       \
    F(textPen, 11, uint16_t, PrefsParam::SectionTextPen, 99, Item::Pen(32, 33), Item::Pen(32, 33),                     \
      Obj::At(RoadParam::TextPen), After::Kept)                                                                        \
    F(showPlan, 12, uint16_t, PrefsParam::SectionShowPlan, 0, Item::Check(36), Item::Check(36),                        \
      Obj::At(RoadParam::ShowPlan), After::Kept)                                                                       \
    F(showLeft, 13, uint16_t, PrefsParam::SectionShowLeft, 1, Item::Check(38), Item::Check(38),                        \
      Obj::At(RoadParam::ShowLeft), After::Kept)                                                                       \
    F(showRight, 14, uint16_t, PrefsParam::SectionShowRight, 1, Item::Check(40), Item::Check(40),                      \
      Obj::At(RoadParam::ShowRight), After::Kept)                                                                      \
    F(flipLeft, 15, uint16_t, PrefsParam::SectionFlipLeft, 0, Item::Check(42), Item::Check(42),                        \
      Obj::At(RoadParam::FlipLeft), After::Kept)                                                                       \
    F(flipRight, 16, uint16_t, PrefsParam::SectionFlipRight, 0, Item::Check(44), Item::Check(44),                      \
      Obj::At(RoadParam::FlipRight), After::Kept)                                                                      \
    F(layer, 0, uint16_t, NoPrefs, 1, Item::Chooser(47, APIUserControl_Layer),                                         \
      Item::Chooser(46, APIUserControl_Layer), Obj::None, After::Kept)

// Ids run from 1 to 16 in table order, and the layer sits at id 0. The font row has an Item::None
// in both layouts, so the table gives the dialog no control for it.
struct SectionData {
    // This expansion also supplies the argument-free SetDefaults that the overload below calls
    // first.
    LODRAVIX_SETTINGS_RECORD_SIGNED(SectionData, LODRAVIX_SECTION_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32556, 32520};
    // The defaults with the host's default text font.
    void SetDefaults(const QV_String& defaultFont) {
        // The table defaults run first and set the font to its table value. Assigning the host
        // font afterwards overwrites that value; swapping the two lines would leave the table
        // value in place.
        SetDefaults();
        font = defaultFont;
    }
};

// The cross-section tool's own name for the record.
typedef SectionData SectionSettings;
