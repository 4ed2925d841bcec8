/*
 * Links the terrain input's dialog port to the settings dialogs, the shared point input palette
 * and the tool palette's coordinate display. Most methods only forward. The outline settings
 * method copies values into a dialog record and back, and copies them back only on confirmation.
 * The four point palette methods all work on the one global PointInputPaletteGlobalState, so a
 * value stored or a close always applies to the palette last initialised.
 */
#include "shell/TerrainInputDialogBoxes.hpp"

#include "dialogs/settings/ConstraintSettingsDialog.hpp"
#include "dialogs/settings/OutlineSettingsDialog.hpp"
#include "dialogs/settings/PointSettingsDialog.hpp"
#include "dialogs/tools/DialogUtilities.hpp"
#include "dialogs/tools/PointInputPalette.hpp"
#include "foundation/Language.hpp"
#include "shell/CoordinateDisplay.hpp"
#include "shell/ToolsPalette.hpp"
#include "terrain/ToolInput.hpp"

DialogAnswer TerrainInputDialogBoxes::OpenPointSettings(PointSettings& record,
                                                        uint8_t (&changed)[PointSettings::FieldCount],
                                                        SettingsMode mode) {
    return RunPointSettingsDialog(record, changed, mode);
}

DialogAnswer TerrainInputDialogBoxes::OpenConstraintSettings(ConstraintSettings& record,
                                                             ConstraintSettings::Changed& changed, SettingsMode mode) {
    return RunConstraintSettingsDialog(record, changed, mode);
}

// On cancel, neither record nor search is touched. On confirm, settings, corridor width, search
// angle and search type are copied back, while typeSelectable and corridorLocked only shape the
// dialog and are never written back.
DialogAnswer TerrainInputDialogBoxes::OpenOutlineSettings(OutlineSettings& record, OutlineSettings::Changed& changed,
                                                          OutlineSearchValues& search, SettingsMode mode) {
    OutlineDialogRecord dialog;
    dialog.settings = record;
    dialog.corridorWidth = search.corridorWidth;
    dialog.searchAngle = search.searchAngle;
    dialog.searchType = search.searchType;
    dialog.typeSelectable = search.typeSelectable;
    dialog.corridorLocked = search.corridorLocked;
    if (RunOutlineSettingsDialog(dialog, changed, mode) == DialogAnswer::Cancelled) return DialogAnswer::Cancelled;
    record = dialog.settings;
    search.corridorWidth = dialog.corridorWidth;
    search.searchAngle = dialog.searchAngle;
    search.searchType = dialog.searchType;
    return DialogAnswer::Confirmed;
}

// The question and its two button texts are entries 29, 30 and 31 of the import table for the
// current language.
bool TerrainInputDialogBoxes::KeepExistingOutline() {
    QV_String text, keep, substitute;
    GetResString(text, ImportTableBase + LanguageIndex, 29);
    GetResString(keep, ImportTableBase + LanguageIndex, 30);
    GetResString(substitute, ImportTableBase + LanguageIndex, 31);
    // Not asked: the outline the user has stays.
    const int16_t answer =
        AskQuestion(AlertKind::Question, text, QV_String(), QV_String(), keep, substitute, QV_String());
    // Only answer 2 yields false, so any other result keeps the outline.
    return answer != 2;
}

// Initialises before opening so the palette shows the given values. The result is false when the
// palette could not open, which leaves its dialog id at 0.
bool TerrainInputDialogBoxes::OpenPointPalette(const PointSettings& shown) {
    InitPointInputPalette(PointInputPaletteGlobalState, shown);
    OpenPointInputPalette(PointInputPaletteGlobalState, 0);
    return PointInputPaletteGlobalState.dialogId != 0;
}

void TerrainInputDialogBoxes::StorePointPalette(PointSettings& into) {
    StorePointInputPaletteValues(PointInputPaletteGlobalState, into);
}

// Refreshes the values of the shared palette without opening it.
void TerrainInputDialogBoxes::InitPointPalette(const PointSettings& shown) {
    InitPointInputPalette(PointInputPaletteGlobalState, shown);
}

void TerrainInputDialogBoxes::ClosePointPalette() { ClosePointInputPalette(PointInputPaletteGlobalState); }

void TerrainInputDialogBoxes::PrepareCoordinateFields() { PrepareCoordinateDisplay(ToolsPalette()); }

// The scope operator picks the free function of the same name rather than this member.
API_RubberLineInputProc* TerrainInputDialogBoxes::CoordinateFeedback() { return ::CoordinateFeedback; }

// Without the scope operator this call would resolve to this member and recurse.
void TerrainInputDialogBoxes::ResetToolInput() { ::ResetToolInput(ToolsPalette()); }
