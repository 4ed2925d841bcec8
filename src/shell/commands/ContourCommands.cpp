/*
 * Runs the contour-line and slope-range tool commands and regenerates the contour lines of one
 * terrain. Each tool command starts the tool, resets the edited count and reads the project's
 * terrains or objects and the selection. From what it finds it picks one branch, and an error code
 * comes back that the Run wrappers turn into an alert. GroupSuspension turns group suspension on
 * for the length of a command, but only when it was off.
 */
#include "shell/commands/ContourCommands.hpp"

#include "dialogs/tools/CurveSegmentationDialog.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/HostSwitchHold.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "geometry/project/CurveDivision.hpp"
#include "settings/Settings.hpp"
#include "shell/commands/ToolCommand.hpp"
#include "terrain/ContourLineCls.hpp"
#include "terrain/SlopeRangeCls.hpp"

#include <optional>

namespace {
// Groups are suspended for the command when they are not already, and turned back on afterwards.
class GroupSuspension {
public:
    GroupSuspension() {
        // Starts as true so that a failed query counts as already suspended, and nothing is
        // toggled.
        bool suspended = true;
        // The same toggle call runs twice: here to suspend, and in the lambda the hold keeps, to
        // turn groups back on. The lambda runs only when the first toggle succeeded.
        if (ACAPI_Environment(APIEnv_IsSuspendGroupOnID, &suspended) == NoError && !suspended &&
            ACAPI_Database(APIDb_ToolSuspendGroupID) == NoError)
            hold_.emplace(HostSwitch::GroupsSuspended,
                          [] { return ACAPI_Database(APIDb_ToolSuspendGroupID) == NoError; });
    }

private:
    // Empty when groups were left as they were, so there is nothing to restore.
    std::optional<HostSwitchHold> hold_;
};

int32_t ContourLineTool(Settings& settings, TerrainDialogs& dialogs) {
    ContourLineCls cls;
    BeginToolCommand(settings);
    SetEditedCount(settings, 0);
    if (!RequireFloorPlan()) return ErrDatabase;
    QV_List<API_Element> terrains;
    if (!ProjectTerrains(terrains)) return ErrTerrainsUnread;
    // Declared after the early returns, so groups are suspended only for a command that passed the
    // floor-plan and terrain checks.
    GroupSuspension groups;
    // Any add-on terrain of the project, selected or not, is the one the object belongs to.
    if (terrains.GetCount() > 0) {
        ACAPI_Element_DeselectAll();
        // Only the first terrain is used, and the selection is cleared before that object is
        // created.
        return cls.CreateFromTerrain(settings, dialogs, terrains[0]);
    }
    QV_List<API_Element> points;
    QV_List<API_Element> constraints;
    QV_List<PlanSegment> segments;
    QV_List<API_Elem_Head> sources;
    // A failed gathering is reported at the end; the command goes on with what was gathered.
    int32_t selectionCheck = 0;
    // The `||` short-circuits, so a failed point pick skips the constraint and spline gathering,
    // and those lists stay empty.
    if (!PickElements(ElemKind_Point, API_HotspotID, false, Leave3D::Yes, points, true) ||
        !PickElements(ElemKind_Constraint, API_LineID, false, Leave3D::Yes, constraints, true) ||
        SegmentSelectedSplines(AskCurveSegmentation, 1, 1, segments, sources) == CurveDivision_Failed)
        selectionCheck = ErrSelectionUnread;
    int32_t result = 0;
    const bool withPoints = points.GetCount() > 0;
    const bool withConstraints = constraints.GetCount() > 0;
    // For example, 3 points, 2 constraints and some spline segments set the edited count to 5 and
    // set altitudes. Segments alone digitize a contour. Any other mix opens the settings.
    if (segments.GetCount() > 0 && withPoints && withConstraints) {
        SetEditedCount(settings, points.GetCount() + constraints.GetCount());
        result = cls.SetAltitudeOfSelection(settings, dialogs, points, constraints);
    } else if (segments.GetCount() > 0 && !withPoints && !withConstraints) {
        result = cls.DigitizeContour(settings, dialogs, segments, sources);
    } else {
        result = cls.EditSettings(settings, dialogs);
    }
    // A nonzero result from the tool takes precedence over the selection error.
    return result != 0 ? result : selectionCheck;
}

int32_t SlopeRange(Settings& settings, TerrainDialogs& dialogs) {
    SlopeRangeCls cls;
    BeginToolCommand(settings);
    SetEditedCount(settings, 0);
    // The slope-range settings are reset and given the font default before either branch runs.
    cls.settings.Reset();
    cls.settings.SetDefaults(settings.slopeRange.font);
    QV_List<API_Element> objects;
    // Every slope-range object of the project is edited, selected or not.
    if (!CollectAddOnObjects(ElemKind_SlopeRange, API_ObjectID, Leave3D::Yes, objects)) return ErrObjectsUnread;
    if (objects.GetCount() > 0) {
        SetEditedCount(settings, objects.GetCount());
        return cls.Modify(settings, dialogs, objects);
    }
    QV_List<API_Element> terrains;
    if (!ProjectTerrains(terrains)) return ErrTerrainsUnread;
    // With no existing object, creating needs at least one project terrain. With none, only the
    // settings are edited.
    return terrains.GetCount() > 0 ? cls.Create(settings, dialogs, terrains) : cls.EditSettings(settings, dialogs);
}
}  // namespace

void RunContourLineTool(Settings& settings, TerrainDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(ContourLineTool(settings, dialogs)));
}

void RunSlopeRange(Settings& settings, TerrainDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(SlopeRange(settings, dialogs)));
}

int32_t RunContourLines(const Settings& settings, const API_Element& terrain, QV_List<CalculationVolume>* volumes) {
    ContourLineCls cls;
    // The code is reported here and also returned, so the caller can act on it.
    const int32_t result = cls.Regenerate(settings.contour, terrain, volumes);
    ReportToolResult(alerts::ResultError(result));
    return result;
}
