#pragma once
// What every tool command shares: the start of a command, the floor-plan requirement, the picks most commands begin with and the one report at its end.
//
// A command has the form `void Run<Tool>(Settings&)`; it starts with BeginToolCommand, asks the element class
// for one operation and hands what came of it to ReportToolResult as a declared alert: the one that says what went
// wrong, or `alerts::ResultError(code)` for an operation's result code (0 shows nothing, and a cancelled settings
// dialog ends an operation with 0).
#include "foundation/Alert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/QV_List.hpp"
#include "settings/Settings.hpp"

#include "APIElements.hpp"

#include <cstdint>

// The first step of every command: both counts of `settings` (the selected-element count `firstCount` and the
// edited-entity count `editedCount`) back to 0, so that a dialog never sees the count of an earlier command.
void BeginToolCommand(Settings& settings);

// Before a command modifies selected objects: their number becomes the edited-entity count, which the
// settings dialogs read (one object edited or several).
void SetEditedCount(Settings& settings, int32_t count);

// The selected add-on objects of `kind`, picked for modifying. With `resultsOnly` the pick is reduced to the
// result objects first. When any remain, their number becomes the edited-entity count. The error code the command
// reports: a finding code when a query failed, or what stopped the pick of the result objects (SelectResultObjects).
int32_t PickToModify(Settings& settings, int32_t kind, bool resultsOnly, QV_List<API_Element>& picked);

// The selected add-on objects of `kind`, as they are (no edited count).
bool PickObjects(int32_t kind, QV_List<API_Element>& out);

// The project's add-on terrains, selected or not; the first is the one new objects go on.
bool ProjectTerrains(QV_List<API_Element>& out);

// The selected elements of `type` (fills, polylines) a new object is made from.
bool SelectedOfType(API_ElemTypeID type, QV_List<API_Element>& out);

// What a command that makes objects from a selection reads, in this order, each step only while the choice is still
// open: the objects of `kind` picked to modify (as PickToModify), the project's terrains, and the selected elements of
// `inputType` a new object is made from (none read for API_ZombieElemID).
struct ToolInput {
    QV_List<API_Element> picked;
    QV_List<API_Element> terrains;
    QV_List<API_Element> inputs;
};
// Begins the command (BeginToolCommand) and reads its input; the error code as PickToModify's, or the finding
// code of a later query that failed.
int32_t BeginToolInput(Settings& settings, int32_t kind, bool resultsOnly, API_ElemTypeID inputType, ToolInput& in);

// "Floor plan required": true when the floor plan is in front, switching to it (and redrawing) when another
// window is; false when it cannot be brought to front, and the command then reports ErrDatabase.
bool RequireFloorPlan();

// The end of every command: shows the alert `result` names; an alert without a message (Alert(), a result code of 0)
// shows nothing. It takes no bare code: a code passed on is named, `alerts::ResultError(code)`.
void ReportToolResult(const Alert& result);

// A command as a palette button runs it, on the shell's one settings object:
// `{"Pal_Poly", OnGlobalSettings<RunPolygon>}` in shell/SubPaletteButtons.cpp (where a command that asks the
// user through a port is handed that port too).
template <void (*Run)(Settings&)>
void OnGlobalSettings() {
    Run(GlobalSettings);
}
