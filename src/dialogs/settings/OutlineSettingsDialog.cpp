/*
 * Edits an outline search's settings in two layouts. The record's table fields come through
 * TableFieldItems, while a corridor width, a search angle and a polygonal or rectangular search
 * type sit beside the table in OutlineDialogRecord. SettingsDialog does the reading, showing and
 * running, and Access maps field ids onto the record. This code adds the search-type radio group
 * and the rules for disabling items. The search type travels in the block's work copy and is
 * copied into the record on OK.
 */
#include "dialogs/settings/OutlineSettingsDialog.hpp"

#include "dialogs/settings/TableFieldItems.hpp"
#include "foundation/Language.hpp"

namespace {
constexpr int16_t TitleIndex = 6;
// The search values are no fields of the record: their ids follow its own.
constexpr int16_t FieldWidth = OutlineSettings::FieldCount;
constexpr int16_t FieldAngle = OutlineSettings::FieldCount + 1;
constexpr int16_t SearchTypeGroup = 1;

struct SearchItems {
    int16_t polygonal, rectangular, width, angle;
};
// These are the item ids of the two radio buttons and the two value fields, which sit at different
// places in each layout.
constexpr SearchItems FirstSearch = {7, 8, 12, 14};
constexpr SearchItems SecondSearch = {7, 8, 11, 13};

constexpr FieldItemKind UC = FieldItemKind::UserControl;
// The record's own items come from its table; beside them the search values, and in the second layout the
// background pen's chooser beside its number.
constexpr FieldItem kFirstOwn[] = {
    {12, FieldWidth, FieldItemKind::Double, 0, 0},
    {14, FieldAngle, FieldItemKind::Angle, 0, 0},
};
constexpr FieldItem kSecondOwn[] = {
    {27, OutlineSettings::Id::backgroundPen, UC, 0, APIUserControl_PenWithZero},
    {11, FieldWidth, FieldItemKind::Double, 0, 0},
    {13, FieldAngle, FieldItemKind::Angle, 0, 0},
};
constexpr auto kFirst = TableFieldItems<OutlineSettings, 0>(kFirstOwn);
constexpr auto kSecond = TableFieldItems<OutlineSettings, 1>(kSecondOwn);
const SettingsLayout FirstLayout = TableLayout<OutlineSettings, 0>(TitleIndex, {25, 22}, kFirst);
const SettingsLayout SecondLayout = TableLayout<OutlineSettings, 1>(TitleIndex, {34, 33}, kSecond);

// Short and text access goes to the settings store by id; a missing text reads as an empty string,
// and writing to it does nothing. Doubles exist only for the two search values: any other id reads
// 0.0 and its writes are dropped.
const SettingsRecordAccess<OutlineDialogRecord> Access = {
    [](const OutlineDialogRecord& r, int16_t id) { return r.settings.GetShort(id); },
    [](OutlineDialogRecord& r, int16_t id, int32_t v) { r.settings.SetShort(id, int16_t(v)); },
    [](const OutlineDialogRecord& r, int16_t id) {
        return id == FieldWidth ? r.corridorWidth : id == FieldAngle ? r.searchAngle : 0.0;
    },
    [](OutlineDialogRecord& r, int16_t id, double v) {
        if (id == FieldWidth) r.corridorWidth = v;
        if (id == FieldAngle) r.searchAngle = v;
    },
    [](const OutlineDialogRecord& r, int16_t id) {
        const QV_String* text = r.settings.Text(id);
        return text != nullptr ? *text : QV_String();
    },
    [](OutlineDialogRecord& r, int16_t id, const QV_String& v) {
        if (QV_String* text = r.settings.Text(id)) *text = v;
    },
};

using Frame = SettingsDialog<OutlineDialogRecord>;

// The layout is told apart by its address, so block.layout must point at one of the two layouts
// defined here.
const SearchItems& SearchOf(const OutlineSettingsBlock& block) {
    return block.layout == &SecondLayout ? SecondSearch : FirstSearch;
}

void ReadAll(int16_t dialogId, OutlineSettingsBlock& block) {
    Frame::ReadValues(dialogId, block);
    // A checked polygonal button gives 1; the rectangular button, or no checked radio, gives 0.
    block.work.searchType = DGGetCheckedRadio(dialogId, SearchTypeGroup) == SearchOf(block).polygonal ? 1 : 0;
}

const SettingsLabel FirstLabels[] = {{5, ImportTableBase, 2}, {9, GeneralTableBase, 57}, {15, ImportTableBase, 3}};
const SettingsLabel SecondLabels[] = {
    {6, GeneralTableBase, 58}, {9, GeneralTableBase, 57}, {14, GeneralTableBase, 56}, {28, GeneralTableBase, 39}};

void Init(int16_t dialogId, OutlineSettingsBlock& block) {
    InitLabelledLayout(dialogId, *block.layout, block.head, FirstLabels, SecondLabels);
    const SearchItems& s = SearchOf(block);
    Frame::ShowValues(dialogId, block);
    DGSelectRadio(dialogId, block.work.searchType == 1 ? s.polygonal : s.rectangular);
    // A fixed type disables both radios, and only then can corridorLocked also disable width and
    // angle; corridorLocked alone has no effect.
    if (!block.work.typeSelectable) {
        DGDisableItem(dialogId, s.polygonal);
        DGDisableItem(dialogId, s.rectangular);
        if (block.work.corridorLocked) {
            DGDisableItem(dialogId, s.width);
            DGDisableItem(dialogId, s.angle);
        }
    }
    FinishSettingsLayoutInit(dialogId, *block.layout, block.head);
}

// The search type is no field of the record's table: it goes in beside the store.
void Close(int16_t dialogId, int16_t item, OutlineSettingsBlock& block) {
    Frame::CloseReading<ReadAll>(dialogId, item, block);
    if (item == SettingsItemOK) block.record->searchType = block.work.searchType;
}

constexpr ModalDialog<OutlineSettingsBlock>::Handlers Handlers = {
    Frame::Usable, Init, Frame::ClickReading<ReadAll>, Frame::Change, Close, Frame::Track, Frame::Update};

// Both callbacks share the same handlers and differ only in the layout resource they dispatch for.
int16_t Callback(int16_t message, int16_t dialogId, int16_t item, DGUserData userData, DGMessageData data) {
    return ModalDialog<OutlineSettingsBlock>::Dispatch(FirstLayout.resourceId, Handlers, message, dialogId, item,
                                                       userData, data);
}
int16_t CallbackTwin(int16_t message, int16_t dialogId, int16_t item, DGUserData userData, DGMessageData data) {
    return ModalDialog<OutlineSettingsBlock>::Dispatch(SecondLayout.resourceId, Handlers, message, dialogId, item,
                                                       userData, data);
}

}  // namespace

DialogAnswer RunOutlineSettingsDialog(OutlineDialogRecord& record, OutlineSettings::Changed& changed,
                                      SettingsMode mode) {
    OutlineSettingsBlock block;
    // RunInto receives both layouts with their callbacks, so either layout runs through the same
    // handlers and the same block.
    return Frame::RunInto(changed, block, record, FirstLayout, SecondLayout, Access, mode, Callback, CallbackTwin);
}
