/*
 * Runs the add-on settings dialog in two layouts that show the same texts and buttons at different
 * item numbers, a Layout record per layout telling Handlers where they are. Each Handlers instance
 * gives ModalDialog its Init, Click, Close and Update through its own Callback. Click ends the
 * dialog with OK, or with Cancel plus a mark in the block: the operation asked, or the layout
 * switch with the dialog's position saved. RunAddonSettingsDialog loops through RunDialogLayouts,
 * opening the other layout while the switch flag is set, and returns the operation asked; the one
 * block carries position and answer across layouts.
 */
#include "dialogs/tools/AddonSettingsDialog.hpp"

#include "dialogs/settings/DialogTexts.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogKit.hpp"
#include "foundation/DialogLayouts.hpp"
#include "foundation/Language.hpp"
#include "foundation/LayoutSize.hpp"
#include "foundation/ModalDialog.hpp"

namespace {

constexpr int16_t FirstLayout = 32557;
constexpr int16_t SecondLayout = 32521;
constexpr int32_t TitleEntry = 15;     // "Settings"
constexpr int32_t HeadingEntry = 100;  // "Lodravix settings"
constexpr int32_t CaptureEntry = 101;
constexpr int32_t RestoreEntry = 102;
constexpr int32_t FirstLineEntry = 103;  // 103 to 106 explain Capture, 107 to 110 Restore

// Where each layout keeps its items.
struct Layout {
    int16_t resourceId;
    int16_t heading;
    int16_t firstLine;  // eight explanatory lines from here
    int16_t capture;
    int16_t restore;
    int16_t layoutButton;
};
// The explanatory lines follow firstLine, so the first layout uses items 5 to 12 and the second
// items 7 to 14, each with its capture button straight after.
constexpr Layout First = {FirstLayout, 3, 5, 13, 14, 15};
constexpr Layout Second = {SecondLayout, 6, 7, 15, 16, 17};

template <const Layout& L>
struct Handlers {
    static void Init(int16_t dialogId, AddonSettingsBlock& block) {
        block.head.dialogId = uint16_t(dialogId);
        DGSetDialogTitle(dialogId, Text(TitleTableBase, TitleEntry));
        DGSetItemText(dialogId, SettingsItemOK, Text(CommonTableBase, CommonOK));
        DGSetItemText(dialogId, SettingsItemCancel, Text(CommonTableBase, CommonCancel));
        DGSetItemText(dialogId, L.heading, Text(GeneralTableBase, HeadingEntry));
        for (int16_t i = 0; i < 8; ++i)
            DGSetItemText(dialogId, int16_t(L.firstLine + i), Text(GeneralTableBase, FirstLineEntry + i));
        DGSetItemText(dialogId, L.capture, Text(GeneralTableBase, CaptureEntry));
        DGSetItemText(dialogId, L.restore, Text(GeneralTableBase, RestoreEntry));
        // Only the second layout has a language picture at item 5, and only it draws the settings
        // picture in Update.
        if (L.resourceId == SecondLayout) SetLanguageImage(dialogId, 5);
        SizeFromLayoutFile(dialogId, L.resourceId);
        // A position of 0,0 counts as none saved, so the first opening keeps the layout file's
        // place, while after a switch the other layout opens where the last one was.
        if (block.head.savedX != 0 || block.head.savedY != 0)
            DGSetDialogClientPosition(dialogId, block.head.savedX, block.head.savedY);
        DGSetFocus(dialogId, DG_DIALOG_WINDOW);
    }

    static int16_t Click(int16_t dialogId, int16_t item, AddonSettingsBlock& block) {
        if (item == SettingsItemOK) return SettingsItemOK;
        // Cancel clears the switch flag so the owner's loop stops instead of opening the other
        // layout.
        if (item == SettingsItemCancel) {
            block.head.layoutSwitch = 0;
            return SettingsItemCancel;
        }
        // Capture and Restore close as Cancel does; only the block's ask tells the owner which
        // operation to run.
        if (item == L.capture || item == L.restore) {
            block.ask = item == L.capture ? PreferencesAsk::Capture : PreferencesAsk::Restore;
            block.head.layoutSwitch = 0;
            return SettingsItemCancel;
        }
        // The position is saved before closing so the other layout can be placed at the same spot.
        if (item == L.layoutButton) {
            SaveDialogPosition(dialogId, block.head);
            block.head.layoutSwitch = 1;
            return SettingsItemCancel;
        }
        return 0;
    }

    static void Close(int16_t, int16_t, AddonSettingsBlock& block) { block.head.dialogId = 0; }

    static void Update(int16_t, int16_t item, AddonSettingsBlock&, DGMessageData update) {
        if (L.resourceId == SecondLayout && item == SettingsItemPicture) DrawSettingsPicture(update);
    }

    // The slots follow the order Usable, Init, Click, Change, Close, Track, Update, so Usable,
    // Change and Track are left null.
    static constexpr typename ModalDialog<AddonSettingsBlock>::Handlers table = {nullptr, Init,    Click, nullptr,
                                                                                 Close,   nullptr, Update};

    static int16_t Callback(int16_t message, int16_t dialogId, int16_t item, DGUserData userData,
                            DGMessageData messageData) {
        return ModalDialog<AddonSettingsBlock>::Dispatch(L.resourceId, table, message, dialogId, item, userData,
                                                         messageData);
    }

    static bool Open(AddonSettingsBlock& block) {
        // OK's Click leaves the flag untouched, so it is cleared here; otherwise a switch made in
        // the previous layout would read as a switch again.
        block.head.layoutSwitch = 0;
        return ModalDialog<AddonSettingsBlock>::Run(L.resourceId, Callback, block) == SettingsItemOK;
    }
};

}  // namespace

bool OpenAddonSettingsDialog(AddonSettingsBlock& block) { return Handlers<First>::Open(block); }
bool OpenAddonSettingsDialogTwin(AddonSettingsBlock& block) { return Handlers<Second>::Open(block); }

PreferencesAsk RunAddonSettingsDialog() {
    AddonSettingsBlock block;
    // OK ends the run: opening the same layout again on OK would never let the user out.
    RunDialogLayouts([&](int32_t layout, bool) {
        const bool ok = layout == 0 ? OpenAddonSettingsDialog(block) : OpenAddonSettingsDialogTwin(block);
        return LayoutClosed(ConfirmedIf(ok), block.head.layoutSwitch != 0);
    });
    // None when closed by OK or Cancel, since only Capture and Restore set ask.
    return block.ask;
}
