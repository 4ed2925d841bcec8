/*
 * Shared helpers for dialogs: an alert that refuses to ask when any of its texts cannot be read,
 * and the font name list behind a font popup. GetFontNameList gathers the host fonts in the
 * default text's font set, sorted and de-duplicated with letter case ignored; FillFontPopup fills
 * a popup from that list and selects a name, and ReadFontPopup reads the chosen entry back.
 */
#include "dialogs/tools/DialogUtilities.hpp"

#include "foundation/Tolerances.hpp"

#include "elements/HostFonts.hpp"
#include "elements/TextFonts.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"

#include "DG.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
GS::UniString ToUni(const QV_String& text) { return GS::UniString(text.GetBuffer(), text.GetLength()); }

QV_String FontName(const API_FontType& font) {
    // The name array may lack a terminating zero, so strnlen stops at the array's size.
    return QV_String(font.head.name, uint32_t(strnlen(font.head.name, sizeof font.head.name)), Encoding_UTF8);
}
}  // namespace

int16_t AskQuestion(AlertKind kind, const QV_String& largeText, const QV_String& smallText, const QV_String& guideText,
                    const QV_String& button1, const QV_String& button2, const QV_String& button3) {
    // A question without its words, or its buttons without theirs, cannot be answered knowingly: not asked.
    for (const QV_String* text : {&largeText, &smallText, &guideText, &button1, &button2, &button3})
        if (!IsResText(*text)) {
            // The first unreadable text shows the error and ends the call before the host alert is
            // shown.
            ShowUnreadTextError();
            return 0;
        }
    const int32_t answer = DGAlert(static_cast<int16_t>(kind), ToUni(largeText), ToUni(smallText), ToUni(guideText),
                                   ToUni(button1), ToUni(button2), ToUni(button3));
    // Only the low 16 bits of the alert's result are returned as the button number.
    return int16_t(answer & 0xffff);
}

void GetDefaultAttributeName(QV_String& name) {
    API_FontType font = {};
    if (GetTextDefaultRecord(&font))
        name = FontName(font);
    else
        name.Clear();
}

void GetFontNameList(QV_List<QV_String>& names) {
    names.Clear();
    API_Element text = {};
    text.header.typeID = API_TextID;
    // On a host failure the list stays empty, as it was cleared first.
    if (ACAPI_Element_GetDefaults(&text, nullptr) != NoError) return;
    // The host list is in index order; the popup shows the fonts as the shell's cache keeps them, by name.
    std::vector<QV_String> found;
    for (const API_FontType& font : HostFontList)
        if (font.familyType == text.text.fontSetCode) found.push_back(FontName(font));
    const auto less = [](const QV_String& a, const QV_String& b) { return a.CompareNoCase(b) < 0; };
    const auto same = [](const QV_String& a, const QV_String& b) { return a.CompareNoCase(b) == 0; };
    // A stable sort followed by unique, both ignoring case, keeps whichever spelling came first in
    // the host list, so "Arial" then "ARIAL" leaves "Arial".
    std::stable_sort(found.begin(), found.end(), less);
    found.erase(std::unique(found.begin(), found.end(), same), found.end());
    for (const QV_String& name : found)
        if (!names.Insert(name)) {
            names.Clear();
            return;
        }
}

void FillFontPopup(int16_t dialId, int16_t item, const QV_String& current) {
    QV_List<QV_String> names;
    GetFontNameList(names);
    QV_String defaultName;
    GetDefaultAttributeName(defaultName);
    int32_t match = 0;
    int32_t fallback = 0;
    // Popup entries count from 1 and the list from 0, so entry i shows names[i - 1]; a failed
    // insert stops the filling there.
    for (int32_t i = 1; i <= names.GetCount(); ++i) {
        const QV_String& name = names[i - 1];
        if (!DGPopUpInsertItem(dialId, item, DG_POPUP_BOTTOM)) break;
        DGPopUpSetItemText(dialId, item, i, ToUni(name));
        if (!current.IsEmpty() && name.CompareNoCase(current) == 0) match = i;
        if (!defaultName.IsEmpty() && name.CompareNoCase(defaultName) == 0) fallback = i;
    }
    // Selection falls back in turn: the current font if listed, else the default text's font, else
    // entry 1.
    DGPopUpSelectItem(dialId, item, match > 0 ? match : fallback > 0 ? fallback : 1);
}

void ReadFontPopup(int16_t dialId, int16_t item, QV_String& font) {
    const int32_t pos = DGPopUpGetSelected(dialId, item);
    // A selection of zero or less leaves font unchanged.
    if (pos <= 0) return;
    const GS::UniString text = DGPopUpGetItemText(dialId, item, pos);
    QV_String chosen;
    chosen.AppendWide(text.ToUStr(), text.GetLength());
    font = chosen;
}
