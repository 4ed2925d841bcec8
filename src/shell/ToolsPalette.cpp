/*
 * Runs the module's tool palette: clicks, the host's window changes, menu texts and the drawing of
 * its picture buttons. Four flags (itemsEnabled, subPaletteButtonsEnabled, displayEnabled,
 * dataUpdateEnabled) are set by EnableItems and FollowWindow and read by ButtonImage, which
 * OnUpdateUserItem draws from. Most actions first close every sub-palette and then redraw the
 * buttons, so no button still shows pressed for a sub-palette that has gone. ToolsPalette hands
 * out the one instance, and RedrawPaletteButtons reaches it through a plain function pointer when
 * a sub-palette closes.
 */
#include "shell/ToolsPalette.hpp"

#include "elements/LayerHelpers.hpp"
#include "elements/WholeCommand.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Alert.hpp"
#include "foundation/AddOnInfo.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/Documentation.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/VersionBanner.hpp"
#include "shell/ModulePorts.hpp"
#include "shell/ShellState.hpp"
#include "shell/SubPaletteButtons.hpp"
#include "shell/SubPalettes.hpp"
#include "shell/commands/DataUpdate.hpp"
#include "terrain/ToolInput.hpp"

#include <cfloat>
#include <cstring>
#include <string>

namespace {
// Items 7 to ItemLast form the coordinate display and are enabled only while displayEnabled is
// set.
constexpr int16_t FirstDisplayItem = 7;
// The mouse modifier value that, on a click of About, switches on the Norwegian variant instead of
// showing About.
constexpr int16_t ModifiersNorwegian = 3;
// False when the text could not be read (the item keeps the text it has) or the host refused it.
bool SetMenuItemText(int16_t menu, int16_t item, const QV_String& text) {
    if (!IsResText(text)) return false;
    API_MenuItemText record = {};
    record.menuItemRef.menuResID = menu;
    record.menuItemRef.itemIndex = item;
    const std::string utf8 = text.ToStdString();
    std::strncpy(record.text, utf8.c_str(), sizeof record.text - 1);
    return ACAPI_Interface(APIIo_SetMenuItemTextID, &record) == NoError;
}

// Returns 0 when the host fails, and FollowWindow treats 0 as neither a section nor a worksheet.
int32_t FrontWindowType() {
    API_WindowInfo info = {};
    if (ACAPI_Database(APIDb_GetCurrentWindowID, &info) != NoError) return 0;
    return info.typeID;
}

// Kept apart from -1 so that only an unread window raises the alert; both values are below 0 and
// end the toggle.
constexpr int32_t WindowUnread = -2;

// The sub-palette of palette button 2 to 5 (Input, Earthmoving, Street furniture, Parameters) for the window in
// front and the host's variant; -1 for any other item; WindowUnread when the choice needs the window in front and the
// host would not tell it (another window's sub-palette would offer the wrong tools).
int32_t ChooseSubPalette(int16_t paletteItem) {
    // Only Input and Earthmoving depend on the window. For the other buttons the host is not asked
    // and the zeroed type is never used. Example: Input with a worksheet in front gives
    // SubWorksheet whatever the variant; otherwise the Norwegian variant is checked before the
    // Austrian one.
    API_WindowInfo info = {};
    if ((paletteItem == CToolsPlt::ItemInput || paletteItem == CToolsPlt::ItemEarthmoving) &&
        ACAPI_Database(APIDb_GetCurrentWindowID, &info) != NoError)
        return WindowUnread;
    const int32_t window = info.typeID;
    switch (paletteItem) {
        case CToolsPlt::ItemInput:
            if (window == APIWind_WorksheetID) return SubWorksheet;
            if (NorwegianVariant) return SubNorwegianInput;
            return AustrianVariant ? SubAustrianInput : SubInput;
        case CToolsPlt::ItemEarthmoving: return window == APIWind_SectionID ? SubSection : SubEarthmoving;
        case CToolsPlt::ItemStreetFurniture: return SubStreetFurniture;
        case CToolsPlt::ItemParameters: return SubParameters;
        default: return -1;
    }
}

// A free function because the sub-palette close hook is a plain function pointer.
void RedrawPaletteButtons() { ToolsPalette().RedrawButtons(); }
}  // namespace

// Maps items 2 to 5 onto slots 0 to 3, so item 4 checks subPaletteButtonsEnabled[2]. The anchor is
// set again before every toggle so that placement and the close hook use this palette's current
// dialog id. The final redraw shows the new pressed state.
void CToolsPlt::ToggleSubPaletteOfButton(int16_t item) {
    const int32_t button = item - ItemInput;
    if (button < 0 || button > 3 || !subPaletteButtonsEnabled[button] || !itemsEnabled) return;
    const int32_t index = ChooseSubPalette(item);
    if (index == WindowUnread) ShowAlert(alerts::FrontWindowUnknown());
    if (index < 0) return;
    SetSubPaletteAnchor(*this, dialogId, RedrawPaletteButtons);
    ToggleSubPalette(index);
    RedrawButtons();
}

CToolsPlt::CToolsPlt() = default;

void CToolsPlt::Hide() {
    if (dialogId != 0) DGHideModelessDialog(dialogId);
}

void CToolsPlt::Show() {
    if (dialogId != 0) DGShowModelessDialog(dialogId);
}

void CToolsPlt::Activate() {
    if (dialogId != 0) DGEnableMessage(dialogId, 0, 0, false);
    ResetToolInput(*this);
    QV_ToolsPlt::Activate();
}

void CToolsPlt::OnClosed() {
    CloseAllSubPalettes();
    PaletteSuspended = 1;
}

// The menu is updated after each change because its first item's text depends on whether the
// palette is visible. Sub-palettes are closed and the buttons redrawn before hiding, so none stays
// open beside a hidden palette.
void CToolsPlt::ToggleVisibility() {
    if (dialogId == 0) return;
    if (!DGIsModelessDialogVisible(dialogId)) {
        Show();
        UpdateMenu();
        return;
    }
    CloseAllSubPalettes();
    RedrawButtons();
    Hide();
    UpdateMenu();
}

// itemsEnabled is stored even without a dialog so ButtonImage reflects it. Example: with a section
// in front (displayEnabled 0), EnableItems(true) enables items 1 to 6 and leaves 7 to 14 disabled.
void CToolsPlt::EnableItems(bool enable) {
    itemsEnabled = enable ? 1 : 0;
    if (dialogId == 0) return;
    // A command's end gives the display back only where the window in front shows it.
    for (int16_t item = ItemAbout; item <= ItemLast; ++item)
        DGSetItemEnable(dialogId, item, enable && (item < FirstDisplayItem || displayEnabled != 0));
    RedrawButtons();
}

// Sub-palettes are anchored to this palette, so they are closed before it.
void CToolsPlt::Close() {
    CloseAllSubPalettes();
    QV_ToolsPlt::Close();
}

// Each language's menu gets its three texts in the current language. Item 1 takes entry 2 while
// the palette is visible and entry 1 otherwise.
void CToolsPlt::UpdateMenu() {
    const bool visible = IsVisible();
    bool set = true;
    for (int16_t menu = MenuResBase; menu < MenuResBase + LanguageCount; ++menu) {
        QV_String text;
        GetResString(text, MenuTextTableBase + LanguageIndex, visible ? 2 : 1);
        // The call comes before the && so every item is tried even after one has failed.
        set = SetMenuItemText(menu, 1, text) && set;
        GetResString(text, MenuTextTableBase + LanguageIndex, 3);
        set = SetMenuItemText(menu, 2, text) && set;
        GetResString(text, MenuTextTableBase + LanguageIndex, 4);
        set = SetMenuItemText(menu, 3, text) && set;
    }
    // Sticky: a refusal stays recorded until TakeMenuTextRefusal clears it.
    menuTextRefused = menuTextRefused || !set;
    if (dialogId == 0) return;
    for (int16_t item = ItemAbout; item <= ItemLast; ++item) DGSetItemHelpIndex(dialogId, item, LanguageIndex + 1);
    Activate();
    SetSubPaletteHelpIndexes();
}

// The menu's texts follow the palette: one the module could not set leaves the menu saying the opposite of what the
// palette does, which the user learns.
void CToolsPlt::TellMenuTextRefusal() {
    // Taking the flag clears it, so each refusal is told once.
    if (TakeMenuTextRefusal()) ShowAlert(alerts::MenuTextNotSet());
}

// The palette the host closed, hid or showed: no command of the module's runs to tell a menu text it could not set.
void CToolsPlt::OnHostMessageHandled() { TellMenuTextRefusal(); }

void CToolsPlt::OnOpened() {
    if (dialogId == 0) return;
    // When the host will not say which window is in front, the type is 0 and the palette follows
    // it as an ordinary window. OnWindowChanged instead keeps the state and alerts.
    FollowWindow(FrontWindowType());
}

void CToolsPlt::OnWindowChanged() {
    if (dialogId == 0) return;
    API_WindowInfo info = {};
    if (ACAPI_Database(APIDb_GetCurrentWindowID, &info) != NoError) {
        ShowAlert(alerts::FrontWindowUnknown());
        return;
    }
    FollowWindow(info.typeID);
}

// A section enables only Earthmoving and a worksheet only Input; any other window enables all four
// buttons. Data update is off only for a worksheet, and the display is off for both kinds.
void CToolsPlt::FollowWindow(int32_t window) {
    CloseAllSubPalettes();
    RedrawButtons();
    const bool section = window == APIWind_SectionID;
    const bool worksheet = window == APIWind_WorksheetID;
    for (int i = 0; i < 4; ++i) subPaletteButtonsEnabled[i] = (section || worksheet) ? 0 : 1;
    if (section) subPaletteButtonsEnabled[ItemEarthmoving - ItemInput] = 1;
    if (worksheet) subPaletteButtonsEnabled[ItemInput - ItemInput] = 1;
    dataUpdateEnabled = worksheet ? 0 : 1;
    displayEnabled = section || worksheet ? 0 : 1;
    for (int16_t item = FirstDisplayItem; item <= ItemLast; ++item)
        DGSetItemEnable(dialogId, item, displayEnabled != 0);
    const bool visible = DGIsModelessDialogVisible(dialogId);
    // In the Norwegian variant visibility is left as it is; otherwise a worksheet hides the
    // palette and any other window shows it again.
    if (worksheet) {
        if (visible && !NorwegianVariant) Hide();
    } else if (!visible && !NorwegianVariant) {
        Show();
    }
    RedrawButtons();
    DGRedrawItem(dialogId, DG_ALL_ITEMS);
}

void CToolsPlt::ShowAbout() {
    DGMousePosData mouse = {};
    // The modifiers are read before anything else, so they are the ones of the click on About.
    DGGetMousePosition(dialogId, &mouse);
    CloseAllSubPalettes();
    RedrawButtons();
    // The switch works only once, since nothing here clears NorwegianVariant again.
    if (mouse.modifiers == ModifiersNorwegian && !NorwegianVariant) {
        NorwegianVariant = 1;
        HostLanguageNOR = 1;
        return;
    }
    VersionInfo info;
    ParseVersionBanner(QV_String(VersionBanner), info);
    QV_String versionLabel, dateLabel;
    GetResString(versionLabel, CommonTableBase + LanguageIndex, 26);
    GetResString(dateLabel, CommonTableBase + LanguageIndex, 27);
    // The text reads as version label, version, two spaces, date label and date.
    QV_String text = versionLabel;
    text += " ";
    text += info.versionText;
    text += "  ";
    text += dateLabel;
    text += " ";
    text += info.dateText;
    ShowHelp(this, QV_String(ProductName), 2, 1, 0, info.versionText, info.dateText, QV_String(""), 32500, 32521, text);
}

int32_t CToolsPlt::OnClick(int16_t item, DGMessageData) {
    switch (item) {
        case ItemAbout: ShowAbout(); break;
        case ItemInput:
        case ItemEarthmoving:
        case ItemStreetFurniture:
        case ItemParameters: ToggleSubPaletteOfButton(item); break;
        case ItemDataUpdate:
            // A disabled Data update click still falls through to the tool input reset and the
            // layer check below.
            if (!dataUpdateEnabled) break;
            CloseAllSubPalettes();
            RedrawButtons();
            RunUserAction([] {
                // Ports() requires WireSubsystems to have run.
                UpdateSelectedObjects(GlobalSettings, Ports().earthworkDialogs, Ports().siteObjectDialogs,
                                      Ports().contourLineRefresh);
            });
            break;
        default: RedrawButtons(); break;
    }
    // Every click, handled or not, ends by resetting tool input and checking the operator layer.
    ResetToolInput(*this);
    EnsureOperatorLayer();
    return 0;
}

void CToolsPlt::OnChange(int16_t item, DGMessageData) {
    if (item != ItemShowCoordinates || dialogId == 0) return;
    // The check box acts as a push button.
    DGSetItemValLong(dialogId, ItemShowCoordinates, 0);
    ShowCoordinates(*this);
}

// Re-anchors with the current dialog id, then moves each visible sub-palette beside the palette
// again.
void CToolsPlt::OnMessage0() {
    SetSubPaletteAnchor(*this, dialogId, RedrawPaletteButtons);
    ReseatSubPalettes();
}

void CToolsPlt::RedrawButtons() const {
    if (dialogId == 0) return;
    for (int16_t item = ItemInput; item <= ItemDataUpdate; ++item) DGRedrawItem(dialogId, item);
}

// Data update shows its plain image only while both itemsEnabled and dataUpdateEnabled are set.
// Items 1 to 5 index the table at item - 1, and anything else gets "", which OnUpdateUserItem
// skips. Example: Earthmoving with a section in front and SubSection visible gives
// "Pal_Earth_Press.jpg".
const char* CToolsPlt::ButtonImage(int16_t item) const {
    struct Images {
        const char* plain;
        const char* pressed;
        const char* disabled;
    };
    static const Images images[] = {
        {"Pal_About.jpg", "Pal_About.jpg", "Pal_About.jpg"},
        {"Pal_Input.jpg", "Pal_Input_Press.jpg", "Pal_Input_Dis.jpg"},
        {"Pal_Earth.jpg", "Pal_Earth_Press.jpg", "Pal_Earth_Dis.jpg"},
        {"Pal_Urban.jpg", "Pal_Urban_Press.jpg", "Pal_Urban_Dis.jpg"},
        {"Pal_Settings.jpg", "Pal_Settings_Press.jpg", "Pal_Settings_Dis.jpg"},
    };
    if (item == ItemDataUpdate) return itemsEnabled && dataUpdateEnabled ? "Pal_Update.jpg" : "Pal_Update_Dis.jpg";
    if (item < ItemAbout || item > ItemParameters) return "";
    const Images& set = images[item - 1];
    if (item == ItemAbout) return set.plain;
    if (!itemsEnabled || !subPaletteButtonsEnabled[item - ItemInput]) return set.disabled;
    bool pressed = false;
    switch (item) {
        case ItemInput:
            pressed = IsSubPaletteVisible(SubInput) || IsSubPaletteVisible(SubNorwegianInput) ||
                IsSubPaletteVisible(SubAustrianInput) || IsSubPaletteVisible(SubWorksheet);
            break;
        case ItemEarthmoving: pressed = IsSubPaletteVisible(SubEarthmoving) || IsSubPaletteVisible(SubSection); break;
        case ItemStreetFurniture: pressed = IsSubPaletteVisible(SubStreetFurniture); break;
        // Only Parameters reaches this branch, since the range check leaves items 2 to 5.
        default: pressed = IsSubPaletteVisible(SubParameters); break;
    }
    return pressed ? set.pressed : set.plain;
}

void CToolsPlt::OnUpdateUserItem(int16_t item, DGMessageData data) {
    if (data == 0) return;
    const std::string image = ButtonImage(item);
    if (image.empty()) return;
    const DGUserUpdateData& update = *reinterpret_cast<const DGUserUpdateData*>(data);
    const DG::Rect rect{update.left, update.top, update.right, update.bottom};
    // DGUserUpdateData's draw rectangle is passed on as it stands.
    DGDrawPicture(update.drawContext, rect, GS::UniString(image.c_str()));
}

// The state is reset first, then the resource, size and flags are set before Open, and tool input
// is reset once the palette is open.
void CToolsPlt::Create() {
    ResetState();
    resourceId = ResourceId;
    width = Width;
    height = Height;
    controlFlags = RegistrationFlags;
    handleClose = 1;
    handleHide = 1;
    handleDisable = 0;
    Open();
    ResetToolInput(*this);
}

// A function-local static, built on the first call and shared by every caller.
CToolsPlt& ToolsPalette() {
    static CToolsPlt palette;
    return palette;
}
