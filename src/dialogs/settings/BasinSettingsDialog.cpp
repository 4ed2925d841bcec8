/*
 * Runs the basin settings dialog over two layouts that share one block and one handler table, each
 * built from the settings frame's table of field items. Each layout has four pens, and each pen is
 * shown by both an edit and a control. Change and Track keep the edit and control of a pen in step
 * and refresh the fill's pen colours from the edit, because the edit is the item the table reads
 * back. Init sets the labels and the ID text for the current layout before the frame shows the
 * values. RunBasinSettingsLayouts starts in the first layout and, once confirmed, clears the
 * level's change flag.
 */
#include "dialogs/settings/BasinSettingsDialog.hpp"

#include "dialogs/settings/TableFieldItems.hpp"

#include "foundation/Language.hpp"

#include "APIDefs.hpp"

#include <iterator>

namespace {

using Frame = SettingsDialog<BasinSettings>;

const SettingsRecordAccess<BasinSettings>& BasinAccess = TableRecordAccess<BasinSettings>;

// The table's items are the controls, in the order the host binds them; the pens' edits follow, so that reading
// the items takes each pen from its edit.
constexpr std::array<FieldItem, 4> PenEdits(int16_t pen3D, int16_t pen2D, int16_t background, int16_t fill) {
    using Id = BasinSettings::Id;
    return {{{pen3D, Id::pen3D, FieldItemKind::Long, 0, 0},
             {pen2D, Id::pen2D, FieldItemKind::Long, 0, 0},
             {background, Id::fillBackgroundPen, FieldItemKind::Long, 0, 0},
             {fill, Id::fillPen, FieldItemKind::Long, 0, 0}}};
}
// The table index 0 or 1 picks the layout's field table. The first layout has its pen edits at 8,
// 15, 23 and 26 and its fill control at 20; the second moves all of these down by one except the
// 3D pen's edit, which stays at 8.
constexpr auto FirstItems =
    TableFieldItems<BasinSettings, 0>(JoinItems(PenEdits(8, 15, 23, 26), FillPenColours<BasinSettings>(20)));
constexpr auto SecondItems =
    TableFieldItems<BasinSettings, 1>(JoinItems(PenEdits(8, 14, 22, 25), FillPenColours<BasinSettings>(19)));

constexpr int16_t BasinTitle = 17;
constexpr int16_t LayoutButton = 33;
const SettingsLayout First = TableLayout<BasinSettings, 0>(BasinTitle, {LayoutButton, 30}, FirstItems);
const SettingsLayout Second = TableLayout<BasinSettings, 1>(BasinTitle, {LayoutButton, 32}, SecondItems);

// Each pen's edit and its control.
struct PenPair {
    int16_t edit;
    int16_t control;
};
// These edit numbers repeat the ones given to PenEdits above, so a moved item has to change in
// both places.
const PenPair FirstPairs[] = {{8, 9}, {15, 16}, {23, 24}, {26, 27}};
const PenPair SecondPairs[] = {{8, 9}, {14, 15}, {22, 23}, {25, 26}};

const SettingsLabel FirstLabels[] = {{5, GeneralTableBase, 77}, {12, GeneralTableBase, 73}};
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 77}, {12, GeneralTableBase, 73}, {27, GeneralTableBase, 39}};

// Finds the item among the active layout's pairs, matching either its edit or its control; any
// other item gives null, which Change and Track ignore. Both arrays hold four pairs, so the bound
// taken from FirstPairs serves either one.
const PenPair* PairOf(const BasinSettingsBlock& block, int16_t item) {
    const bool first = block.layout == &First;
    const PenPair* pairs = first ? FirstPairs : SecondPairs;
    for (size_t i = 0; i < std::size(FirstPairs); ++i)
        if (pairs[i].edit == item || pairs[i].control == item) return &pairs[i];
    return nullptr;
}

// The labels and the item that takes the ID text differ by layout: item 31 in the first, item 28
// in the second. The values are shown after the labels and before the frame finishes the layout.
void Init(int16_t dialogId, BasinSettingsBlock& block) {
    block.head.dialogId = uint16_t(dialogId);
    InitSettingsLayout(dialogId, *block.layout, block.head.mode);
    if (block.layout == &First) {
        SetSettingsLabels(dialogId, FirstLabels);
        DGSetItemText(dialogId, 31, GS::UniString("ID:"));
    } else {
        SetSettingsLabels(dialogId, SecondLabels);
        DGSetItemText(dialogId, 28, GS::UniString("ID:"));
    }
    Frame::ShowValues(dialogId, block);
    FinishSettingsLayoutInit(dialogId, *block.layout, block.head);
}

// An edit's change reaches its control; a change reported for either refreshes the fill's colour from the edit.
void Change(int16_t dialogId, int16_t item, BasinSettingsBlock& block) {
    const PenPair* pair = PairOf(block, item);
    if (pair == nullptr) return;
    if (item == pair->edit) DGSetItemValLong(dialogId, pair->control, DGGetItemValLong(dialogId, pair->edit));
    FollowPenColours(dialogId, *block.layout, pair->edit);
}

// Reacts only while a pen's control is tracked: the edit takes the control's value at once, so the
// item read back at OK is always current.
void Track(int16_t dialogId, int16_t item, BasinSettingsBlock& block) {
    const PenPair* pair = PairOf(block, item);
    if (pair == nullptr || item != pair->control) return;
    DGSetItemValLong(dialogId, pair->edit, DGGetItemValLong(dialogId, pair->control));
    FollowPenColours(dialogId, *block.layout, pair->edit);
}

constexpr ModalDialog<BasinSettingsBlock>::Handlers Table = {Frame::Usable, Init,  Frame::Click, Change,
                                                             Frame::Close,  Track, Frame::Update};

}  // namespace

DialogAnswer RunBasinSettingsLayouts(BasinSettings& record, uint8_t (&changed)[Basin::BasinFieldCount],
                                     SettingsMode mode) {
    BasinSettingsBlock block;
    // Both layouts run through the same handler table and the same block; only the layout bound
    // into each callback differs.
    const DialogAnswer answer = Frame::RunInto(changed, block, record, First, Second, BasinAccess, mode,
                                               ModalDialog<BasinSettingsBlock>::Callback<First, Table>,
                                               ModalDialog<BasinSettingsBlock>::Callback<Second, Table>);
    // The level is not the dialog's to change.
    if (answer == DialogAnswer::Confirmed) changed[BasinSettings::Id::level] = 0;
    return answer;
}
