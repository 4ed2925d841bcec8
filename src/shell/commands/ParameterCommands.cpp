#include "shell/commands/ParameterCommands.hpp"

#include "elements/WholeCommand.hpp"
#include "dialogs/tools/AddonSettingsDialog.hpp"
#include "elements/AddOnObjects.hpp"
#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "settings/PrefsLP.hpp"
#include "shell/commands/ContourCommands.hpp"
#include "shell/commands/ToolCommand.hpp"
#include "siteobjects/Calculation.hpp"
#include "siteobjects/Camera.hpp"
#include "siteobjects/Gravity.hpp"

namespace {

int32_t Calculation(Settings& settings) {
    BeginToolCommand(settings);
    QV_List<API_Element> terrains;
    if (!ProjectTerrains(terrains)) return ErrTerrainsUnread;
    if (terrains.GetCount() != 1) {
        ShowAlert(alerts::NeedsTerrain());
        return 0;
    }
    CalculationCls cls;
    // The measuring and the contour-line object that shows its results are one undo step: when the object fails
    // (it tells why), nothing of the measuring stays either, not even an undo step that would undo nothing.
    // A command the host would not run changed nothing: told as the change refused.
    int32_t result = ErrModifying;
    // The user's stop in the progress window takes everything back and tells nothing.
    RunCommand(ExternalCommandUndoText(), [&] {
        result = cls.Run(terrains[0]);
        if (cls.cancelled) return CommandEnd::Cancelled;
        return result == 0 && RunContourLines(settings, terrains[0], &cls.volumes) == 0 ? CommandEnd::Done
                                                                                        : CommandEnd::Failed;
    });
    if (cls.cancelled) return 0;
    if (result == 0) ShowAlert(cls.UnmeasuredAlert());
    return result;
}

int32_t Gravity(Settings& settings) {
    BeginToolCommand(settings);
    QV_List<API_Element> objects;
    if (!CollectSelection(objects, true, API_ObjectID, false, Leave3D::Yes) ||
        !CollectSelection(objects, false, API_LampID, false, Leave3D::Yes))
        return ErrSelectionUnread;
    GravityCls cls;
    if (objects.GetCount() > 0) {
        SetEditedCount(settings, objects.GetCount());
        const int32_t result = cls.Run(objects);
        if (result == 0 && cls.leftOutside > 0) ShowAlert(alerts::LeftOffTerrains(uint64_t(cls.leftOutside)));
        return result;
    }
    QV_List<API_Element> terrains;
    if (!ProjectTerrains(terrains)) return ErrTerrainsUnread;
    return cls.Build(terrains.GetCount() > 0 ? &terrains[0] : nullptr);
}

int32_t Camera(Settings& settings, SiteObjectDialogs& dialogs) {
    BeginToolCommand(settings);
    QV_List<API_Element> terrains;
    QV_List<API_Element> polylines;
    // A query the host refused says nothing of what the user drew or selected.
    if (!ProjectTerrains(terrains)) return ErrTerrainsUnread;
    if (!CollectSelection(polylines, true, API_PolyLineID, false, Leave3D::Yes)) return ErrSelectionUnread;
    if (terrains.GetCount() != 1 || polylines.GetCount() != 1) {
        ShowAlert(alerts::NeedsTerrainAndPath());
        return 0;
    }
    CameraCls cls;
    return cls.Create(settings, dialogs, polylines[0], terrains[0]);
}

}  // namespace

void RunCalculation(Settings& settings) { ReportToolResult(alerts::ResultError(Calculation(settings))); }
void RunGravity(Settings& settings) { ReportToolResult(alerts::ResultError(Gravity(settings))); }
void RunCamera(Settings& settings, SiteObjectDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(Camera(settings, dialogs)));
}

void RunDefaultSettings(Settings& settings) {
    BeginToolCommand(settings);
    if (!RequireFloorPlan()) {
        ReportToolResult(alerts::FloorPlanRefused());
        return;
    }
    // Either operation reports its own failure.
    switch (RunAddonSettingsDialog()) {
        case PreferencesAsk::Capture: PrefsLP::Save(&settings); break;
        case PreferencesAsk::Restore: PrefsLP::Reload(&settings); break;
        case PreferencesAsk::None: break;
    }
}
