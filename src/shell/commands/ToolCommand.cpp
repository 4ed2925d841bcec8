/*
 * Shared steps of the tool commands: resetting the counts, picking objects of a kind for
 * modification, and reading terrains and typed selections. BeginToolInput chains these steps so
 * that a command can tell whether to modify, create or edit defaults.
 */
#include "shell/commands/ToolCommand.hpp"

#include "elements/AddOnObjects.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/KindObjects.hpp"
#include "elements/RoadSectionObjects.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/SelectionHelpers.hpp"

void BeginToolCommand(Settings& settings) {
    settings.firstCount = 0;
    settings.editedCount = 0;
}

void SetEditedCount(Settings& settings, int32_t count) { settings.editedCount = count; }

// Returns NoErrorCode with picked empty when nothing of the kind is selected; the edited count is
// then left untouched.
int32_t PickToModify(Settings& settings, int32_t kind, bool resultsOnly, QV_List<API_Element>& picked) {
    if (!PickObjects(kind, picked)) return ErrSelectionUnread;
    if (kind == ElemKind_Road) {
        // Road sections are objects of the road's part but are edited by their own tool.
        QV_List<API_Element> roads;
        // An object the host would not tell apart may be a section: the pick fails rather than edit it as a road.
        for (const API_Element& e : picked) {
            bool section = false;
            if (!ReadIsRoadSectionObject(e, e.object.libInd, section)) return ErrObjectDataUnread;
            if (!section && !roads.Insert(e)) return ErrMemory;
        }
        // Only non-section objects remain, so a pick of sections alone behaves like picking
        // nothing.
        picked = roads;
    }
    if (picked.GetCount() == 0) return NoErrorCode;
    if (resultsOnly) {
        const int32_t err = SelectResultObjects(picked, kind);
        // Any error from SelectResultObjects is returned as it stands, before the edited count is
        // set.
        if (err != NoErrorCode) return err;
    }
    SetEditedCount(settings, picked.GetCount());
    return NoErrorCode;
}

bool PickObjects(int32_t kind, QV_List<API_Element>& out) {
    return PickElements(kind, API_ObjectID, false, Leave3D::Yes, out, true);
}

bool ProjectTerrains(QV_List<API_Element>& out) {
    return CollectAddOnObjects(ElemKind_Terrain, API_MeshID, Leave3D::Yes, out);
}

bool SelectedOfType(API_ElemTypeID type, QV_List<API_Element>& out) {
    return CollectSelection(out, true, type, false, Leave3D::Yes);
}

// in.terrains is read only when nothing was picked. in.inputs is read only when a terrain exists
// and inputType is not API_ZombieElemID, so callers must test the lists in that order.
int32_t BeginToolInput(Settings& settings, int32_t kind, bool resultsOnly, API_ElemTypeID inputType, ToolInput& in) {
    BeginToolCommand(settings);
    const int32_t err = PickToModify(settings, kind, resultsOnly, in.picked);
    if (err != NoErrorCode || in.picked.GetCount() > 0) return err;
    if (!ProjectTerrains(in.terrains)) return ErrTerrainsUnread;
    if (in.terrains.GetCount() == 0 || inputType == API_ZombieElemID) return NoErrorCode;
    return SelectedOfType(inputType, in.inputs) ? NoErrorCode : ErrSelectionUnread;
}

bool RequireFloorPlan() { return EnsureFloorPlanWindow(false); }

void ReportToolResult(const Alert& result) { ShowAlert(result); }
