/*
 * Runs the two layouts of the point export options dialog through one handler set, picking each
 * layout's item ids by dialog id. Init fills the texts, selects the two radio pairs from the
 * export record and shows only the file name of its destination. A layout button stores the
 * radios, saves the position and sets the switch flag. OK stores them, and Cancel clears the
 * switch so no layout follows.
 */
#include "dialogs/settings/PointExportSettingsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/DialogLayouts.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"

#include "DG.hpp"

namespace {

struct ExportItems {
    int16_t dialogId;
    int16_t destinationLabel;
    int16_t fileName;
    int16_t orderLabel;
    int16_t xFirst;
    int16_t yFirst;
    int16_t infoLabel;
    int16_t meshOnly;
    int16_t withModifications;
    int16_t layoutButton;
};

// Item ids for the two layouts, in the field order of ExportItems; the twin layout also has a
// picture item and a frame picture item.
const ExportItems First = {PointExportSettingsDialogId, 3, 5, 6, 8, 9, 10, 12, 13, 14};
const ExportItems Twin = {PointExportSettingsTwinDialogId, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr int16_t TwinPicture = 5;
constexpr int16_t TwinFramePicture = 3;

// Any dialog id other than the twin's gets the first layout's items.
const ExportItems& ItemsOf(int16_t dialogId) { return dialogId == Twin.dialogId ? Twin : First; }

bool HasRecord(const PointExportSettingsBlock& block) { return block.record != nullptr; }

void Init(int16_t dialogId, PointExportSettingsBlock& block) {
    const ExportItems& it = ItemsOf(dialogId);
    const TextExportRec& r = *block.record;
    DGSetDialogTitle(dialogId, Text(32550, 15));
    DGSetItemText(dialogId, 1, Text(CommonTableBase, 64));
    DGSetItemText(dialogId, 2, Text(CommonTableBase, 5));
    DGSetItemText(dialogId, it.destinationLabel, Text(GeneralTableBase, 85));
    DGSetItemText(dialogId, it.orderLabel, Text(GeneralTableBase, 86));
    DGSetItemText(dialogId, it.infoLabel, Text(GeneralTableBase, 87));
    DGSetItemText(dialogId, it.meshOnly, Text(GeneralTableBase, 89));
    DGSetItemText(dialogId, it.withModifications, Text(GeneralTableBase, 88));
    if (&it == &Twin) SetLanguageImage(dialogId, TwinPicture);
    DGSelectRadio(dialogId, r.xFirst ? it.xFirst : it.yFirst);
    DGSelectRadio(dialogId, r.withModifications ? it.withModifications : it.meshOnly);
    DGSetItemText(dialogId, it.fileName, Uni(ExportFileName(r.destination)));
    SizeFromLayoutFile(dialogId, it.dialogId);
    // A saved position of (0, 0) counts as none, and the layout keeps its own placement.
    if (block.head.savedX != 0 || block.head.savedY != 0)
        DGSetDialogClientPosition(dialogId, block.head.savedX, block.head.savedY);
}

void Store(int16_t dialogId, TextExportRec& r) {
    const ExportItems& it = ItemsOf(dialogId);
    r.xFirst = DGGetItemValLong(dialogId, it.xFirst) != 0 ? 1 : 0;
    // The modifications flag is 1 unless the mesh-only radio is the one selected.
    r.withModifications = DGGetItemValLong(dialogId, it.meshOnly) != 0 ? 0 : 1;
}

int16_t Click(int16_t dialogId, int16_t item, PointExportSettingsBlock& block) {
    if (item == 1) return 1;
    if (item == 2) {
        // Clearing the switch tells the loop that the user left rather than changed layout.
        block.head.layoutSwitch = 0;
        return 2;
    }
    if (item == ItemsOf(dialogId).layoutButton) {
        // The radios go into the record before the switch, so the other layout's Init shows the
        // edits.
        Store(dialogId, *block.record);
        SaveDialogPosition(dialogId, block.head);
        block.head.layoutSwitch = 1;
        return 2;
    }
    return 0;
}

void Close(int16_t dialogId, int16_t item, PointExportSettingsBlock& block) {
    if (item == 1) Store(dialogId, *block.record);
}

void Update(int16_t dialogId, int16_t item, PointExportSettingsBlock&, DGMessageData update) {
    if (dialogId == Twin.dialogId && item == TwinFramePicture) DrawSettingsPicture(update);
}

using ExportDialog = ModalDialog<PointExportSettingsBlock>;
// No Change or Track handler: the radios are read only when the layout closes.
const ExportDialog::Handlers Handlers = {HasRecord, Init, Click, nullptr, Close, nullptr, Update};

}  // namespace

// Returns the text after the last backslash, so "C:\pts\a.txt" gives "a.txt". A path with no
// backslash comes back whole.
QV_String ExportFileName(const QV_String& path) {
    const int32_t slash = path.ReverseFindChar('\\');
    if (slash < 0) return path;
    QV_String name;
    path.Mid(name, uint32_t(slash + 1));
    return name;
}

bool RunPointExportSettings(TextExportRec& record) {
    PointExportSettingsBlock block;
    // The lambda binds the record and clears the switch flag for RunModalLayouts.
    return RunModalLayouts<PointExportSettingsDialogId, PointExportSettingsTwinDialogId, Handlers>(block, [&] {
        block.record = &record;
        block.head.layoutSwitch = 0;
    });
}
