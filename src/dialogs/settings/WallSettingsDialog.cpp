/*
 * Edits a wall settings record in one of two layouts through the shared table-driven settings
 * frame, which shows, reads and tracks the table fields. This file adds the per-layout labels and
 * ID caption, a pen-0 control binding for the second layout's fill background, and the wall side.
 * The side is kept in the record as the text "left", "middle" or "right" and shown as three radio
 * buttons with icons. ReadItems reads the side back whenever the frame reads the items on a click
 * or close.
 */
#include "dialogs/settings/WallSettingsDialog.hpp"

#include "dialogs/settings/TableFieldItems.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"

#include "APIDefs.hpp"
#include "APISelectors.hpp"

#include <iterator>

namespace {

using Frame = SettingsDialog<WallSettings>;
using Block = SettingsDialogBlock<WallSettings>;

const SettingsRecordAccess<WallSettings>& Access = TableRecordAccess<WallSettings>;

// The fill control shows the colours of the three pens beside its pattern.
constexpr auto FirstItems = TableFieldItems<WallSettings, 0>(FillPenColours<WallSettings>(28));
constexpr auto SecondItems = TableFieldItems<WallSettings, 1>(FillPenColours<WallSettings>(26));

constexpr int16_t TitleIndex = 13;
const SettingsLayout First = TableLayout<WallSettings, 0>(TitleIndex, {34, 31}, FirstItems);
const SettingsLayout Second = TableLayout<WallSettings, 1>(TitleIndex, {39, 38}, SecondItems);

constexpr int16_t RadioLeft = 11;
constexpr int16_t RadioMiddle = 12;
constexpr int16_t RadioRight = 13;
constexpr int16_t SideGroup = 1;
constexpr int16_t BackgroundPenControl = 29;  // second layout
// Icons for the left, middle and right radios, in the order of items 11-13.
constexpr int32_t SideIcons[3] = {32587, 32588, 32589};

void ReadItems(int16_t dialogId, Block& block) {
    Frame::ReadValues(dialogId, block);
    const int16_t radio = DGGetCheckedRadio(dialogId, SideGroup);
    // Any radio other than left or right, including none checked, stores "middle".
    block.work.side = QV_String(radio == RadioLeft ? "left" : radio == RadioRight ? "right" : "middle");
}

bool Usable(const Block& block) { return Frame::Usable(block); }

void Init(int16_t dialogId, Block& block) {
    block.head.dialogId = uint16_t(dialogId);
    const SettingsLayout& layout = *block.layout;
    InitSettingsLayout(dialogId, layout, block.head.mode);
    if (layout.first) {
        SetSettingsLabels(dialogId,
                          {SettingsLabel{5, ImportTableBase, 14}, SettingsLabel{16, GeneralTableBase, 72},
                           SettingsLabel{22, GeneralTableBase, 73}});
        // The ID caption is item 32 in this layout and item 34 in the second.
        DGSetItemText(dialogId, 32, GS::UniString("ID:"));
    } else {
        // A fill's background may be pen 0.
        API_UserControlBinding binding = {APIUserControl_PenWithZero, dialogId, BackgroundPenControl};
        ACAPI_Interface(APIIo_SetUserControlCallbackID, &binding);
        SetSettingsLabels(dialogId,
                          {SettingsLabel{6, GeneralTableBase, 69}, SettingsLabel{14, GeneralTableBase, 72},
                           SettingsLabel{21, GeneralTableBase, 73}, SettingsLabel{33, GeneralTableBase, 39}});
        DGSetItemText(dialogId, 34, GS::UniString("ID:"));
    }
    for (int k = 0; k < 3; ++k) SetItemImageFromResource(dialogId, int16_t(RadioLeft + k), SideIcons[k]);
    Frame::ShowValues(dialogId, block);
    // The side is normalised first, so a stored text other than left or right selects the middle
    // radio.
    const QV_String side = NormalisedWallSide(block.work.side);
    DGSelectRadio(dialogId,
                  side.Compare(QV_String("left")) == 0        ? RadioLeft
                      : side.Compare(QV_String("right")) == 0 ? RadioRight
                                                              : RadioMiddle);
    FinishSettingsLayoutInit(dialogId, layout, block.head);
}

void Change(int16_t dialogId, int16_t item, Block& block) { Frame::Change(dialogId, item, block); }
void Track(int16_t dialogId, int16_t item, Block& block) { Frame::Track(dialogId, item, block); }

int16_t Click(int16_t dialogId, int16_t item, Block& block) {
    return Frame::ClickReading<ReadItems>(dialogId, item, block);
}

void Close(int16_t dialogId, int16_t item, Block& block) { Frame::CloseReading<ReadItems>(dialogId, item, block); }

void Update(int16_t dialogId, int16_t item, Block& block, DGMessageData data) {
    Frame::Update(dialogId, item, block, data);
}

constexpr ModalDialog<Block>::Handlers Table = {Usable, Init, Click, Change, Close, Track, Update};

}  // namespace

QV_String NormalisedWallSide(const QV_String& side) {
    // Exact comparisons. Any other text, including an empty one, becomes "middle", matching the
    // radio mapping in Init and ReadItems.
    if (side.Compare(QV_String("left")) == 0) return QV_String("left");
    if (side.Compare(QV_String("right")) == 0) return QV_String("right");
    return QV_String("middle");
}

DialogAnswer OpenWallSettingsDialog(WallDialogState& state, SettingsMode mode) {
    Block block;
    // RunInto gets the state's changed flags directly, with the state's record as the record to
    // edit. Each layout's callback is built from its own layout and the shared handler table.
    return Frame::RunInto(state.changed, block, state.record, First, Second, Access, mode,
                          ModalDialog<Block>::Callback<First, Table>, ModalDialog<Block>::Callback<Second, Table>);
}
