/*
 * Declares the railway settings as one field table that the record macro and the preferences
 * sections both read. Each row gives a member, its id, its type, its preference parameter, a
 * default, its dialog items, its placed-object parameter and its load rule. Of the 25 rows with
 * distinct ids 0 to 24, 14 have a preference parameter. The rows with NoPrefs (track data,
 * materials of rail and ties, obstacle display, layer) are not exchanged by TableSection. The
 * obstacle display still comes in on reading through ReadObstacleDisplay in the Railway section.
 * Row order is not exchange order; the preference parameters set that order.
 */
#pragma once
// The railway tool's settings (element kind 21): the road's fields plus the track data.
#include "settings/FieldTable.hpp"

#include <cmath>

// member, id, type, preference, default, item in the dialog's one layout, in no second. The display of retaining
// structures is read with the section but kept by the general record's; the width is the general record's road
// width ("railway_width" belongs to no section).
#define LODRAVIX_RAILWAY_FIELDS(F)                                                                                     \
    F(leftCutAngle, 1, double, PrefsParam::RailwayLeftCutAngle, M_PI / 3.0, Item::Angle(19), Item::None,               \
      Obj::At(RoadParam::SlopeLeftCut), After::Kept) /* rad */                                                         \
    F(rightCutAngle, 2, double, PrefsParam::RailwayRightCutAngle, M_PI / 3.0, Item::Angle(21), Item::None,             \
      Obj::At(RoadParam::SlopeRightCut), After::Kept)                                                                  \
    F(leftFillAngle, 3, double, PrefsParam::RailwayLeftFillAngle, M_PI / 4.0, Item::Angle(22), Item::None,             \
      Obj::At(RoadParam::SlopeLeftFill), After::Kept)                                                                  \
    F(rightFillAngle, 4, double, PrefsParam::RailwayRightFillAngle, M_PI / 4.0, Item::Angle(24), Item::None,           \
      Obj::At(RoadParam::SlopeRightFill), After::Kept)                                                                 \
    F(railMaterial, 6, int16_t, NoPrefs, 99, Item::Chooser(34, APIUserControl_Material), Item::None,                   \
      Obj::At(RailwayParam::RailMaterial), After::DefaultIfZero)                                                       \
    F(tieMaterial, 7, int16_t, NoPrefs, 3, Item::Chooser(35, APIUserControl_Material), Item::None,                     \
      Obj::At(RailwayParam::TieMaterial), After::DefaultIfZero)                                                        \
    F(firstTrack, 20, int16_t, NoPrefs, 1, Item::Check(56), Item::None, Obj::None, After::DefaultIfBothZero(21))       \
    F(levelMaterial, 8, int16_t, PrefsParam::RailwayMaterial, 76, Item::Chooser(36, APIUserControl_Material),          \
      Item::None, Obj::At(BaseIDParam::LevelMaterial), After::Kept)                                                    \
    F(fillMaterial, 9, int16_t, PrefsParam::RailwayFillMaterial, 78, Item::Chooser(38, APIUserControl_Material),       \
      Item::None, Obj::At(BaseIDParam::FillMaterial), After::Kept)                                                     \
    F(cutMaterial, 10, int16_t, PrefsParam::RailwayCutMaterial, 77, Item::Chooser(37, APIUserControl_Material),        \
      Item::None, Obj::At(BaseIDParam::CutMaterial), After::Kept)                                                      \
    F(resolution, 11, int16_t, PrefsParam::RailwayResolution, 6, Item::Long(15), Item::None,                           \
      Obj::At(BaseIDParam::Resolution), After::Kept) /* per arc */                                                     \
    F(show2D, 12, int16_t, PrefsParam::RailwayShow2D, 1, Item::Check(41), Item::None, Obj::At(BaseIDParam::Show2D),    \
      After::Kept)                                                                                                     \
    F(pen2D, 13, int16_t, PrefsParam::RailwayPen2D, 4, Item::Pen(43, 44), Item::None, Obj::At(BaseIDParam::Pen2D),     \
      After::Kept)                                                                                                     \
    F(pen, 14, int16_t, PrefsParam::RailwayPen3D, 4, Item::None, Item::None, Obj::None,                                \
      After::Kept) /* the objects' */                                                                                  \
    F(name, 5, QV_String, PrefsParam::RailwayName, "RAILWAY", Item::Text(49), Item::None, Obj::None, After::Kept)      \
    F(obstacleShow2D, 15, int16_t, NoPrefs, 0, Item::None, Item::None, Obj::At(BaseIDParam::ObstacleShow2D),           \
      After::Default) /* retaining structures in 2D */                                                                 \
    F(obstaclePen, 16, int16_t, NoPrefs, 3, Item::None, Item::None, Obj::At(BaseIDParam::ObstaclePen), After::Default) \
    F(cutExtension, 18, double, PrefsParam::RailwayCutExtension, 2.0, Item::Real(28), Item::None,                      \
      Obj::At(RoadParam::SlopeDepthCut), After::Kept)                                                                  \
    F(fillExtension, 19, double, PrefsParam::RailwayFillExtension, 2.0, Item::Real(30), Item::None,                    \
      Obj::At(RoadParam::SlopeDepthFill), After::Kept)                                                                 \
    F(obstacleLineType, 17, int16_t, NoPrefs, 5, Item::None, Item::None, Obj::At(BaseIDParam::ObstacleLineType),       \
      After::Default)                                                                                                  \
    F(layer, 0, int16_t, NoPrefs, 1, Item::Chooser(47, APIUserControl_Layer), Item::None, Obj::None,                   \
      After::Default) /* of the result object */                                                                       \
    F(secondTrack, 21, int16_t, NoPrefs, 0, Item::Check(58), Item::None, Obj::Moved(RailwayParam::NumTrack),           \
      After::Kept)                                                                                                     \
    F(gauge, 22, double, NoPrefs, 1.435, Item::Real(10), Item::None, Obj::At(RailwayParam::GaugeTrack),                \
      After::DefaultIfZero)                                                                                            \
    F(tieSpacing, 23, double, NoPrefs, 0.6, Item::Real(12), Item::None, Obj::At(RailwayParam::DistTie),                \
      After::DefaultIfZero)                                                                                            \
    F(levelCrossing, 24, int16_t, NoPrefs, 0, Item::Check(60), Item::None, Obj::At(RailwayParam::LevelCrossing),       \
      After::Kept)

// The table's second-layout column is Item::None in every row, matching the single layout declared
// below. The 21 in firstTrack's load rule is secondTrack's id. The default angles are radians:
// M_PI / 3.0 is 60 degrees for the cuts and M_PI / 4.0 is 45 degrees for the fills. As with the
// road, the three obstacle members must keep these names, because
// ReadObstacleDisplay<RailwaySettings> reads them by member.
struct RailwaySettings {
    LODRAVIX_SETTINGS_RECORD(RailwaySettings, LODRAVIX_RAILWAY_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32580, 0};
};
