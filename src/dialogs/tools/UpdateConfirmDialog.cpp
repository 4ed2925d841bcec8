/*
 * Shows the update confirmation as a modal yes-or-no question with a check box, run through
 * ModalDialog with the handlers here. The box's state is written to the data on close, and the
 * call answers true only for Yes.
 */
#include "dialogs/tools/UpdateConfirmDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"

#include "DG.hpp"

namespace {
enum : int16_t { ItemYes = 1, ItemNo = 2, ItemQuestion = 3, ItemDontShow = 5 };

// The box always starts unchecked. The dialog is sized from the layout file after the texts are
// set, and focus goes to Yes.
void InitDialog(int16_t dialogId, UpdateConfirmDialogData& /*data*/) {
    DGSetItemText(dialogId, ItemYes, Text(GeneralTableBase, 98));
    DGSetItemText(dialogId, ItemNo, Text(GeneralTableBase, 99));
    DGSetItemText(dialogId, ItemQuestion, Text(ImportTableBase, 35));
    DGSetItemText(dialogId, ItemDontShow, Text(ImportTableBase, 36));
    DGSetItemValLong(dialogId, ItemDontShow, 0);
    SizeFromLayoutFile(dialogId, UpdateConfirmDialogId);
    DGSetFocus(dialogId, ItemYes);
}

// Only Yes and No end the dialog, each returning its own id.
int16_t ClickDialog(int16_t /*dialogId*/, int16_t item, UpdateConfirmDialogData& /*data*/) {
    return item == ItemYes || item == ItemNo ? item : 0;
}

// Both answers keep the box: "No" with the box checked also turns the question off.
void CloseDialog(int16_t dialogId, int16_t /*item*/, UpdateConfirmDialogData& data) {
    data.dontShowAgain = DGGetItemValLong(dialogId, ItemDontShow) != 0 ? 1 : 0;
}

using Notice = ModalDialog<UpdateConfirmDialogData>;
const Notice::Handlers NoticeHandlers = {nullptr, InitDialog, ClickDialog, nullptr, CloseDialog, nullptr, nullptr};
}  // namespace

// Clears the flag before running, so afterwards it holds only what this run's close reads.
bool OpenUpdateConfirmDialog(UpdateConfirmDialogData& data) {
    data.dialogId = uint16_t(UpdateConfirmDialogId);
    data.dontShowAgain = 0;
    return Notice::Run(UpdateConfirmDialogId, UpdateConfirmDialogCallback, data) == ItemYes;
}

// Dispatches every message for the dialog id to the handlers here; Run gets it as the dialog's
// callback.
int16_t UpdateConfirmDialogCallback(int16_t message, int16_t dialogId, int16_t item, intptr_t userData,
                                    intptr_t /*messageData*/) {
    return Notice::Dispatch(UpdateConfirmDialogId, NoticeHandlers, message, dialogId, item, userData);
}
