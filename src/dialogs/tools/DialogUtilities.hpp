#pragma once
// Small routines the tool dialogs and several tools share: the general alert with up to three buttons, the
// font list and font popup of the text settings, a path's extension replaced, a section removed from a list by
// its id, and the sort order of text lists.
#include "elements/LibPartSections.hpp"
#include "foundation/Alert.hpp"
#include "foundation/QV_List.hpp"
#include "foundation/QV_String.hpp"
#include "settings/SpotHeightSettings.hpp"

#include <cstdint>

// The host's modal alert; empty texts and captions are left out. The number of the button pressed; 0 when a text
// could not be read (the user is told so, nothing is asked).
int16_t AskQuestion(AlertKind kind, const QV_String& largeText, const QV_String& smallText, const QV_String& guideText,
                    const QV_String& button1, const QV_String& button2, const QV_String& button3);

// The name of the default text element's font; empty when the host cannot tell it.
void GetDefaultAttributeName(QV_String& name);

// The names of the host's fonts (HostFontList) in the default text's font set, sorted by name with letter case
// ignored and each name once. Empty on a host failure.
void GetFontNameList(QV_List<QV_String>& names);

// Fills the popup with the font list and selects `current` (letter case ignored), else the default text's
// font, else entry 1.
void FillFontPopup(int16_t dialId, int16_t item, const QV_String& current);

// The text of the popup's chosen entry into `font`; `font` unchanged when nothing is chosen.
void ReadFontPopup(int16_t dialId, int16_t item, QV_String& font);

// The spot height dialog's working copy of the marker settings and which of its fields the user changed.
struct SpotHeightDlg {
    SpotHeightSettings record;
    bool changed[SpotHeightSettings::FieldCount] = {};
};
