/*
 * Runs the railway settings dialog in its single layout through the wrapped single-layout runner.
 * OpenRailwaySettingsDialog points the block at the caller's state, runs the modal callback built
 * on Layout and Table, and on confirmation merges the frame's changed flags into the state. Init
 * fills the items from the frame's working copy and from the state (width, reference line), then
 * enables or greys items by the state's lock flags. Close on OK reads the items back, gives
 * disabled items their record values again and stores. The other handlers pass straight to the
 * frame.
 */
#include "dialogs/settings/RailwaySettingsDialog.hpp"

#include "dialogs/settings/SettingsLabelSteps.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/settings/WrappedSettingsDialog.hpp"

#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "settings/Settings.hpp"

#include "APIDefs.hpp"

#include <iterator>

namespace {

using Frame = SettingsDialog<RailwaySettings>;

// Used by the runner and by Close, which copies single fields by id between the working copy and
// the record.
const SettingsRecordAccess<RailwaySettings>& RailwayAccess = TableRecordAccess<RailwaySettings>;

constexpr int16_t GaugeItem = 10;
constexpr int16_t TiesItem = 12;

// The pen and the retaining structures are not shown.
constexpr auto Items = TableFieldItems<RailwaySettings, 0>();

constexpr int16_t RailwayTitle = 33;
// The one layout the runner opens and the callback is built on; its field items are Items.
const SettingsLayout Layout = TableLayout<RailwaySettings, 0>(RailwayTitle, {0, 47}, Items);

constexpr int16_t WidthPicture = 7;
constexpr int16_t WidthItem = 8;
constexpr int32_t GreyedImage = 32723;
using Id = RailwaySettings::Id;
// Item ids come from the table's layout 0, so they follow the table if its items move.
constexpr int16_t Show2DCheck = ItemOf<RailwaySettings, 0>(Id::show2D).item;
constexpr int16_t Pen2DItem = ItemOf<RailwaySettings, 0>(Id::pen2D).item;
constexpr int16_t Pen2DControl = ItemOf<RailwaySettings, 0>(Id::pen2D).pairItem;
constexpr int16_t SingleTrack = ItemOf<RailwaySettings, 0>(Id::firstTrack).item;
constexpr ReferenceLineRadios Radios = {1, 51, 52, 53};
// The three earthwork surfaces follow each other while the link box is on; rails and ties never.
constexpr MaterialLink Materials = MaterialLinkOf<RailwaySettings, 0>(39);

// Texts that Init sets on these items through SetSettingsLabels.
const SettingsLabel Labels[] = {{5, ImportTableBase, 39},
                                {16, GeneralTableBase, 63},
                                {18, ImportTableBase, 17},
                                {25, GeneralTableBase, 64},
                                {31, GeneralTableBase, 66}};

// Init and Close dereference block.state, so a block without a state is refused.
bool Usable(const RailwaySettingsBlock& block) { return block.state != nullptr; }

void Init(int16_t dialogId, RailwaySettingsBlock& block) {
    block.frame.head.dialogId = uint16_t(dialogId);
    // The layout is set up before any value is shown, and FinishSettingsLayoutInit comes last,
    // after every item has its value and enabled state.
    InitSettingsLayout(dialogId, Layout, block.frame.head.mode);
    const RailwayDialogState& state = *block.state;
    SetSettingsLabels(dialogId, Labels);
    DGSetItemText(dialogId, 48, GS::UniString("ID:"));
    Frame::ShowValues(dialogId, block.frame);
    DGSetItemValDouble(dialogId, WidthItem, state.width);
    // SingleTrack is always disabled, so the restore loop in Close skips it and its shown value is
    // kept.
    DGDisableItem(dialogId, SingleTrack);
    ShowReferenceLine(dialogId, Radios, state.referenceLine, state.radiosEnabled != 0);
    EnableItems(dialogId, block.frame.work.show2D != 0, {Pen2DItem, Pen2DControl});
    const DG::Image greyed(ACAPI_GetOwnResModule(), GreyedImage);
    // Three cases: locked greys the picture and disables the width, gauge, ties and four more
    // items. Editable enables width and gauge. Otherwise the picture is greyed and width and gauge
    // are disabled.
    if (state.valuesLocked != 0) {
        DGSetItemImage(dialogId, WidthPicture, greyed);
        EnableItems(dialogId, false, {WidthItem, GaugeItem, TiesItem, 34, 35, 58, 60});
    } else if (state.valuesEditable != 0) {
        EnableItems(dialogId, true, {WidthItem, GaugeItem});
    } else {
        DGSetItemImage(dialogId, WidthPicture, greyed);
        EnableItems(dialogId, false, {WidthItem, GaugeItem});
    }
    FinishSettingsLayoutInit(dialogId, Layout, block.frame.head);
}

void Change(int16_t dialogId, int16_t item, RailwaySettingsBlock& block) {
    FollowMaterials(dialogId, item, Materials);
    if (item == Show2DCheck)
        EnableItems(dialogId, DGGetCheckBoxState(dialogId, Show2DCheck), {Pen2DItem, Pen2DControl});
    Frame::Change(dialogId, item, block.frame);
}

void Track(int16_t dialogId, int16_t item, RailwaySettingsBlock& block) { Frame::Track(dialogId, item, block.frame); }

int16_t Click(int16_t dialogId, int16_t item, RailwaySettingsBlock& block) {
    return Frame::Click(dialogId, item, block.frame);
}

// dialogId is cleared on every close. Cancel returns before anything is written, so neither the
// state nor the record changes.
void Close(int16_t dialogId, int16_t item, RailwaySettingsBlock& block) {
    block.frame.head.dialogId = 0;
    if (item != SettingsItemOK) return;
    RailwayDialogState& state = *block.state;
    // The width is read under the same condition that enabled it in Init.
    if (state.valuesEditable != 0 && state.valuesLocked == 0) state.width = DGGetItemValDouble(dialogId, WidthItem);
    RailwaySettings& work = block.frame.work;
    const RailwaySettings& record = *block.frame.record;
    Frame::ReadValues(dialogId, block.frame);
    // A disabled item is no edit: its field stays as the record has it.
    for (const FieldItem& f : Items)
        if (!DGIsItemEnabled(dialogId, f.item) && f.item != SingleTrack) {
            RailwayAccess.setLong(work, f.field, RailwayAccess.getLong(record, f.field));
            RailwayAccess.setDouble(work, f.field, RailwayAccess.getDouble(record, f.field));
        }
    if (work.show2D == 0) work.pen2D = record.pen2D;
    state.referenceLine = CheckedReferenceLine(dialogId, Radios);
    Frame::Store(block.frame);
}

void Update(int16_t dialogId, int16_t item, RailwaySettingsBlock& block, DGMessageData data) {
    Frame::Update(dialogId, item, block.frame, data);
}

constexpr ModalDialog<RailwaySettingsBlock>::Handlers Table = {Usable, Init, Click, Change, Close, Track, Update};

}  // namespace

DialogAnswer OpenRailwaySettingsDialog(RailwayDialogState& state, SettingsMode mode) {
    RailwaySettingsBlock block;
    block.state = &state;
    const DialogAnswer answer = RunWrappedSingleLayout(
        block, state.record, Layout, RailwayAccess, ModalDialog<RailwaySettingsBlock>::Callback<Layout, Table>, mode);
    // The flags are merged with OR, so flags set by earlier runs stay set.
    if (answer == DialogAnswer::Confirmed)
        for (int32_t id = 0; id < RailwayFieldCount; ++id) state.changed[id] |= block.frame.changed[id];
    return answer;
}
