/*
 * Asks in a modal dialog for the curve segmentation of a SOSI import: a segment count, plus a
 * small radius with its own segment count. The public function edits a copy through the
 * SegmentationData pointer, and ModalDialog dispatches the dialog's messages to the handlers here.
 * Close writes the items into the copy only on OK, and the copy replaces the caller's values only
 * when the dialog ends with OK.
 */
#include "dialogs/tools/SOSICurveSegmentationDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"
#include "sosi/SOSIOutput.hpp"

#include "DG.hpp"

namespace {

constexpr int16_t DialogId = 32744;

enum : int16_t {
    ItemOK = 1,
    ItemCancel = 2,
    ItemFrame = 3,
    ItemSegmentsText = 4,
    ItemSegments = 6,
    ItemSmallText = 8,
    ItemSmallRadius = 10,
    ItemSmallSegments = 12,
    ItemForAll = 13,
};

struct SegmentationData {
    SOSICurveSegmentation* values;
};

GS::UniString CommonText(int32_t index) { return Text(CommonTableBase, index); }

// Serves as the handler table's usability check; without a values pointer the handlers would have
// nothing to fill.
bool HasValues(const SegmentationData& data) { return data.values != nullptr; }

void Init(int16_t dialogId, SegmentationData& data) {
    SizeFromLayoutFile(dialogId, DialogId);
    DGSetDialogTitle(dialogId, CommonText(43));
    DGSetItemText(dialogId, ItemOK, CommonText(64));
    DGSetItemText(dialogId, ItemCancel, CommonText(5));
    DGSetItemText(dialogId, ItemFrame, CommonText(40));
    DGSetItemText(dialogId, ItemSegmentsText, CommonText(41));
    DGSetItemText(dialogId, ItemSmallText, CommonText(42));
    DGSetItemText(dialogId, ItemForAll, CommonText(44));
    // Every object of an import takes the same values.
    DGHideItem(dialogId, ItemForAll);
    DGSetItemValLong(dialogId, ItemSegments, data.values->segments);
    DGSetItemValLong(dialogId, ItemSmallSegments, data.values->smallSegments);
    DGSetItemValDouble(dialogId, ItemSmallRadius, data.values->smallRadius);
}

// OK and Cancel end the dialog with their own id; every other click returns 0 and keeps it open.
int16_t Click(int16_t /*dialogId*/, int16_t item, SegmentationData& /*data*/) {
    return item == ItemOK || item == ItemCancel ? item : 0;
}

// Only OK copies the items into the values; Cancel leaves them as Init showed them.
void Close(int16_t dialogId, int16_t item, SegmentationData& data) {
    if (item != ItemOK) return;
    data.values->segments = DGGetItemValLong(dialogId, ItemSegments);
    data.values->smallSegments = DGGetItemValLong(dialogId, ItemSmallSegments);
    data.values->smallRadius = DGGetItemValDouble(dialogId, ItemSmallRadius);
}

using Dialog = ModalDialog<SegmentationData>;
// In order: usability check, init, click, change, close, track and update; the unused ones are
// null.
const Dialog::Handlers Handlers = {HasValues, Init, Click, nullptr, Close, nullptr, nullptr};

int16_t Callback(int16_t message, int16_t dialogId, int16_t item, intptr_t userData, intptr_t /*messageData*/) {
    return Dialog::Dispatch(DialogId, Handlers, message, dialogId, item, userData);
}

}  // namespace

// Edits a copy so that a cancelled dialog leaves values unchanged; returns true only for OK.
bool AskSOSICurveSegmentation(SOSICurveSegmentation& values) {
    SOSICurveSegmentation edited = values;
    SegmentationData data = {&edited};
    if (Dialog::Run(DialogId, Callback, data) != ItemOK) return false;
    values = edited;
    return true;
}

// Without curved objects there is nothing to segment, so it answers true without asking. Otherwise
// it edits the values that SOSICurveSegmentationValues returns.
bool AskSOSICurveSegmentation(const SOSIFileCls& reader) {
    if (!HasCurvedSOSIObjects(reader.assembly.data)) return true;
    return AskSOSICurveSegmentation(SOSICurveSegmentationValues());
}
