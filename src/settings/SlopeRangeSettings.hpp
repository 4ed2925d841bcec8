/*
 * Holds the slope-range tool's current settings as a record of 25 fields with ids 0 to 24. Each
 * field is defined by one row of the table below, which the record macro expands. Five rows carry
 * no preference and use the Default load rule: show in 3D, lift, show zeros, layer and show in 2D.
 * All the other rows keep what was loaded. Settings::SetBuiltInDefaults selects the font overload
 * of SetDefaults, so the legend font follows the host instead of the table. MergeChanged copies
 * only the flagged fields from one record into another, with a flags array indexed by field id.
 */
#pragma once
// The slope-range tool's settings (element kind 18): six class limits, seven class colours and the legend.
#include "settings/FieldTable.hpp"

// member, id, type, preference, default, item in the dialog's first layout, in its second, the placed object's
// parameter, what a load does. The legend font's default is the host's default text font (SetDefaults with it); the
// font is the dialog's own popup.
#define LODRAVIX_SLOPE_RANGE_FIELDS(F)                                                                                 \
    F(limit1, 0, uint16_t, PrefsParam::SlopeRangeLimit1, 5, Item::Long(19), Item::Long(19),                            \
      Obj::At(SlopeRangeParam::Limit1), After::Kept) /* upper, degrees */                                              \
    F(limit2, 1, uint16_t, PrefsParam::SlopeRangeLimit2, 10, Item::Long(20), Item::Long(20),                           \
      Obj::At(SlopeRangeParam::Limit2), After::Kept)                                                                   \
    F(limit3, 2, uint16_t, PrefsParam::SlopeRangeLimit3, 15, Item::Long(21), Item::Long(21),                           \
      Obj::At(SlopeRangeParam::Limit3), After::Kept)                                                                   \
    F(limit4, 3, uint16_t, PrefsParam::SlopeRangeLimit4, 20, Item::Long(22), Item::Long(22),                           \
      Obj::At(SlopeRangeParam::Limit4), After::Kept)                                                                   \
    F(limit5, 4, uint16_t, PrefsParam::SlopeRangeLimit5, 25, Item::Long(23), Item::Long(23),                           \
      Obj::At(SlopeRangeParam::Limit5), After::Kept)                                                                   \
    F(limit6, 5, uint16_t, PrefsParam::SlopeRangeLimit6, 30, Item::Long(24), Item::Long(24),                           \
      Obj::At(SlopeRangeParam::Limit6), After::Kept)                                                                   \
    F(colour1, 6, uint16_t, PrefsParam::SlopeRangeColour1, 80, Item::Pen(26, 33), Item::Pen(26, 33),                   \
      Obj::At(SlopeRangeParam::Colour1), After::Kept) /* class 1 */                                                    \
    F(colour2, 7, uint16_t, PrefsParam::SlopeRangeColour2, 104, Item::Pen(27, 34), Item::Pen(27, 34),                  \
      Obj::At(SlopeRangeParam::Colour2), After::Kept)                                                                  \
    F(colour3, 8, uint16_t, PrefsParam::SlopeRangeColour3, 100, Item::Pen(28, 35), Item::Pen(28, 35),                  \
      Obj::At(SlopeRangeParam::Colour3), After::Kept)                                                                  \
    F(colour4, 9, uint16_t, PrefsParam::SlopeRangeColour4, 117, Item::Pen(29, 36), Item::Pen(29, 36),                  \
      Obj::At(SlopeRangeParam::Colour4), After::Kept)                                                                  \
    F(colour5, 10, uint16_t, PrefsParam::SlopeRangeColour5, 103, Item::Pen(30, 37), Item::Pen(30, 37),                 \
      Obj::At(SlopeRangeParam::Colour5), After::Kept)                                                                  \
    F(colour6, 11, uint16_t, PrefsParam::SlopeRangeColour6, 3, Item::Pen(31, 38), Item::Pen(31, 38),                   \
      Obj::At(SlopeRangeParam::Colour6), After::Kept)                                                                  \
    F(colour7, 12, uint16_t, PrefsParam::SlopeRangeColour7, 20, Item::Pen(32, 39), Item::Pen(32, 39),                  \
      Obj::At(SlopeRangeParam::Colour7), After::Kept)                                                                  \
    F(show3D, 13, uint16_t, NoPrefs, 0, Item::Check(45), Item::Check(42), Obj::At(SlopeRangeParam::Show3D),            \
      After::Default)                                                                                                  \
    F(lift, 14, double, NoPrefs, 0.03, Item::Real(47), Item::Real(44), Obj::At(SlopeRangeParam::Lift),                 \
      After::Default) /* of the coloured surface over the terrain */                                                   \
    F(text1, 15, QV_String, PrefsParam::SlopeRangeTextA, "", Item::Text(51), Item::Text(47),                           \
      Obj::At(SlopeRangeParam::TextA), After::Kept) /* the legend's */                                                 \
    F(text2, 16, QV_String, PrefsParam::SlopeRangeTextB, "", Item::Text(53), Item::Text(49),                           \
      Obj::At(SlopeRangeParam::TextB), After::Kept)                                                                    \
    F(text3, 17, QV_String, PrefsParam::SlopeRangeTextC, "", Item::Text(55), Item::Text(51),                           \
      Obj::At(SlopeRangeParam::TextC), After::Kept)                                                                    \
    F(font, 18, QV_String, PrefsParam::SlopeRangeFont, "Arial", Item::None, Item::None,                                \
      Obj::At(SlopeRangeParam::Font), After::Kept) /* the legend's */                                                  \
    F(size, 19, double, PrefsParam::SlopeRangeSize, 2.5, Item::Real(59), Item::Real(55),                               \
      Obj::At(SlopeRangeParam::Size), After::Kept) /* legend text size */                                              \
    F(textPen, 20, uint16_t, PrefsParam::SlopeRangeTextPen, 1, Item::Pen(62, 63), Item::Pen(58, 59),                   \
      Obj::At(SlopeRangeParam::TextPen), After::Kept)                                                                  \
    F(framePen, 21, uint16_t, PrefsParam::SlopeRangeFramePen, 1, Item::None, Item::Pen(61, 62),                        \
      Obj::At(SlopeRangeParam::FramePen), After::Kept)                                                                 \
    F(showZeros, 22, uint16_t, NoPrefs, 0, Item::None, Item::Check(63), Obj::At(SlopeRangeParam::ShowZeros),           \
      After::Default)                                                                                                  \
    F(layer, 23, uint16_t, NoPrefs, 1, Item::Chooser(66, APIUserControl_Layer),                                        \
      Item::Chooser(66, APIUserControl_Layer), Obj::None, After::Default)                                              \
    F(show2D, 24, uint16_t, NoPrefs, FieldDefault(1).ResetTo(1), Item::Check(43), Item::None,                          \
      Obj::At(SlopeRangeParam::Show2D), After::Default)

// Fields 0 to 5 are the six class limits, with defaults rising from 5 to 30, and fields 6 to 12
// are the seven class colours. The framePen and showZeros rows have items only in the second
// dialog layout, and show2D only in the first.
struct SlopeRangeSettings {
    LODRAVIX_SETTINGS_RECORD(SlopeRangeSettings, LODRAVIX_SLOPE_RANGE_FIELDS)
    // The settings dialog's layouts (resources/DLOG/<id>.txt); the second 0 where the dialog has one layout.
    static constexpr int16_t DialogLayouts[2] = {32548, 32537};

    // The defaults with the host's default text font.
    void SetDefaults(const QV_String& defaultFont) {
        // The table defaults run first, then the host font replaces the legend font's table value;
        // in the other order the table value would win.
        SetDefaults();
        font = defaultFont;
    }
    // Copies from `source` into `target` each field whose flag (by id) is set; the layer travels with the element
    // instead.
    static void MergeChanged(const uint8_t* flags, SlopeRangeSettings& target, const SlopeRangeSettings& source) {
        // flags must hold at least FieldCount bytes indexed by field id, and any nonzero byte
        // copies that field. For example, a set flags[18] copies the legend font, while a set
        // flags[23], the layer's id, is ignored, so the target keeps its own layer.
        for (int16_t id = 0; id < FieldCount; ++id)
            if (flags[id] != 0 && id != Id::layer) target.CopyField(source, id);
    }
};
