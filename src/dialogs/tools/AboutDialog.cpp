/*
 * Shows a modal box of fixed texts with the add-on's name, version and build date, closed by OK or
 * Cancel. The host sends each message to AboutDialogCallback, which passes it through
 * ModalDialog's Dispatch to a handler table: InitDialog fills and sizes the items, and ClickDialog
 * decides which clicks end the dialog.
 */
#include "dialogs/tools/AboutDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "foundation/AddOnInfo.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"

#include "DG.hpp"

namespace {
enum : int16_t { ItemOK = 1, ItemCancel = 2 };

void InitDialog(int16_t dialogId, AboutDialogData& /*data*/) {
    DGSetItemText(dialogId, ItemOK, Text(CommonTableBase, 64));
    DGSetItemText(dialogId, ItemCancel, Text(CommonTableBase, 5));
    DGSetItemText(dialogId, 3, Text(GeneralTableBase, 185));
    DGSetItemText(dialogId, 4, Text(GeneralTableBase, 225));
    DGSetItemText(dialogId, 5, Text(GeneralTableBase, 226));
    // Not localised: the release, as the host is told it.
    DGSetItemText(dialogId, 6, GS::UniString(AddOnName));
    DGSetItemText(dialogId, 7, GS::UniString(ProductVersion));
    DGSetItemText(dialogId, 8, GS::UniString(BuildDate));
    SizeFromLayoutFile(dialogId, AboutDialogId);
    DGSetFocus(dialogId, ItemOK);
}

// Only OK and Cancel end the dialog, their item number being what Run returns; 0 for any other
// item keeps it open.
int16_t ClickDialog(int16_t /*dialogId*/, int16_t item, AboutDialogData& /*data*/) {
    return item == ItemOK || item == ItemCancel ? item : 0;
}

using About = ModalDialog<AboutDialogData>;
// Only Init and Click are given; every other slot of the table is null.
const About::Handlers AboutHandlers = {nullptr, InitDialog, ClickDialog, nullptr, nullptr, nullptr, nullptr};
}  // namespace

void OpenAboutDialog(AboutDialogData& data) {
    // The data records the resource id, and Run's result is dropped because either button only
    // closes the box.
    data.dialogId = uint16_t(AboutDialogId);
    About::Run(AboutDialogId, AboutDialogCallback, data);
}

void OpenAboutDialog() {
    // A zeroed block, since the dialog reads nothing from it.
    AboutDialogData data = {};
    OpenAboutDialog(data);
}

int16_t AboutDialogCallback(int16_t message, int16_t dialogId, int16_t item, intptr_t userData,
                            intptr_t /*messageData*/) {
    return About::Dispatch(AboutDialogId, AboutHandlers, message, dialogId, item, userData);
}
