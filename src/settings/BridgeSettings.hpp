/*
 * Declares the bridge tool's settings as one field table, LODRAVIX_BRIDGE_FIELDS, whose rows each
 * give a member, its id, type, preference key, default, dialog items, object parameter and load
 * rule. LODRAVIX_SETTINGS_RECORD then expands the table inside BridgeSettings. The ids run from 0
 * to 24 with each used once, but the rows are not in id order: roadWidth (4) is followed by fill
 * (6), and side (5) comes near the end. So an id cannot be read off a row's position. Six fields
 * (side, layer, railway, twoTracks, tieSpacing, gauge) have no preference, and of these tieSpacing
 * and gauge alone are marked After::DefaultIfZero.
 */
#pragma once
// The bridge tool's settings (element kind 20).
#include "settings/FieldTable.hpp"

// member, id, type, preference, default, item in the dialog's one layout, in no second. The pens have an edit
// beside their control, and the fill control shows three pens' colours (the dialog's own items).
#define LODRAVIX_BRIDGE_FIELDS(F)                                                                                      \
    F(pen3D, 0, int16_t, PrefsParam::BridgePen3D, 6, Item::Chooser(36, APIUserControl_Pen), Item::None,                \
      Obj::At(BaseIDParam::Pen3D), After::Kept)                                                                        \
    F(bridgeMaterial, 1, int16_t, PrefsParam::BridgeMaterial, 4, Item::Chooser(39, APIUserControl_Material),           \
      Item::None, Obj::At(BridgeParam::BridgeMaterial), After::Kept)                                                   \
    F(roadMaterial, 2, int16_t, PrefsParam::BridgeRoadMaterial, 102, Item::Chooser(41, APIUserControl_Material),       \
      Item::None, Obj::At(BridgeParam::RoadMaterial), After::Kept)                                                     \
    F(sidewalkMaterial, 3, int16_t, PrefsParam::BridgeSidewalkMaterial, 53,                                            \
      Item::Chooser(43, APIUserControl_Material), Item::None, Obj::At(BridgeParam::SidewalkMaterial), After::Kept)     \
    F(roadWidth, 4, double, PrefsParam::BridgeWidth, 6.0, Item::Real(11), Item::None, Obj::At(BridgeParam::RoadWidth), \
      After::Kept)                                                                                                     \
    F(fill, 6, int16_t, PrefsParam::BridgeFill, 24, Item::Chooser(50, APIUserControl_Fill), Item::None,                \
      Obj::At(BridgeParam::Fill), After::Kept)                                                                         \
    F(thickness, 12, double, PrefsParam::BridgeThickness, 0.2, Item::Real(9), Item::None,                              \
      Obj::At(BridgeParam::Thickness), After::Kept)                                                                    \
    F(fillPen, 7, int16_t, PrefsParam::BridgeFillPen, 102, Item::None, Item::None, Obj::At(BaseIDParam::FillPen),      \
      After::Kept)                                                                                                     \
    F(fillBackgroundPen, 8, int16_t, PrefsParam::BridgeBackgroundPen, 24, Item::None, Item::None,                      \
      Obj::At(BaseIDParam::FillBackgroundPen), After::Kept)                                                            \
    F(name, 11, QV_String, PrefsParam::BridgeName, "BRIDGE", Item::Text(65), Item::None, Obj::None,                    \
      After::Kept) /* element information */                                                                           \
    F(pen2D, 9, int16_t, PrefsParam::BridgePen2D, 1, Item::Chooser(48, APIUserControl_Pen), Item::None,                \
      Obj::At(BaseIDParam::Pen2D), After::Kept)                                                                        \
    F(sidewalkLeft, 13, int16_t, PrefsParam::BridgeBorderLeft, 1, Item::Check(18), Item::None,                         \
      Obj::At(BridgeParam::SidewalkLeft), After::Kept)                                                                 \
    F(sidewalkRight, 14, int16_t, PrefsParam::BridgeBorderRight, 1, Item::Check(27), Item::None,                       \
      Obj::At(BridgeParam::SidewalkRight), After::Kept)                                                                \
    F(sidewalkWidthRight, 17, double, PrefsParam::BridgeBorderWidthRight, 0.5, Item::Real(31), Item::None,             \
      Obj::At(BridgeParam::SidewalkWidthRight), After::Kept)                                                           \
    F(sidewalkThicknessRight, 18, double, PrefsParam::BridgeBorderThickRight, 0.1, Item::Real(29), Item::None,         \
      Obj::At(BridgeParam::SidewalkThicknessRight), After::Kept)                                                       \
    F(sidewalkWidthLeft, 15, double, PrefsParam::BridgeBorderWidthLeft, 0.5, Item::Real(22), Item::None,               \
      Obj::At(BridgeParam::SidewalkWidthLeft), After::Kept)                                                            \
    F(sidewalkThicknessLeft, 16, double, PrefsParam::BridgeBorderThickLeft, 0.1, Item::Real(20), Item::None,           \
      Obj::At(BridgeParam::SidewalkThicknessLeft), After::Kept)                                                        \
    F(railingLeft, 19, int16_t, PrefsParam::BridgeRailingLeft, 1, Item::Check(16), Item::None,                         \
      Obj::At(BridgeParam::RailingLeft), After::Kept)                                                                  \
    F(railingRight, 20, int16_t, PrefsParam::BridgeRailingRight, 1, Item::Check(25), Item::None,                       \
      Obj::At(BridgeParam::RailingRight), After::Kept)                                                                 \
    F(side, 5, QV_String, NoPrefs, "left", Item::None, Item::None, Obj::None, After::Default) /* "left" or "right" */  \
    F(layer, 10, int16_t, NoPrefs, 1, Item::Chooser(63, APIUserControl_Layer), Item::None, Obj::None, After::Kept)     \
    F(railway, 21, int16_t, NoPrefs, 0, Item::Check(54), Item::None, Obj::At(BridgeParam::Railway), After::Kept)       \
    F(twoTracks, 22, int16_t, NoPrefs, 0, Item::Check(56), Item::None, Obj::Moved(BridgeParam::TrackCount),            \
      After::Kept)                                                                                                     \
    F(tieSpacing, 23, double, NoPrefs, 0.9, Item::Real(58), Item::None, Obj::At(BridgeParam::TieSpacing),              \
      After::DefaultIfZero)                                                                                            \
    F(gauge, 24, double, NoPrefs, 1.435, Item::Real(60), Item::None, Obj::At(BridgeParam::Gauge), After::DefaultIfZero)

// There is only one layout, so the second entry is 0, and every row's second-layout column is
// Item::None to match. Unlike the basin's 32-bit layer, this layer field is int16_t.
struct BridgeSettings {
    // fillPen and fillBackgroundPen have no dialog item of their own. name, side and layer map to
    // no object parameter (Obj::None), and twoTracks is the only row that uses Obj::Moved.
    LODRAVIX_SETTINGS_RECORD(BridgeSettings, LODRAVIX_BRIDGE_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32579, 0};
};
