/*
 * Runs the retainer wall settings dialog over two layouts, with a switch between them.
 * OpenRetainerWallSettingsDialog sets the frame's mode, record and access. RunDialogLayouts then
 * calls OpenLayout with layout 0 or 1 and whether it follows a switch. OpenLayout copies the
 * record into the working copy only on a fresh open, so edits carry across a switch. The wall
 * thickness is kept in the state, not in the record: it is read back on a switch and on OK. Change
 * and Track also make the colour items follow the pens of the current layout.
 */
#include "dialogs/settings/RetainerWallSettingsDialog.hpp"

#include "dialogs/settings/TableFieldItems.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "settings/Settings.hpp"

#include "APIDefs.hpp"

#include <iterator>

namespace {

using Frame = SettingsDialog<RetainerWallSettings>;

const SettingsRecordAccess<RetainerWallSettings>& WallAccess = TableRecordAccess<RetainerWallSettings>;

constexpr FieldItemKind Pens = FieldItemKind::PenPair;
constexpr FieldItemKind Colour = FieldItemKind::PenColour;
constexpr int16_t TitleIndex = 18;
constexpr int16_t ThicknessItem = 10;

// The fill controls follow the pens as they are edited; their colours are not set from the record at INIT.
const FieldItem FirstColours[] = {{27, 6, Pens, 28, 0}, {30, 6, Colour, 0, 0}};
const FieldItem SecondColours[] = {{25, 6, Pens, 26, 0},  {28, 6, Colour, 0, 0}, {30, 9, Pens, 31, 0},
                                   {28, 9, Colour, 0, 2}, {33, 8, Pens, 34, 0},  {28, 8, Colour, 0, 1}};

const SettingsLayout First = TableLayout<RetainerWallSettings, 0>(TitleIndex, {36, 33});
const SettingsLayout Second = TableLayout<RetainerWallSettings, 1>(TitleIndex, {41, 40});
// These layouts use the same resources as First and Second but list only the pen-to-colour items
// that FollowPenColours walks.
const SettingsLayout FirstColourLayout = {
    RetainerWallSettings::DialogLayouts[0], true, 0, 0, 0, FirstColours, std::size(FirstColours)};
const SettingsLayout SecondColourLayout = {
    RetainerWallSettings::DialogLayouts[1], false, 0, 0, 0, SecondColours, std::size(SecondColours)};

// The choice is by the address of the frame's layout: only &First gets the first colour items, and
// any other layout gets the second.
const SettingsLayout& ColoursOf(const RetainerWallSettingsBlock& block) {
    return block.frame.layout == &First ? FirstColourLayout : SecondColourLayout;
}

// Both label sets go to InitLabelledLayout, which uses the one for the layout being opened.
const SettingsLabel FirstLabels[] = {{5, GeneralTableBase, 69}, {18, GeneralTableBase, 72}, {24, GeneralTableBase, 73}};
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 69}, {16, GeneralTableBase, 72}, {23, GeneralTableBase, 73}, {35, GeneralTableBase, 39}};

bool Usable(const RetainerWallSettingsBlock& block) { return block.state != nullptr; }

// The ID text and the item locked beside the thickness sit at different items in each layout,
// hence the first ? a : b choices.
void Init(int16_t dialogId, RetainerWallSettingsBlock& block) {
    const bool first = block.frame.layout == &First;
    InitLabelledLayout(dialogId, *block.frame.layout, block.frame.head, FirstLabels, SecondLabels);
    DGSetItemText(dialogId, first ? 34 : 36, GS::UniString("ID:"));
    Frame::ShowValues(dialogId, block.frame);
    DGSetItemValDouble(dialogId, ThicknessItem, block.state->thickness);
    if (block.state->editLock != 0) {
        DGDisableItem(dialogId, ThicknessItem);
        DGDisableItem(dialogId, first ? 16 : 21);
    }
    FinishSettingsLayoutInit(dialogId, *block.frame.layout, block.frame.head);
}

void Change(int16_t dialogId, int16_t item, RetainerWallSettingsBlock& block) {
    // The frame handles the item first; the colour items then follow the item that was changed.
    Frame::Change(dialogId, item, block.frame);
    FollowPenColours(dialogId, ColoursOf(block), item);
}

void Track(int16_t dialogId, int16_t item, RetainerWallSettingsBlock& block) {
    // Tracking a pen control moves its colour items while the user drags, not only when the change
    // is made.
    Frame::Track(dialogId, item, block.frame);
    FollowPenColours(dialogId, ColoursOf(block), item);
}

int16_t Click(int16_t dialogId, int16_t item, RetainerWallSettingsBlock& block) {
    // The thickness goes across a switch too.
    if (item == block.frame.layout->layoutButton) block.state->thickness = DGGetItemValDouble(dialogId, ThicknessItem);
    return Frame::Click(dialogId, item, block.frame);
}

// Only OK writes: the thickness goes to the state, then the items are read into the working copy
// and stored.
void Close(int16_t dialogId, int16_t item, RetainerWallSettingsBlock& block) {
    block.frame.head.dialogId = 0;
    if (item != SettingsItemOK) return;
    // The thickness is no field of the record: OK hands it back in the state.
    block.state->thickness = DGGetItemValDouble(dialogId, ThicknessItem);
    Frame::ReadValues(dialogId, block.frame);
    Frame::Store(block.frame);
}

void Update(int16_t dialogId, int16_t item, RetainerWallSettingsBlock& block, DGMessageData data) {
    Frame::Update(dialogId, item, block.frame, data);
}

constexpr ModalDialog<RetainerWallSettingsBlock>::Handlers Table = {Usable, Init, Click, Change, Close, Track, Update};

// layoutSwitch is cleared before the run, so a nonzero flag afterwards means this run asked for
// the other layout.
LayoutClose OpenLayout(RetainerWallSettingsBlock& block, const SettingsLayout& layout, bool carryWork) {
    block.frame.layout = &layout;
    block.frame.head.layoutSwitch = 0;
    if (!carryWork) block.frame.work = *block.frame.record;
    // The callback is a template on the layout object, so each layout needs its own instantiation,
    // chosen by address.
    const bool ok = ModalDialog<RetainerWallSettingsBlock>::Run(
                        layout.resourceId,
                        &layout == &First ? ModalDialog<RetainerWallSettingsBlock>::Callback<First, Table>
                                          : ModalDialog<RetainerWallSettingsBlock>::Callback<Second, Table>,
                        block) == SettingsItemOK;
    return LayoutClosed(ConfirmedIf(ok), block.frame.head.layoutSwitch != 0);
}

}  // namespace

// The block's record, access and mode are set once here and shared by both layouts across
// switches.
DialogAnswer OpenRetainerWallSettingsDialog(RetainerWallDialogState& state, SettingsMode mode) {
    RetainerWallSettingsBlock block;
    block.state = &state;
    block.frame.head.mode = mode;
    block.frame.record = &state.record;
    block.frame.access = &WallAccess;
    const DialogAnswer answer = RunDialogLayouts(
        [&](int32_t layout, bool switched) { return OpenLayout(block, layout == 0 ? First : Second, switched); });
    // The flags are merged with OR, so flags from earlier edits of the state stay set.
    if (answer == DialogAnswer::Confirmed)
        for (int32_t id = 0; id < RetainerWallFieldCount; ++id) state.changed[id] |= block.frame.changed[id];
    return answer;
}
