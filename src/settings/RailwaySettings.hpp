#pragma once
// The railway tool's settings (element kind 21): the road's fields plus the track data.
#include "settings/FieldTable.hpp"

#include <cmath>

// member, id, type, preference, default, item in the dialog's one layout, in no second. The display of retaining
// structures is read with the section but kept by the general record's; the width is the general record's road
// width ("railway_width" belongs to no section).
#define LODRAVIX_RAILWAY_FIELDS(F)                                                                                     \
    F(leftCutAngle, 1, double, PrefsParam::RailwayLeftCutAngle, M_PI / 3.0, Item::Angle(19), Item::None,               \
      Obj::At(RoadParam::SlopeLeftCut, 0), After::Kept) /* rad */                                                      \
    F(leftFillAngle, 3, double, PrefsParam::RailwayLeftFillAngle, M_PI / 4.0, Item::Angle(22), Item::None,             \
      Obj::At(RoadParam::SlopeLeftFill, 2), After::Kept)                                                               \
    F(rightCutAngle, 2, double, PrefsParam::RailwayRightCutAngle, M_PI / 3.0, Item::Angle(21), Item::None,             \
      Obj::At(RoadParam::SlopeRightCut, 1), After::Kept)                                                               \
    F(rightFillAngle, 4, double, PrefsParam::RailwayRightFillAngle, M_PI / 4.0, Item::Angle(24), Item::None,           \
      Obj::At(RoadParam::SlopeRightFill, 3), After::Kept)                                                              \
    F(cutExtension, 18, double, PrefsParam::RailwayCutExtension, 2.0, Item::Real(28), Item::None,                      \
      Obj::At(RoadParam::SlopeDepthCut, 14), After::Kept)                                                              \
    F(fillExtension, 19, double, PrefsParam::RailwayFillExtension, 2.0, Item::Real(30), Item::None,                    \
      Obj::At(RoadParam::SlopeDepthFill, 15), After::Kept)                                                             \
    F(resolution, 11, int16_t, PrefsParam::RailwayResolution, 6, Item::Long(15), Item::None,                           \
      Obj::At(BaseIDParam::Resolution, 9), After::Kept) /* per arc */                                                  \
    F(levelMaterial, 8, int16_t, PrefsParam::RailwayMaterial, 76, Item::Chooser(36, APIUserControl_Material),          \
      Item::None, Obj::At(BaseIDParam::LevelMaterial, 6), After::Kept)                                                 \
    F(cutMaterial, 10, int16_t, PrefsParam::RailwayCutMaterial, 77, Item::Chooser(37, APIUserControl_Material),        \
      Item::None, Obj::At(BaseIDParam::CutMaterial, 8), After::Kept)                                                   \
    F(fillMaterial, 9, int16_t, PrefsParam::RailwayFillMaterial, 78, Item::Chooser(38, APIUserControl_Material),       \
      Item::None, Obj::At(BaseIDParam::FillMaterial, 7), After::Kept)                                                  \
    F(show2D, 12, int16_t, PrefsParam::RailwayShow2D, 1, Item::Check(41), Item::None,                                  \
      Obj::At(BaseIDParam::Show2D, 10), After::Kept)                                                                   \
    F(pen2D, 13, int16_t, PrefsParam::RailwayPen2D, 4, Item::Pen(43, 44), Item::None, Obj::At(BaseIDParam::Pen2D, 11), \
      After::Kept)                                                                                                     \
    F(pen, 14, int16_t, PrefsParam::RailwayPen3D, 4, Item::None, Item::None, Obj::None,                                \
      After::Kept) /* the objects' */                                                                                  \
    F(name, 5, QV_String, PrefsParam::RailwayName, "RAILWAY", Item::Text(49), Item::None, Obj::None, After::Kept)      \
    F(obstacleShow2D, 15, int16_t, NoPrefs, 0, Item::None, Item::None, Obj::At(BaseIDParam::ObstacleShow2D, 12),       \
      After::Default) /* retaining structures in 2D */                                                                 \
    F(obstaclePen, 16, int16_t, NoPrefs, 3, Item::None, Item::None, Obj::At(BaseIDParam::ObstaclePen, 13),             \
      After::Default)                                                                                                  \
    F(obstacleLineType, 17, int16_t, NoPrefs, 5, Item::None, Item::None, Obj::At(BaseIDParam::ObstacleLineType, 16),   \
      After::Default)                                                                                                  \
    F(layer, 0, int16_t, NoPrefs, 1, Item::Chooser(47, APIUserControl_Layer), Item::None, Obj::None,                   \
      After::Default) /* of the result object */                                                                       \
    F(railMaterial, 6, int16_t, NoPrefs, 99, Item::Chooser(34, APIUserControl_Material), Item::None,                   \
      Obj::At(RailwayParam::RailMaterial, 4), After::DefaultIfZero)                                                    \
    F(tieMaterial, 7, int16_t, NoPrefs, 3, Item::Chooser(35, APIUserControl_Material), Item::None,                     \
      Obj::At(RailwayParam::TieMaterial, 5), After::DefaultIfZero)                                                     \
    F(firstTrack, 20, int16_t, NoPrefs, 1, Item::Check(56), Item::None, Obj::None, After::DefaultIfBothZero(21))       \
    F(secondTrack, 21, int16_t, NoPrefs, 0, Item::Check(58), Item::None, Obj::Moved(RailwayParam::NumTrack, 17),       \
      After::Kept)                                                                                                     \
    F(gauge, 22, double, NoPrefs, 1.435, Item::Real(10), Item::None, Obj::At(RailwayParam::GaugeTrack, 18),            \
      After::DefaultIfZero)                                                                                            \
    F(tieSpacing, 23, double, NoPrefs, 0.6, Item::Real(12), Item::None, Obj::At(RailwayParam::DistTie, 19),            \
      After::DefaultIfZero)                                                                                            \
    F(levelCrossing, 24, int16_t, NoPrefs, 0, Item::Check(60), Item::None, Obj::At(RailwayParam::LevelCrossing, 20),   \
      After::Kept)

struct RailwaySettings {
    LODRAVIX_SETTINGS_RECORD(RailwaySettings, LODRAVIX_RAILWAY_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32580, 0};
};
