/*
 * A modeless palette window that the host also registers, so the host can close, hide, show,
 * disable and enable it. Open builds the window through DGModelessInit and passes the object
 * itself as user data. DialogCallback then records the object as the current palette, stores the
 * dialog id and registers the window with the host. It passes the other dialog messages on to
 * virtual hooks. The host's palette messages arrive through PaletteControlCallback, which acts on
 * the current palette only. Closing, by either path, resets the fields and clears the current
 * palette.
 */
#include "foundation/QV_ToolsPlt.hpp"

#include "foundation/ACAPI.hpp"

namespace {
// The palette whose window exists. DG_MSG_INIT sets it, and both close paths clear it. Because
// there is a single slot, a second palette that opens takes over the host's messages from the
// first.
QV_ToolsPlt* currentPalette = nullptr;
constexpr int16_t ClickIgnored = -1;  // item 65535 as the dialog manager's signed item
}  // namespace

QV_ToolsPlt::QV_ToolsPlt() { ResetFields(); }

// Puts the object back in its closed state: closed set, no dialog id, and all three handle flags
// on. registrationRefused and currentPalette are left as they are.
void QV_ToolsPlt::ResetFields() {
    closed = 1;
    dialogId = 0;
    resourceId = 0;
    width = 0;
    height = 0;
    controlFlags = 0;
    handleClose = handleHide = handleDisable = 1;
    flag4 = flag5 = flag6 = flag7 = 1;
}

QV_ToolsPlt* QV_ToolsPlt::Current() { return currentPalette; }

bool QV_ToolsPlt::IsVisible() const { return dialogId != 0 && DGIsModelessDialogVisible(dialogId); }

void QV_ToolsPlt::SetClientSize(int16_t dialId) {
    if (dialId != 0) DGSetDialogClientSize(dialId, width, height, 0, true);
}

void QV_ToolsPlt::Hide() {
    if (dialogId != 0) DGHideModelessDialog(dialogId);
}

void QV_ToolsPlt::Show() {
    if (dialogId != 0) DGShowModelessDialog(dialogId);
}

void QV_ToolsPlt::ResetState() { ResetFields(); }

void QV_ToolsPlt::PreMessage(int16_t, int16_t, int16_t, DGMessageData) {}

void QV_ToolsPlt::Activate() { DGSetFocus(dialogId, DG_DIALOG_WINDOW); }

// Either branch is followed by UpdateMenu, so a subclass's menu follows the new visibility.
void QV_ToolsPlt::ToggleVisibility() {
    if (dialogId == 0) return;
    if (DGIsModelessDialogVisible(dialogId))
        Hide();
    else
        Show();
    UpdateMenu();
}

// Showing always refreshes the menu. Hiding refreshes it only when the palette was visible, so
// hiding an already hidden palette leaves the menu alone.
void QV_ToolsPlt::SetHidden(bool hide) {
    if (dialogId == 0) return;
    if (!hide) {
        Show();
        UpdateMenu();
        return;
    }
    const bool wasVisible = DGIsModelessDialogVisible(dialogId);
    Hide();
    if (wasVisible) UpdateMenu();
}

void QV_ToolsPlt::EnableItems(bool enable) {
    if (dialogId != 0) DGSetItemEnable(dialogId, DG_ALL_ITEMS, enable);
}

int16_t QV_ToolsPlt::Open() {
    const GSResModule own = ACAPI_GetOwnResModule();
    // Cleared before DGModelessInit because Open reads it as soon as that call returns. It
    // therefore relies on DG_MSG_INIT having set it during the call.
    registrationRefused = false;
    const int16_t id = DGModelessInit(own, resourceId, own, DialogCallback, reinterpret_cast<DGUserData>(this));
    // Stored again after DG_MSG_INIT stored it, so that Close below has the id to close.
    dialogId = id;
    // A window the host would not register would not hear the host's palette messages: it is closed again.
    if (id != 0 && registrationRefused) {
        Close();
        return 0;
    }
    // Only a window that exists makes the palette open: a failed build leaves it closed, so that the next
    // open builds again instead of toggling nothing.
    if (id == 0) return id;
    closed = 0;
    UpdateMenu();
    OnOpened();
    ACAPI_Automate(APIDo_RebuildID);
    return id;
}

void QV_ToolsPlt::Close() {
    if (dialogId != 0) DGModelessClose(dialogId);
    ResetState();
    currentPalette = nullptr;
}

int16_t QV_ToolsPlt::DialogCallback(int16_t message, int16_t dialId, int16_t item, DGUserData userData,
                                    DGMessageData data) {
    // userData is the pointer Open handed to DGModelessInit.
    QV_ToolsPlt* self = reinterpret_cast<QV_ToolsPlt*>(userData);
    if (self == nullptr) return 0;
    // PreMessage sees every message before the switch, including kinds the switch ignores.
    self->PreMessage(message, dialId, item, data);
    switch (message) {
        case 0: self->OnMessage0(); return 0;
        case DG_MSG_INIT:
            currentPalette = self;
            self->dialogId = dialId;
            self->registrationRefused =
                ACAPI_RegisterModelessWindow(dialId, PaletteControlCallback,
                                             static_cast<int32_t>(self->controlFlags)) != NoError;
            self->SetClientSize(dialId);
            self->Activate();
            return 0;
        case DG_MSG_CLOSE:
            // Falls back to the callback's dialId when the stored id was already cleared.
            ACAPI_UnregisterModelessWindow(self->dialogId != 0 ? self->dialogId : dialId);
            self->ResetState();
            // The window is still up while it hears its close: the menu, brought up to date after the state is
            // reset, offers to show the palette again instead of hiding one that is gone.
            self->UpdateMenu();
            self->OnClosed();
            currentPalette = nullptr;
            return 0;
        case DG_MSG_CLICK:
            // The ignored item goes back unchanged and never reaches OnClick.
            if (item == ClickIgnored) return ClickIgnored;
            // OnClick's 32-bit result is cut to its low 16 bits; for example, 0x00010002 becomes
            // 2.
            return static_cast<int16_t>(self->OnClick(item, data) & 0xFFFF);
        case DG_MSG_CHANGE: self->OnChange(item, data); return 0;
        case 15: self->OnMessage15(data); return 0;
        case DG_MSG_UPDATE: self->OnUpdateUserItem(item, data); return 0;
        default: return 0;
    }
}

GSErrCode QV_ToolsPlt::PaletteControlCallback(int32_t referenceId, int32_t message, intptr_t) {
    QV_ToolsPlt* self = currentPalette;
    // With no palette open, or a message meant for another window, the callback answers NoError
    // and does nothing.
    if (self == nullptr || referenceId != self->dialogId) return NoError;
    switch (message) {
        case APIPaletteMessage_Close:
            if (self->handleClose) self->Close();
            break;
        case APIPaletteMessage_Hide:
            if (self->handleHide) self->SetHidden(true);
            break;
        case APIPaletteMessage_Show:
            // Show is guarded by handleHide, the same flag that guards Hide.
            if (self->handleHide) self->SetHidden(false);
            break;
        case APIPaletteMessage_Disable:
            if (self->handleDisable) self->EnableItems(false);
            break;
        case APIPaletteMessage_Enable:
            if (self->handleDisable) self->EnableItems(true);
            break;
        default: break;
    }
    // Runs after every message that reaches the current palette, including kinds the switch does
    // not handle.
    self->OnHostMessageHandled();
    return NoError;
}
