/*
 * The terrain input tools. Points and constraints share RunInputTool, which edits the selected
 * elements of their kind or, with none selected, clears the selection and places new ones.
 * Outlines take their own path, since an outline is accepted only while the project has no
 * terrain, and only from zero fills or one fill.
 */
#include "shell/commands/TerrainInputCommands.hpp"

#include "elements/AddOnObjects.hpp"
#include "elements/ElemDataRecord.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "shell/commands/ToolCommand.hpp"
#include "terrain/ConstraintInput.hpp"
#include "terrain/OutlineData.hpp"
#include "terrain/PointTool.hpp"

namespace {

// An input tool of elements of `kind` (host type `type`): the selected ones are edited (`edit`); with none selected,
// the selection is dropped and the tool places new ones (`place`).
template <typename Tool, typename Place, typename Edit>
void RunInputTool(Settings& settings, TerrainInputDialogs& dialogs, int32_t kind, API_ElemTypeID type, Place place,
                  Edit edit) {
    BeginToolCommand(settings);
    QV_List<API_Element> picked;
    // A failed read reports SelectionUnread and never constructs the tool.
    if (!PickElements(kind, type, false, Leave3D::Yes, picked, true))
        return ReportToolResult(alerts::SelectionUnread());
    Tool tool(settings, dialogs);
    if (picked.GetCount() == 0) {
        ACAPI_Element_DeselectAll();
        return ReportToolResult(alerts::ResultError(place(tool)));
    }
    // The edited count is set only on the edit path; the place path keeps the zero that
    // BeginToolCommand set.
    SetEditedCount(settings, picked.GetCount());
    ReportToolResult(alerts::ResultError(edit(tool, picked)));
}

}  // namespace

void RunPoint(Settings& settings, TerrainInputDialogs& dialogs) {
    RunInputTool<PointTool>(
        settings, dialogs, ElemKind_Point, API_HotspotID, [](PointTool& tool) { return tool.PlaceByClicks(); },
        [](PointTool& tool, QV_List<API_Element>& points) { return tool.PlaceFromHotspots(points); });
}

void RunConstraint(Settings& settings, TerrainInputDialogs& dialogs) {
    RunInputTool<ConstraintInput>(
        settings, dialogs, ElemKind_Constraint, API_LineID, [](ConstraintInput& input) { return input.Create(); },
        [](ConstraintInput& input, QV_List<API_Element>& constraints) { return input.Modify(constraints); });
}

void RunOutline(Settings& settings, TerrainInputDialogs& dialogs) {
    BeginToolCommand(settings);
    OutlineData data(settings, dialogs);
    if (!RequireFloorPlan()) return ReportToolResult(alerts::FloorPlanRefused());
    QV_List<API_Elem_Head> terrains;
    if (!CollectAddOnObjectHeads(ElemKind_Terrain, API_MeshID, Leave3D::Yes, terrains))
        return ReportToolResult(alerts::TerrainsUnread());
    if (terrains.GetCount() > 0) {
        ShowAlert(alerts::TerrainExists());
        return;
    }
    QV_List<API_Elem_Head> hatches;
    if (!CollectSelectionHeads(hatches, true, API_HatchID, false, Leave3D::Yes))
        return ReportToolResult(alerts::SelectionUnread());
    // Two or more selected fills are refused; with none, the outline is drawn by clicks.
    if (hatches.GetCount() >= 2) return ReportToolResult(alerts::TwoOutlinesError());
    if (hatches.GetCount() == 0) return ReportToolResult(alerts::ResultError(data.CommandByClicks()));
    ElemDescriptor record;
    // A fill that already carries outline data is an existing outline and is modified. Any other
    // fill is turned into a new outline through CommandFromHatch.
    if (ElemUserData_ReadFromElement(record, ElemKind_Outline, hatches[0], true)) {
        SetEditedCount(settings, 1);
        return ReportToolResult(alerts::ResultError(data.CommandModify(hatches[0])));
    }
    ReportToolResult(alerts::ResultError(data.CommandFromHatch(hatches[0])));
}
