/*
 * Runs the spot height settings dialog over a marker's working record, in two layouts, through the
 * wrapped settings frame. The frame's ReadValues and ShowValues move the table-bound fields, and
 * this file handles the items the table does not bind. Init fills labels, the font popup, the
 * marker type radios and the text content, then enables or disables items according to the state's
 * editing, level-marker and point-marker flags. ReadItems, handed to the wrapped close and click
 * helpers, writes those items back into the working copy. typePicked is reset by each layout's
 * Init and set by Click, and it decides whether an eighth type survives the second layout.
 */
#include "dialogs/settings/SpotHeightSettingsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/settings/WrappedSettingsDialog.hpp"

#include "dialogs/tools/DialogUtilities.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"

#include "APIDefs.hpp"
#include "APISelectors.hpp"

#include <iterator>

namespace {

using Frame = SettingsDialog<SpotHeightSettings>;
using Block = SpotHeightSettingsBlock;

// Integer fields go through GetShort (the table access without Whole), so items show a field's
// 16-bit value.
const SettingsRecordAccess<SpotHeightSettings>& Access = TableRecordAccess<SpotHeightSettings>;

constexpr int16_t TitleIndex = 19;
// Both layouts share title 19. The braces give the layout switch and the layer item: the first
// layout switches with item 39 and keeps its layer in 38, the second uses 47 and 46.
const SettingsLayout First = TableLayout<SpotHeightSettings, 0>(TitleIndex, {39, 38});
const SettingsLayout Second = TableLayout<SpotHeightSettings, 1>(TitleIndex, {47, 46});

constexpr int16_t TypeGroup = 1;
constexpr int16_t FirstType = 7;
// Icons for the type radios, in radio order; the second layout uses only the first seven.
constexpr int32_t TypeIcons[8] = {32617, 32616, 32615, 32614, 32613, 32612, 32611, 32505};
constexpr int16_t FontPopup1 = 30, FontPopup2 = 26;
constexpr int16_t ContentPopup = 35;
constexpr int16_t ContentGroup = 2;
constexpr int16_t FirstContentRadio = 31;
constexpr int16_t ShownCheck = 25, ShownIcon = 26;
constexpr int16_t MapCheck = 39, MapIconX = 40, StepXItem = 41, MapIconY = 42, StepYItem = 43;
// Icons for the X and Y step items (index 0 for X, 1 for Y), one set for the map on and one for it
// off.
constexpr int32_t MapIconsOn[2] = {32606, 32605};
constexpr int32_t MapIconsOff[2] = {32645, 32644};
// Text resource indices of the seven content entries, in entry order; entry k (counted from 1)
// uses ContentTexts[k-1] and ContentFlags[k-1].
constexpr int32_t ContentTexts[7] = {81, 82, 211, 83, 212, 213, 214};
// Altitude, code and comment flags of each text content entry.
constexpr int16_t ContentFlags[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};

// True in the first layout, which has eight types, a content popup and no map; the second has
// seven types, content radios and the map.
bool IsFirst(const Block& b) { return b.frame.layout->first; }

// Whether the text content is the user's to change: not while editing a selection with level markers in it.
bool ContentEditable(const Block& b) { return b.state->editing == 0 || b.state->pointMarkersOnly != 0; }

// Swaps both step icons and enables or disables the two step fields together, so the steps can be
// edited only while the map is on.
void ShowMap(int16_t dialogId, bool on) {
    SetItemImageFromResource(dialogId, MapIconX, on ? MapIconsOn[0] : MapIconsOff[0]);
    SetItemImageFromResource(dialogId, MapIconY, on ? MapIconsOn[1] : MapIconsOff[1]);
    on ? DGEnableItem(dialogId, StepXItem) : DGDisableItem(dialogId, StepXItem);
    on ? DGEnableItem(dialogId, StepYItem) : DGDisableItem(dialogId, StepYItem);
}

// Checks radio FirstType-1+type; a type outside 1..count-1 checks the last radio. In the second
// layout a symbol of 8 fails 8 < 7, so radio 13 (the seventh icon) is checked, and ReadType later
// keeps the 8. typePicked is cleared so each layout starts unpicked.
void InitTypes(int16_t dialogId, Block& block) {
    const int16_t type = block.frame.work.symbol;
    const int16_t count = IsFirst(block) ? 8 : 7;
    for (int16_t k = 0; k < count; ++k) SetItemImageFromResource(dialogId, FirstType + k, TypeIcons[k]);
    const int16_t shown = type >= 1 && type < count ? type : count;
    DGSelectRadio(dialogId, int16_t(FirstType - 1 + shown));
    block.typePicked = 0;
}

// Radio item FirstType+k maps to type k+1 (item 9 gives type 3); a checked item outside the
// group's range falls back to the last type.
int16_t ReadType(int16_t dialogId, const Block& block) {
    const int16_t radio = DGGetCheckedRadio(dialogId, TypeGroup);
    const int16_t count = IsFirst(block) ? 8 : 7;
    const int16_t type = radio >= FirstType && radio < FirstType + count ? int16_t(radio - FirstType + 1) : count;
    // The second layout has no eighth type: a marker of that type keeps it unless the user picks another.
    if (!IsFirst(block) && block.typePicked == 0 && block.frame.work.symbol == 8 && type == 7) return 8;
    return type;
}

// The frame's table read runs first, then this overwrites the fields it handles itself. Content
// flags are taken only while the content is editable; otherwise the record keeps its altitude,
// code and comment flags.
void ReadItems(int16_t dialogId, Block& block) {
    SpotHeightSettings& work = block.frame.work;
    Frame::ReadValues(dialogId, block.frame);
    work.symbol = ReadType(dialogId, block);
    ReadFontPopup(dialogId, IsFirst(block) ? FontPopup1 : FontPopup2, work.font);
    if (ContentEditable(block)) {
        const int32_t entry = IsFirst(block) ? DGPopUpGetSelected(dialogId, ContentPopup)
                                             : DGGetCheckedRadio(dialogId, ContentGroup) - FirstContentRadio + 1;
        // An entry out of 1..7, such as no selection, takes row 6: all three flags on.
        const int32_t row = entry >= 1 && entry <= 7 ? entry - 1 : 6;
        work.showLevel = ContentFlags[row][0];
        work.showCode = ContentFlags[row][1];
        work.showComment = ContentFlags[row][2];
    }
    // The map and steps exist only in the second layout and are read only when placing a level
    // marker. With the map off, the steps keep their earlier values.
    if (!IsFirst(block) && block.state->levelMarker != 0 && block.state->editing == 0) {
        work.mode = DGGetCheckBoxState(dialogId, MapCheck) ? 1 : 0;
        if (work.mode != 0) {
            work.stepX = DGGetItemValDouble(dialogId, StepXItem);
            work.stepY = DGGetItemValDouble(dialogId, StepYItem);
        }
    }
}

// Init and ReadItems dereference the marker state, so it is required in addition to the frame's
// own checks.
bool Usable(const Block& block) { return block.state != nullptr && Frame::Usable(block.frame); }

// Labels and fixed texts differ by layout, so they are set before the frame shows the table values
// and before the type and content items are filled from the working copy.
void Init(int16_t dialogId, Block& block) {
    block.frame.head.dialogId = uint16_t(dialogId);
    const SettingsLayout& layout = *block.frame.layout;
    const MarkerDialogState& s = *block.state;
    const SpotHeightSettings& work = block.frame.work;
    InitSettingsLayout(dialogId, layout, block.frame.head.mode);
    const bool first = layout.first;
    if (first) {
        SetSettingsLabels(dialogId, {SettingsLabel{5, GeneralTableBase, 56}, SettingsLabel{27, GeneralTableBase, 78}});
        DGSetItemText(dialogId, 33, GS::UniString("mm"));
        DGSetItemText(dialogId, ShownCheck, Text(GeneralTableBase, 56));
        for (int k = 0; k < 7; ++k) {
            DGPopUpInsertItem(dialogId, ContentPopup, DG_POPUP_BOTTOM);
            DGPopUpSetItemText(dialogId, ContentPopup, k + 1, Text(GeneralTableBase, ContentTexts[k]));
        }
    } else {
        SetSettingsLabels(dialogId,
                          {SettingsLabel{6, GeneralTableBase, 56}, SettingsLabel{24, GeneralTableBase, 78},
                           SettingsLabel{38, GeneralTableBase, 79}, SettingsLabel{39, GeneralTableBase, 80}});
        DGSetItemText(dialogId, 29, GS::UniString("mm"));
        for (int k = 0; k < 7; ++k)
            DGSetItemText(dialogId, int16_t(FirstContentRadio + k), Text(GeneralTableBase, ContentTexts[k]));
    }
    FillFontPopup(dialogId, first ? FontPopup1 : FontPopup2, work.font);
    Frame::ShowValues(dialogId, block.frame);
    InitTypes(dialogId, block);

    // The text content: "code" unless the altitude or the comment says otherwise.
    const bool a = work.showLevel == 1, c = work.showCode == 1, m = work.showComment == 1;
    // Maps the three flags to the entry whose ContentFlags row matches them. Altitude and comment
    // on with code off gives entry 5, row {1,0,1}. All three off falls to entry 2, code only.
    const int32_t entry = !m ? (a ? (c ? 4 : 1) : 2) : (a ? (c ? 7 : 5) : (c ? 6 : 3));
    if (first)
        DGPopUpSelectItem(dialogId, ContentPopup, entry);
    else
        DGSelectRadio(dialogId, int16_t(FirstContentRadio + entry - 1));
    // Placing a level marker forces entry 1 (altitude only) and locks the other entries, so
    // ReadItems, which still reads the content then, stores altitude only.
    const bool placingLevel = s.editing == 0 && s.levelMarker != 0;
    if (first) {
        if (s.editing != 0 && s.pointMarkersOnly == 0) DGDisableItem(dialogId, ContentPopup);
        if (placingLevel) {
            DGPopUpSelectItem(dialogId, ContentPopup, 1);
            for (int32_t k = 2; k <= 7; ++k) DGPopUpSetItemStatus(dialogId, ContentPopup, k, DG_IS_DISABLE);
        }
    } else if (placingLevel) {
        DGSetCheckBoxState(dialogId, MapCheck, work.mode != 0);
        DGSetItemValDouble(dialogId, StepXItem, work.stepX);
        DGSetItemValDouble(dialogId, StepYItem, work.stepY);
        ShowMap(dialogId, work.mode != 0);
        DGSelectRadio(dialogId, FirstContentRadio);
        for (int16_t k = 0; k < 7; ++k) DGDisableItem(dialogId, int16_t(FirstContentRadio + k));
    } else {
        // Outside level-marker placing the map is cleared and locked; these zeroes are never read
        // back, because ReadItems reads the map only when placing.
        DGSetCheckBoxState(dialogId, MapCheck, false);
        DGSetItemValDouble(dialogId, StepXItem, 0.0);
        DGSetItemValDouble(dialogId, StepYItem, 0.0);
        DGDisableItem(dialogId, MapCheck);
        ShowMap(dialogId, false);
        if (s.editing != 0 && s.pointMarkersOnly == 0)
            for (int16_t k = 0; k < 7; ++k) DGDisableItem(dialogId, int16_t(FirstContentRadio + k));
    }
    FinishSettingsLayoutInit(dialogId, layout, block.frame.head);
}

void Change(int16_t dialogId, int16_t item, Block& block) {
    // Keeps the step items in line with the map box before the frame's own change handling runs.
    if (!IsFirst(block) && item == MapCheck) ShowMap(dialogId, DGGetCheckBoxState(dialogId, MapCheck));
    Frame::Change(dialogId, item, block.frame);
}

int16_t Click(int16_t dialogId, int16_t item, Block& block) {
    // A click on any type radio marks the type as the user's choice, so ReadType no longer keeps
    // an eighth type.
    if (item >= FirstType && item < FirstType + (IsFirst(block) ? 8 : 7)) block.typePicked = 1;
    // The icon beside the shown check toggles that check.
    if (IsFirst(block) && item == ShownIcon)
        DGSetCheckBoxState(dialogId, ShownCheck, !DGGetCheckBoxState(dialogId, ShownCheck));
    if (!IsFirst(block) && item == MapCheck) ShowMap(dialogId, DGGetCheckBoxState(dialogId, MapCheck));
    return ClickWrapped<Block, ReadItems>(dialogId, item, block);
}

// Handlers in the order the modal dialog takes them: usable check, init, click, change, close,
// track and update; close reads the items through ReadItems.
constexpr ModalDialog<Block>::Handlers Table = {
    Usable, Init, Click, Change, CloseWrappedBy<Block, ReadItems>, TrackWrapped<Block>, UpdateWrapped<Block>};

}  // namespace

DialogAnswer OpenSpotHeightSettingsDialog(MarkerDialogState& state, SettingsMode mode) {
    // A fresh block per call, so typePicked and the working copy do not carry over between runs.
    Block block;
    return RunWrappedLayouts<First, Second, Table>(block, state, Access, mode);
}

bool ConfirmSpotHeightGrid(int32_t nodeCount) {
    QV_String text, number, tail, yes, no;
    // The question is built from general-table strings 96 (lead) and 97 (tail), with the count
    // between them; 98 and 99 label the two buttons.
    GetResString(text, GeneralTableBase + LanguageIndex, 96);
    GetResString(tail, GeneralTableBase + LanguageIndex, 97);
    GetResString(yes, GeneralTableBase + LanguageIndex, 98);
    GetResString(no, GeneralTableBase + LanguageIndex, 99);
    number.FromLong(nodeCount);
    // Half a question is no question: the whole counts as unread when a part is.
    if (IsResText(text) && IsResText(tail)) {
        // With 1200 nodes the text is the lead, then "1200", then the tail.
        text += number;
        text += tail;
    } else if (IsResText(text)) {
        text = tail;
    }
    // Not asked (its words unread): no grid the user did not agree to.
    const int16_t answer = AskQuestion(AlertKind::Question, text, QV_String(), QV_String(), yes, no, QV_String());
    // Answers 0 and 2 count as a refusal; any other answer counts as consent.
    return answer != 0 && answer != 2;
}
