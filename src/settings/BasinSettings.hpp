#pragma once
// The basin tool's settings (element kind 12). The attribute and the layer are 32-bit fields that GetShort answers as
// their low 16 bits.
#include "settings/FieldTable.hpp"

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does. Each pen has an edit beside its control, and the fill control shows three pens' colours
// (the dialog's own items).
#define LODRAVIX_BASIN_FIELDS(F)                                                                                       \
    F(level, 10, double, NoPrefs, 1.0, Item::None, Item::None,                                                         \
      Obj::Height(BaseParam::Zzyzx, BasinParam::NegativeLevel),                                                        \
      After::DefaultIfZero) /* split over "ZZYZX" and "negative_level" */                                              \
    F(pen3D, 0, int16_t, PrefsParam::BasinPen3D, 6, Item::Chooser(9, APIUserControl_Pen),                              \
      Item::Chooser(9, APIUserControl_Pen), Obj::At(BaseIDParam::Pen3D), After::Kept)                                  \
    F(levelMaterial, 1, int16_t, PrefsParam::BasinMaterial, 28, Item::Chooser(11, APIUserControl_Material),            \
      Item::Chooser(11, APIUserControl_Material), Obj::At(BaseIDParam::LevelMaterial), After::Default)                 \
    F(fill, 4, int16_t, PrefsParam::BasinFill, 65, Item::Chooser(20, APIUserControl_Fill),                             \
      Item::Chooser(19, APIUserControl_Fill), Obj::At(BasinParam::Fill), After::Kept)                                  \
    F(fillPen, 5, int16_t, PrefsParam::BasinFillPen, 6, Item::Chooser(27, APIUserControl_Pen),                         \
      Item::Chooser(26, APIUserControl_Pen), Obj::At(BaseIDParam::FillPen), After::Kept)                               \
    F(fillBackgroundPen, 6, int16_t, PrefsParam::BasinBackgroundPen, 105,                                              \
      Item::Chooser(24, APIUserControl_PenWithZero), Item::Chooser(23, APIUserControl_PenWithZero),                    \
      Obj::At(BaseIDParam::FillBackgroundPen), After::Kept)                                                            \
    F(name, 9, QV_String, PrefsParam::BasinName, "BASIN", Item::Text(32), Item::Text(29), Obj::None,                   \
      After::Kept) /* element information */                                                                           \
    F(pen2D, 2, int16_t, PrefsParam::BasinPen2D, 6, Item::Chooser(16, APIUserControl_Pen),                             \
      Item::Chooser(15, APIUserControl_Pen), Obj::At(BaseIDParam::Pen2D), After::Kept)                                 \
    F(attribute, 3, int32_t, PrefsParam::BasinLineType, 1, Item::Chooser(18, APIUserControl_LineTypeAlt),              \
      Item::Chooser(17, APIUserControl_LineTypeAlt), Obj::None,                                                        \
      After::Kept) /* the line type of the object's record */                                                          \
    F(showFill, 7, int16_t, NoPrefs, 1, Item::Check(21), Item::Check(20), Obj::At(BasinParam::ShowFill),               \
      After::Default)                                                                                                  \
    F(layer, 8, int32_t, NoPrefs, 1, Item::Chooser(30, APIUserControl_Layer), Item::Chooser(32, APIUserControl_Layer), \
      Obj::None, After::Default)

struct BasinSettings {
    LODRAVIX_SETTINGS_RECORD(BasinSettings, LODRAVIX_BASIN_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32559, 32516};
};
