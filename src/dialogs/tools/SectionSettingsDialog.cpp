/*
 * Runs the section settings dialog on the shared settings frame, one layout at a time, with a
 * single block carried between layouts. The frame shows and reads the record's table fields
 * through Access. This file adds the item labels, the millimetre unit text and the font popup,
 * whose value is read separately. Changed-field flags reach the caller's state only from a
 * confirmed layout.
 */
#include "dialogs/tools/SectionSettingsDialog.hpp"

#include "dialogs/settings/SettingsDialogFrame.hpp"
#include "dialogs/settings/TableFieldItems.hpp"
#include "dialogs/tools/DialogUtilities.hpp"
#include "foundation/Language.hpp"

#include <cstring>

namespace {
using Frame = SettingsDialog<SectionSettings>;

constexpr int16_t FontPopup = 27;
constexpr int16_t MillimetreLabel = 30;
constexpr int16_t TitleIndex = 21;

// Ids 1 and 10 are the record's doubles, 9 its font; the others its 16-bit fields.
const SettingsRecordAccess<SectionSettings>& Access = TableRecordAccess<SectionSettings>;

const SettingsLayout First = TableLayout<SectionSettings, 0>(TitleIndex, {48, 47});
const SettingsLayout Second = TableLayout<SectionSettings, 1>(TitleIndex, {47, 46});

// Labels both layouts share; each list adds its own first label, at item 5 or 6.
#define SECTION_LABELS                                                                                                 \
    {36, GeneralTableBase, 91}, {38, GeneralTableBase, 92}, {40, GeneralTableBase, 94}, {42, GeneralTableBase, 93}, {  \
        44, GeneralTableBase, 95                                                                                       \
    }
const SettingsLabel FirstLabels[] = {{5, GeneralTableBase, 90}, SECTION_LABELS};
const SettingsLabel SecondLabels[] = {{6, GeneralTableBase, 90}, SECTION_LABELS};

// The font popup is filled after ShowValues, and FinishSettingsLayoutInit runs last, once the
// items hold their values.
void Init(int16_t dialogId, Frame::Block& block) {
    InitLabelledLayout(dialogId, *block.layout, block.head, FirstLabels, SecondLabels);
    DGSetItemText(dialogId, MillimetreLabel, GS::UniString("mm"));
    Frame::ShowValues(dialogId, block);
    FillFontPopup(dialogId, FontPopup, block.work.font);
    FinishSettingsLayoutInit(dialogId, *block.layout, block.head);
}

// The frame's items, then the font as the text of the chosen entry.
void ReadAll(int16_t dialogId, Frame::Block& block) {
    Frame::ReadValues(dialogId, block);
    ReadFontPopup(dialogId, FontPopup, block.work.font);
}

// Click and Close both pass ReadAll to the frame's reading helpers, so the font is read along with
// the frame's items.
int16_t Click(int16_t dialogId, int16_t item, Frame::Block& block) {
    return Frame::ClickReading<ReadAll>(dialogId, item, block);
}

void Close(int16_t dialogId, int16_t item, Frame::Block& block) { Frame::CloseReading<ReadAll>(dialogId, item, block); }

constexpr ModalDialog<Frame::Block>::Handlers Handlers = {Frame::Usable, Init,         Click,        Frame::Change,
                                                          Close,         Frame::Track, Frame::Update};

constexpr DGDialCallBack Callback = Frame::CallbackWith<Handlers>;

// The mode is set before Open. The switch flag is reported only when a pointer is given, and
// changed is overwritten only on confirmation, so a cancelled layout leaves the caller's flags as
// they were.
DialogAnswer OpenLayout(Frame::Block& block, SectionSettings& record, const SettingsLayout& layout, bool carry,
                        uint8_t changed[SectionFieldCount], bool* switched, SettingsMode mode) {
    block.head.mode = mode;
    const DialogAnswer answer = Frame::Open(block, record, layout, Access, carry, Callback);
    if (switched != nullptr) *switched = block.head.layoutSwitch != 0;
    if (answer == DialogAnswer::Confirmed) std::memcpy(changed, block.changed, SectionFieldCount);
    return answer;
}
}  // namespace

// Clears the changed flags first. One block serves both layouts, so edits carry across a switch.
// Layout 0 opens First and any other layout opens Second, with switched passed as carry;
// Frame::Closed turns each answer into the result for RunDialogLayouts.
DialogAnswer RunSectionSettingsDialog(SectionDialogState& state, SettingsMode mode) {
    std::memset(state.changed, 0, sizeof state.changed);
    Frame::Block block;
    return RunDialogLayouts([&](int32_t layout, bool switched) {
        const DialogAnswer answer =
            OpenLayout(block, state.record, layout == 0 ? First : Second, switched, state.changed, nullptr, mode);
        return Frame::Closed(block, answer);
    });
}
