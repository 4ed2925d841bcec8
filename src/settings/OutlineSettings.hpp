#pragma once
// The terrain-outline tool's settings (element kind 3): the look of the outline hatch.
#include "settings/FieldTable.hpp"

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does.
#define LODRAVIX_OUTLINE_FIELDS(F)                                                                                     \
    F(lineType, 4, uint16_t, PrefsParam::OutlineLineType, 1, Item::None,                                               \
      Item::Chooser(16, APIUserControl_LineTypeAlt), Obj::None, After::Kept)                                           \
    F(fill, 3, uint16_t, PrefsParam::OutlineFill, 65, Item::None, Item::Chooser(18, APIUserControl_Fill), Obj::None,   \
      After::Kept) /* fill pattern index */                                                                            \
    F(pen, 0, uint16_t, PrefsParam::OutlinePen, 13, Item::Pen(18, 19), Item::Pen(20, 21), Obj::None,                   \
      After::Kept) /* the hatch's contour */                                                                           \
    F(fillPen, 1, uint16_t, PrefsParam::OutlineFillPen, 13, Item::None, Item::Pen(23, 24), Obj::None, After::Kept)     \
    F(backgroundPen, 2, uint16_t, PrefsParam::OutlineBackgroundPen, 0, Item::None, Item::Long(26), Obj::None,          \
      After::Kept)                                                                                                     \
    F(name, 6, QV_String, PrefsParam::OutlineName, "OUTLINE", Item::Text(24), Item::Text(30), Obj::None,               \
      After::Kept) /* the hatch's ID */                                                                                \
    F(layer, 5, uint16_t, NoPrefs, 1, Item::Chooser(22, APIUserControl_Layer),                                         \
      Item::Chooser(33, APIUserControl_Layer), Obj::None, After::Kept)

struct OutlineSettings {
    LODRAVIX_SETTINGS_RECORD(OutlineSettings, LODRAVIX_OUTLINE_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32546, 32502};
};
