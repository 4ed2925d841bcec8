/*
 * Declares the road settings as one field table, expanded into the record by
 * LODRAVIX_SETTINGS_RECORD and walked by the Road section in settings/PrefsSections.cpp. The table
 * has 18 rows with distinct ids 0 to 17. The 14 rows with a preference parameter are exchanged in
 * the order of those parameters, not in row order: name has id 5 but sits after pen (id 12). The
 * four NoPrefs rows (the three obstacle-display fields and layer) never go out to the preferences.
 * The obstacle fields are filled only on reading, by ReadObstacleDisplay<RoadData>.
 */
#pragma once
// The road tool's settings (element kind 6).
#include "settings/FieldTable.hpp"

#include <cmath>

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does. The display of retaining structures is read with the section but kept by the general
// record's (settings/PrefsSections.cpp).
#define LODRAVIX_ROAD_FIELDS(F)                                                                                        \
    F(leftCutAngle, 1, double, PrefsParam::RoadLeftCutAngle, M_PI / 3.0, Item::Angle(15), Item::Angle(12),             \
      Obj::At(RoadParam::SlopeLeftCut), After::Kept) /* rad */                                                         \
    F(rightCutAngle, 2, double, PrefsParam::RoadRightCutAngle, M_PI / 3.0, Item::Angle(17), Item::Angle(17),           \
      Obj::At(RoadParam::SlopeRightCut), After::Kept)                                                                  \
    F(leftFillAngle, 3, double, PrefsParam::RoadLeftFillAngle, M_PI / 4.0, Item::Angle(18), Item::Angle(14),           \
      Obj::At(RoadParam::SlopeLeftFill), After::Kept)                                                                  \
    F(rightFillAngle, 4, double, PrefsParam::RoadRightFillAngle, M_PI / 4.0, Item::Angle(20), Item::Angle(19),         \
      Obj::At(RoadParam::SlopeRightFill), After::Kept)                                                                 \
    F(levelMaterial, 6, int16_t, PrefsParam::RoadMaterial, 99, Item::Chooser(30, APIUserControl_Material),             \
      Item::Chooser(29, APIUserControl_Material), Obj::At(BaseIDParam::LevelMaterial), After::Kept)                    \
    F(fillMaterial, 7, int16_t, PrefsParam::RoadFillMaterial, 78, Item::Chooser(32, APIUserControl_Material),          \
      Item::Chooser(31, APIUserControl_Material), Obj::At(BaseIDParam::FillMaterial), After::Kept)                     \
    F(cutMaterial, 8, int16_t, PrefsParam::RoadCutMaterial, 77, Item::Chooser(31, APIUserControl_Material),            \
      Item::Chooser(30, APIUserControl_Material), Obj::At(BaseIDParam::CutMaterial), After::Kept)                      \
    F(resolution, 9, int16_t, PrefsParam::RoadResolution, 6, Item::Long(11), Item::Long(27),                           \
      Obj::At(BaseIDParam::Resolution), After::Kept) /* per arc */                                                     \
    F(show2D, 10, int16_t, PrefsParam::RoadShow2D, 1, Item::Check(35), Item::Check(35), Obj::At(BaseIDParam::Show2D),  \
      After::Kept)                                                                                                     \
    F(pen2D, 11, int16_t, PrefsParam::RoadPen2D, 4, Item::Pen(37, 38), Item::Pen(37, 38), Obj::At(BaseIDParam::Pen2D), \
      After::Kept)                                                                                                     \
    F(pen, 12, int16_t, PrefsParam::RoadPen3D, 4, Item::None, Item::Pen(40, 41), Obj::None,                            \
      After::Kept) /* the objects' */                                                                                  \
    F(name, 5, QV_String, PrefsParam::RoadName, "ROAD", Item::Text(43), Item::Text(51), Obj::None,                     \
      After::Kept) /* element information */                                                                           \
    F(obstacleShow2D, 13, int16_t, NoPrefs, 0, Item::None, Item::Check(44), Obj::At(BaseIDParam::ObstacleShow2D),      \
      After::Default) /* retaining structures in 2D */                                                                 \
    F(obstaclePen, 14, int16_t, NoPrefs, 3, Item::None, Item::Pen(46, 47), Obj::At(BaseIDParam::ObstaclePen),          \
      After::Default)                                                                                                  \
    F(cutExtension, 16, double, PrefsParam::RoadCutExtension, 2.0, Item::Real(24), Item::Real(22),                     \
      Obj::At(RoadParam::SlopeDepthCut), After::Kept)                                                                  \
    F(fillExtension, 17, double, PrefsParam::RoadFillExtension, 2.0, Item::Real(26), Item::Real(24),                   \
      Obj::At(RoadParam::SlopeDepthFill), After::Kept)                                                                 \
    F(obstacleLineType, 15, int16_t, NoPrefs, 5, Item::None, Item::Chooser(48, APIUserControl_LineType),               \
      Obj::At(BaseIDParam::ObstacleLineType), After::Default)                                                          \
    F(layer, 0, int16_t, NoPrefs, 1, Item::Chooser(41, APIUserControl_Layer), Item::Chooser(54, APIUserControl_Layer), \
      Obj::None, After::Default) /* of the result object */

// Both dialog layouts are in use. The obstacle display controls exist only in the second layout,
// where the first has Item::None. The same item number can appear under different members in
// different layouts, for example 30 is levelMaterial in the first layout and cutMaterial in the
// second. The RoadSettings typedef names this same type, so a change here is a change to both
// names.
struct RoadData {
    LODRAVIX_SETTINGS_RECORD(RoadData, LODRAVIX_ROAD_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32554, 32504};
};

// The road tool's own name for the record.
typedef RoadData RoadSettings;
