/*
 * Runs the two layouts of the point settings dialog on the settings frame. Only the labels and the
 * five-digit code pair are handled here. ReadAll reads the frame's items and then the code pair
 * into the working copy; it runs both on a click and on close, so a layout switch and OK both keep
 * the code. Change filters typing in the code item and passes every other item to the frame.
 */
#include "dialogs/settings/PointSettingsDialog.hpp"

#include "dialogs/settings/TableFieldItems.hpp"

#include "foundation/Language.hpp"

namespace {
// Text indices: the title, and three labels read from the general table.
constexpr int16_t TitleIndex = 3;
constexpr int32_t LabelProjectZero = 47;
constexpr int32_t LabelCode = 24;
constexpr int32_t LabelComment = 210;

// The items of one layout that the frame does not bind: the labels and the code pair.
struct PointItems {
    int16_t zeroLabel, codeLabel, commentLabel, description, code;
};
constexpr PointItems FirstItems = {7, 9, 12, 10, 11};
constexpr PointItems SecondItems = {8, 10, 13, 11, 12};

const SettingsLayout FirstLayout = TableLayout<PointSettings, 0>(TitleIndex, {20, 19});
const SettingsLayout SecondLayout = TableLayout<PointSettings, 1>(TitleIndex, {21, 20});

const SettingsRecordAccess<PointSettings>& Access = TableRecordAccess<PointSettings>;

using Frame = SettingsDialog<PointSettings>;

// The layout is told by comparing addresses; anything but SecondLayout gets the first layout's
// items.
const PointItems& ItemsOf(const PointSettingsBlock& block) {
    return block.layout == &SecondLayout ? SecondItems : FirstItems;
}

void SetLabel(int16_t dialogId, int16_t item, int32_t index) {
    QV_String text;
    // The general table is offset by LanguageIndex, so the labels follow the language in use.
    GetResString(text, GeneralTableBase + LanguageIndex, index);
    DGSetItemText(dialogId, item, GS::UniString(text.GetBuffer(), text.GetLength()));
}

// Every item into the working copy; the code and its description through the five-digit item, which cuts the
// description to its 20 characters.
void ReadAll(int16_t dialogId, PointSettingsBlock& block) {
    Frame::ReadValues(dialogId, block);
    const PointItems& items = ItemsOf(block);
    PointCodeRecord code;
    FiveDigitCodeItem(dialogId, items.code, items.description, FiveDigitRead, code);
    block.work.code = code.description;
    block.work.codeNumber = int32_t(code.code);
}

void Init(int16_t dialogId, PointSettingsBlock& block) {
    // Set before the layout init, so the frame's later steps see this dialog's id.
    block.head.dialogId = uint16_t(dialogId);
    InitSettingsLayout(dialogId, *block.layout, block.head.mode);
    const PointItems& items = ItemsOf(block);
    SetLabel(dialogId, items.zeroLabel, LabelProjectZero);
    SetLabel(dialogId, items.codeLabel, LabelCode);
    SetLabel(dialogId, items.commentLabel, LabelComment);
    Frame::ShowValues(dialogId, block);
    PointCodeRecord code;
    // Only the number is put in; FiveDigitShow fills both the code item and its description item
    // from it.
    code.code = uint32_t(block.work.codeNumber);
    FiveDigitCodeItem(dialogId, items.code, items.description, FiveDigitShow, code);
    FinishSettingsLayoutInit(dialogId, *block.layout, block.head);
}

void Change(int16_t dialogId, int16_t item, PointSettingsBlock& block) {
    if (item == ItemsOf(block).code) {
        PointCodeRecord code;
        // The filter works on the code item alone, so no description item is passed. Returning
        // skips Frame::Change for that item.
        FiveDigitCodeItem(dialogId, item, 0, FiveDigitFilter, code);
        return;
    }
    Frame::Change(dialogId, item, block);
}

constexpr ModalDialog<PointSettingsBlock>::Handlers Handlers = {
    Frame::Usable, Init,         Frame::ClickReading<ReadAll>, Change, Frame::CloseReading<ReadAll>,
    Frame::Track,  Frame::Update};

}  // namespace

// `changed` gets one flag per field of PointSettings. Both layouts share one handler set, with a
// callback bound to each layout.
DialogAnswer RunPointSettingsDialog(PointSettings& record, uint8_t (&changed)[PointSettings::FieldCount],
                                    SettingsMode mode) {
    PointSettingsBlock block;
    return Frame::RunInto(changed, block, record, FirstLayout, SecondLayout, Access, mode,
                          ModalDialog<PointSettingsBlock>::Callback<FirstLayout, Handlers>,
                          ModalDialog<PointSettingsBlock>::Callback<SecondLayout, Handlers>);
}
