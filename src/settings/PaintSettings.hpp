#pragma once
// The coloured-area tool's settings (element kind 8).
#include "settings/FieldTable.hpp"

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does.
#define LODRAVIX_PAINT_FIELDS(F)                                                                                       \
    F(show2D, 0, int16_t, PrefsParam::PaintShow2D, 1, Item::Check(7), Item::Check(8), Obj::At(BaseIDParam::Show2D),    \
      After::Kept)                                                                                                     \
    F(offset, 3, double, PrefsParam::PaintDistance, 0.01, Item::Real(13), Item::Real(12),                              \
      Obj::At(PaintParam::OffsetZ), After::Kept) /* the areas' lift */                                                 \
    F(resolution, 4, int16_t, PrefsParam::PaintResolution, 6, Item::Long(11), Item::Long(15),                          \
      Obj::At(BaseIDParam::Resolution), After::Kept) /* per arc */                                                     \
    F(name, 2, QV_String, PrefsParam::PaintName, "COLOURED AREA", Item::Text(18), Item::Text(17), Obj::None,           \
      After::Kept) /* element ID */                                                                                    \
    F(layer, 1, int16_t, NoPrefs, 1, Item::Chooser(16, APIUserControl_Layer), Item::Chooser(19, APIUserControl_Layer), \
      Obj::None, After::Kept)                                                                                          \
    F(showName, 5, int16_t, PrefsParam::PaintShowName, 0, Item::Check(9), Item::Check(10),                             \
      Obj::At(PaintParam::ShowID), After::Kept)

struct PaintSettings {
    LODRAVIX_SETTINGS_RECORD(PaintSettings, LODRAVIX_PAINT_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32562, 32511};
};
