#include "shell/MenuCommands.hpp"

#include "dialogs/tools/AboutDialog.hpp"
#include "elements/LayerHelpers.hpp"
#include "elements/Localizator.hpp"
#include "elements/ProjectOpenUpkeep.hpp"
#include "elements/WholeCommand.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/LanguageDialog.hpp"
#include "foundation/LibPart.hpp"
#include "settings/ObserverAttachment.hpp"
#include "settings/PrefsLP.hpp"
#include "settings/Settings.hpp"
#include "foundation/AddOnInfo.hpp"
#include "foundation/AddOnLibraryFolder.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "shell/AddOnLibraries.hpp"
#include "shell/ShellState.hpp"
#include "shell/ToolsPalette.hpp"

#include "DG.hpp"

uint8_t FirstMenuCommand = 1;

namespace {
// Menu items.
constexpr int16_t ItemPalette = 1;
constexpr int16_t ItemLanguage = 2;
constexpr int16_t ItemAbout = 3;

void ChooseLanguage();
}  // namespace

bool HasPrefsLibPart() {
    LoadLanguage(true);
    int32_t libIndex = -1;
    return FindLibPartOrAsk(QV_String("VY_PREFS"), libIndex, true, QV_String(), APILib_ObjectID);
}

Alert ApplyLanguage() {
    const int16_t previous = LanguageIndex;
    LoadLanguage(true);
    ShowAlert(alerts::ResultError(UpdateLocalizatorLanguage(previous)));
    LoadAddOnLibraries(true);
    // Without its part the GIS import has no subtype parameters; a count the host refused would pass for that.
    const GSErrCode counted = CountGISSubtypeParams();
    return counted == NoError || counted == APIERR_BADNAME ? Alert() : alerts::GISSubtypesUncounted();
}

namespace {
// The menu's texts in the new language: one the host would not set, or whose words the resources would not give,
// is told, as the palette's own toggle tells it.
void ChooseLanguage() {
    const int16_t previous = LanguageIndex;
    if (!ShowLanguageDialog(QV_String(VersionBanner))) return;
    LoadLanguage(true);
    ToolsPalette().TakeMenuTextRefusal();
    ToolsPalette().UpdateMenuTexts();
    ToolsPalette().TellMenuTextRefusal();
    ShowAlert(alerts::ResultError(UpdateLocalizatorLanguage(previous)));
}
}  // namespace

void OpenToolsPalette() {
    CToolsPlt& palette = ToolsPalette();
    palette.TakeMenuTextRefusal();
    if (!palette.IsClosed()) {
        palette.Toggle();
        palette.TellMenuTextRefusal();
        return;
    }
    // The window first: one the host would not build leaves no palette, and the project as it was (the opening's
    // layer, observers and upkeep wait for the next try); without a word the menu command would seem to do nothing.
    palette.Create();
    if (palette.IsClosed()) {
        ShowAlert(alerts::PaletteNotOpened());
        palette.TellMenuTextRefusal();
        return;
    }
    // An open palette needs the module resident; a palette that could not open leaves the host's switch as it was.
    ACAPI_KeepInMemory(true);
    CreateOperatorsLayer(VY_Operators);
    const int32_t observed = AttachObserversToAddOnElements();
    const int32_t upkeep = ProjectOpenUpkeep::RunOpeningUpkeep();
    const bool operatorLayer = EnsureOperatorLayer() > 0;
    PaletteSuspended = 0;
    const bool librariesLoaded = LoadAddOnLibraries(true);
    bool prefsRefused = false;
    PrefsLP::LoadAtStart(&GlobalSettings, &prefsRefused);
    // The tools then start from their built-in defaults, or miss the add-on's parts: a read the host refused.
    if (!librariesLoaded) ShowAlert(alerts::LibrariesNotLoaded());
    if (prefsRefused) ShowAlert(alerts::PrefsUnread());
    // The palette still opens (its next click tries the layer again), but the earthworks' cut and fill objects
    // have no layer until then: the user learns it now rather than from a misplaced object.
    if (!operatorLayer) ShowAlert(alerts::LayerWarning());
    // Elements that could not be looked at may not follow their edits, and an upkeep that could not finish has taken
    // its change back; the palette opens all the same.
    ShowAlert(alerts::ResultWarning(observed));
    ShowAlert(alerts::ResultWarning(upkeep));
    palette.TellMenuTextRefusal();
}

void MenuCommandHandler(const API_MenuParams* menuParams, int16_t ownMenuResID) {
    DGResetDialogRectangles();
    if (!HasPrefsLibPart()) return;
    if (menuParams == nullptr || menuParams->menuItemRef.menuResID != ownMenuResID) return;
    // The first command sets the module up; one that could not is not run, and the next command tries again.
    if (FirstMenuCommand != 0) {
        const Alert refusal = ApplyLanguage();
        if (refusal.Shows()) {
            ShowAlert(refusal);
            return;
        }
    }
    const int16_t item = menuParams->menuItemRef.itemIndex;
    // A command taken back (a palette that could not open) leaves the set-up to the next one as well.
    const bool kept = RunUserAction([item] {
        switch (item) {
            case ItemPalette: OpenToolsPalette(); break;
            case ItemLanguage:
                ACAPI_KeepInMemory(true);
                ChooseLanguage();
                break;
            case ItemAbout:
                ACAPI_KeepInMemory(true);
                OpenAboutDialog();
                break;
            default: break;
        }
    });
    if (kept) FirstMenuCommand = 0;
}
