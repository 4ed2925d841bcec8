/*
 * Declares the building tool's settings as one field table, which LODRAVIX_SETTINGS_RECORD expands
 * into the members, the Id enum, Rows, the accessors by id and the reset, default and after-load
 * handling. The rows stand in element-section order, not id order: name (10) comes before pen2D
 * (8), and layer (9) comes last. The fourteen ids still cover 0 to 13 with no gaps, so FieldCount
 * is 14 and Changed holds 14 flags. topLevel is split over two object parameters: 9.0 goes to
 * ZZYZX, while -2.0 (at or below -1e-7) goes to negative_level, and a read answers their sum. The
 * roof angle's default is kept in radians: 25 * pi / 180 is about 0.436.
 */
#pragma once
// The building tool's settings (element kind 9).
#include "settings/FieldTable.hpp"

#include <cmath>

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does. The fill control also shows the three pens' colours (the dialog's own items).
#define LODRAVIX_BUILDING_FIELDS(F)                                                                                    \
    F(pen3D, 0, int16_t, PrefsParam::BuildingPen3D, 1, Item::Pen(27, 28), Item::Pen(26, 27),                           \
      Obj::At(BaseIDParam::Pen3D), After::Kept)                                                                        \
    F(material, 1, int16_t, PrefsParam::BuildingMaterial, 18, Item::Chooser(12, APIUserControl_Material),              \
      Item::Chooser(18, APIUserControl_Material), Obj::At(BuildingParam::Material), After::Kept)                       \
    F(showRoof, 2, int16_t, PrefsParam::BuildingShowRoof, 0, Item::Check(16), Item::Check(12),                         \
      Obj::At(BuildingParam::ShowRoof), After::Kept) /* sloped roof */                                                 \
    F(roofAngle, 3, double, PrefsParam::BuildingRoofAngle, 25.0 * M_PI / 180.0, Item::Angle(18), Item::Angle(14),      \
      Obj::At(BuildingParam::RoofAngle), After::Kept)                                                                  \
    F(roofMaterial, 4, int16_t, PrefsParam::BuildingRoofMaterial, 50, Item::Chooser(20, APIUserControl_Material),      \
      Item::Chooser(20, APIUserControl_Material), Obj::At(BuildingParam::RoofMaterial), After::Kept)                   \
    F(fill, 5, int16_t, PrefsParam::BuildingFill, 65, Item::Chooser(30, APIUserControl_Fill),                          \
      Item::Chooser(29, APIUserControl_Fill), Obj::At(BuildingParam::Fill), After::Kept)                               \
    F(fillPen, 6, int16_t, PrefsParam::BuildingFillPen, 2, Item::None, Item::Pen(34, 35),                              \
      Obj::At(BaseIDParam::FillPen), After::Kept)                                                                      \
    F(fillBackgroundPen, 7, int16_t, PrefsParam::BuildingFillBackgroundPen, 19, Item::None, Item::Pen(31, 32),         \
      Obj::At(BaseIDParam::FillBackgroundPen), After::Kept)                                                            \
    F(name, 10, QV_String, PrefsParam::BuildingName, "BUILDING", Item::Text(35), Item::Text(38), Obj::None,            \
      After::Kept) /* element ID */                                                                                    \
    F(pen2D, 8, int16_t, PrefsParam::BuildingPen2D, 1, Item::Pen(24, 25), Item::Pen(23, 24),                           \
      Obj::At(BaseIDParam::Pen2D), After::Kept)                                                                        \
    F(topLevel, 11, double, NoPrefs, 9.0, Item::None, Item::None,                                                      \
      Obj::Height(BaseParam::Zzyzx, BuildingParam::NegativeLevel),                                                     \
      After::Default) /* split over "ZZYZX" and "negative_level" */                                                    \
    F(resolution, 12, int16_t, PrefsParam::BuildingResolution, 6, Item::Long(10), Item::Long(16),                      \
      Obj::At(BaseIDParam::Resolution), After::Kept) /* per arc */                                                     \
    F(height, 13, double, NoPrefs, 0.0, Item::None, Item::None, Obj::At(BuildingParam::Height),                        \
      After::Default) /* above the outline's lowest terrain point */                                                   \
    F(layer, 9, int16_t, NoPrefs, 1, Item::Chooser(33, APIUserControl_Layer), Item::Chooser(41, APIUserControl_Layer), \
      Obj::None, After::Default)

// Has no ResetBeside, so Reset leaves every number at 0 and the name empty.
struct BuildingSettings {
    // The constructor calls Reset, not SetDefaults, so a new record holds zeros until SetDefaults
    // runs. After a load, topLevel becomes 9.0, height 0.0 and layer 1, since their rows say
    // Default; every other field keeps what the preferences gave. GetShort sign-extends the
    // int16_t fields through Low16, so a stored -1 reads back as -1.
    LODRAVIX_SETTINGS_RECORD(BuildingSettings, LODRAVIX_BUILDING_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32561, 32513};
};
