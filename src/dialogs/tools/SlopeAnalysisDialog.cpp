/*
 * Runs the slope-analysis settings dialog on the shared settings frame in two layouts. It adds six
 * interval bounds that must rise strictly and a font popup that is read as text. SlopeBlock
 * extends the frame's block with the last accepted bounds: Init loads them from the record's limit
 * fields, and SlopeBoundsIncrease checks each bound edit, which is either accepted or undone from
 * them. NamesOf supplies the item ids that differ between layouts. The font is read before a
 * layout switch and on OK, and changed-field flags are copied out only on confirmation.
 */
#include "dialogs/tools/SlopeAnalysisDialog.hpp"

#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/tools/DialogUtilities.hpp"
#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"

#include <cstring>

namespace {
// The block of the frame with the last bounds that rose strictly, which the edits snap back to.
struct SlopeBlock : SettingsDialogBlock<SlopeRangeSettings> {
    // The last accepted limit1 to limit6 values; set in Init and replaced only by an edit that
    // passes SlopeBoundsIncrease.
    int16_t lastBounds[6] = {};
};
using Frame = SettingsDialog<SlopeRangeSettings>;

// The bound edits are items 19 to 24; items 7 to 11 show the first five bounds as text, and item
// 25 shows the sixth.
constexpr int16_t FirstBoundItem = 19;
constexpr int16_t SixthBoundShown = 25;
constexpr int16_t FirstLowerShown = 7;
constexpr int16_t LayoutButton = 67;
constexpr int16_t LayerItem = 66;
constexpr int16_t TitleIndex = 31;

const SettingsRecordAccess<SlopeRangeSettings>& Access = TableRecordAccess<SlopeRangeSettings>;

// The font popup is read and shown apart: its value is the entry's text.
const SettingsLayout First = TableLayout<SlopeRangeSettings, 0>(TitleIndex, {LayoutButton, LayerItem});
const SettingsLayout Second = TableLayout<SlopeRangeSettings, 1>(TitleIndex, {LayoutButton, LayerItem});

const SettingsLabel FirstLabels[] = {{5, ImportTableBase, 9},     {40, GeneralTableBase, 56},
                                     {48, ImportTableBase, 10},   {50, GeneralTableBase, 199},
                                     {52, GeneralTableBase, 200}, {54, GeneralTableBase, 201}};
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 196},  {40, GeneralTableBase, 197}, {45, GeneralTableBase, 198}, {46, GeneralTableBase, 199},
    {48, GeneralTableBase, 200}, {50, GeneralTableBase, 201}, {60, GeneralTableBase, 202}, {63, GeneralTableBase, 203}};

// Item ids of the 3D check box, the item it enables and the font popup, which differ between the
// layouts.
struct Names {
    int16_t show3D, lift, font;
};
Names NamesOf(const SlopeBlock& b) { return b.layout->first ? Names{45, 47, 57} : Names{42, 44, 53}; }

// The blocks reaching these handlers start as the SlopeBlock created in RunSlopeAnalysisDialog.
SlopeBlock& Of(Frame::Block& block) { return static_cast<SlopeBlock&>(block); }

// For example, bounds {2, 5, 10, 15, 20, 30} set items 19 to 24, put the texts 2, 5, 10, 15 and 20
// at items 7 to 11, and put 30 at item 25.
void ShowBounds(int16_t dialogId, const int16_t bounds[6]) {
    for (int16_t k = 0; k < 6; ++k) DGSetItemValLong(dialogId, int16_t(FirstBoundItem + k), bounds[k]);
    for (int16_t k = 0; k < 5; ++k) {
        QV_String text;
        text.FromLong(bounds[k]);
        DGSetItemText(dialogId, int16_t(FirstLowerShown + k), GS::UniString(text.GetBuffer(), text.GetLength()));
    }
    DGSetItemValLong(dialogId, SixthBoundShown, bounds[5]);
}

void Init(int16_t dialogId, Frame::Block& frameBlock) {
    SlopeBlock& block = Of(frameBlock);
    const Names n = NamesOf(block);
    InitLabelledLayout(dialogId, *block.layout, block.head, FirstLabels, SecondLabels);
    // The unit label's id also differs by layout.
    DGSetItemText(dialogId, block.layout->first ? 60 : 56, GS::UniString("mm"));
    Frame::ShowValues(dialogId, block);
    int16_t bounds[6];
    // The bounds are the six consecutive short fields starting at limit1; they are kept as the
    // fallback before being shown.
    for (int16_t k = 0; k < 6; ++k) bounds[k] = int16_t(block.work.GetShort(SlopeRangeSettings::Id::limit1 + k));
    std::memcpy(block.lastBounds, bounds, sizeof bounds);
    ShowBounds(dialogId, bounds);
    FillFontPopup(dialogId, n.font, block.work.font);
    // Item 25 only mirrors the sixth bound item, so it is not edited directly.
    DGDisableItem(dialogId, SixthBoundShown);
    // The lift item is usable only while 3D display is on.
    DGSetItemEnable(dialogId, n.lift, block.work.show3D != 0);
    FinishSettingsLayoutInit(dialogId, *block.layout, block.head);
}

// The font is the text of the chosen entry.
void ReadFont(int16_t dialogId, SlopeBlock& block) { ReadFontPopup(dialogId, NamesOf(block).font, block.work.font); }

void Change(int16_t dialogId, int16_t item, Frame::Block& frameBlock) {
    SlopeBlock& block = Of(frameBlock);
    const Names n = NamesOf(block);
    // A bound edit rereads all six. A rising set becomes the new fallback; otherwise the last
    // accepted set is put back and an alert is shown, e.g. {2, 5, 5, 15, 20, 30} fails at the
    // equal pair. The frame's Change is not called for these items.
    if (item >= FirstBoundItem && item < FirstBoundItem + 6) {
        int16_t bounds[6];
        for (int16_t k = 0; k < 6; ++k) bounds[k] = int16_t(DGGetItemValLong(dialogId, int16_t(FirstBoundItem + k)));
        if (SlopeBoundsIncrease(bounds)) {
            std::memcpy(block.lastBounds, bounds, sizeof bounds);
            ShowBounds(dialogId, bounds);
        } else {
            ShowBounds(dialogId, block.lastBounds);
            ShowAlert(alerts::Intervals());
        }
        return;
    }
    if (item == n.show3D) DGSetItemEnable(dialogId, n.lift, DGGetCheckBoxState(dialogId, n.show3D));
    Frame::Change(dialogId, item, block);
}

int16_t Click(int16_t dialogId, int16_t item, Frame::Block& frameBlock) {
    SlopeBlock& block = Of(frameBlock);
    // The font is read before the frame handles the layout button.
    if (item == LayoutButton) ReadFont(dialogId, block);
    return Frame::Click(dialogId, item, block);
}

void Close(int16_t dialogId, int16_t item, Frame::Block& frameBlock) {
    SlopeBlock& block = Of(frameBlock);
    // On OK the font is read before the frame's close handling.
    if (item == SettingsItemOK) ReadFont(dialogId, block);
    Frame::Close(dialogId, item, block);
}

constexpr ModalDialog<Frame::Block>::Handlers Handlers = {Frame::Usable, Init,         Click,        Change,
                                                          Close,         Frame::Track, Frame::Update};

constexpr DGDialCallBack Callback = Frame::CallbackWith<Handlers>;

// As in the section dialog, the mode is set before Open, the switch is reported if asked for, and
// changed is copied only on confirmation.
DialogAnswer OpenLayout(SlopeBlock& block, SlopeRangeSettings& record, const SettingsLayout& layout, bool carry,
                        uint8_t changed[SlopeRangeSettings::FieldCount], bool* switched, SettingsMode mode) {
    block.head.mode = mode;
    const DialogAnswer answer = Frame::Open(block, record, layout, Access, carry, Callback);
    if (switched != nullptr) *switched = block.head.layoutSwitch != 0;
    if (answer == DialogAnswer::Confirmed) std::memcpy(changed, block.changed, 25);
    return answer;
}
}  // namespace

// Each bound must be strictly above the one before: {1, 2, 3, 4, 5, 6} passes, while {1, 2, 2, 4,
// 5, 6} fails at the third.
bool SlopeBoundsIncrease(const int16_t bounds[6]) {
    for (int k = 1; k < 6; ++k)
        if (bounds[k - 1] >= bounds[k]) return false;
    return true;
}

// Clears the flags first. A single block keeps the edits across layout switches; layout 0 opens
// First and any other layout opens Second.
DialogAnswer RunSlopeAnalysisDialog(SlopeRangeSettings& record, uint8_t changed[SlopeRangeSettings::FieldCount],
                                    SettingsMode mode) {
    std::memset(changed, 0, 25);
    SlopeBlock block;
    return RunDialogLayouts([&](int32_t layout, bool switched) {
        const DialogAnswer answer =
            OpenLayout(block, record, layout == 0 ? First : Second, switched, changed, nullptr, mode);
        return Frame::Closed(block, answer);
    });
}
