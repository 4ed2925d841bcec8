/*
 * Terrain update steps that each take a model update event and hand its heads, parents, mode or
 * userNew flag to one contour, terrain-element, point or constraint helper, returning its success.
 */
#include "terrain/TerrainUpdateSteps.hpp"

#include "terrain/ConstraintInput.hpp"
#include "terrain/ContourLineCls.hpp"
#include "terrain/PointTool.hpp"
#include "terrain/TerrainFromMesh.hpp"

bool RefreshCopiedContourLines(const ModelUpdateEvent& event) {
    // An event that is not userNew counts as refreshed without asking ContourLineCls.
    return !event.userNew || ContourLineCls::RefreshOnUpdate(event.heads);
}

bool KeepTerrainObjectsInStep(ElementEditor& editor, const ModelUpdateEvent& event) {
    return CollectTerrainElements(editor, event.mode, event.heads, event.parents);
}

bool KeepPointsInStep(PointSettings& defaults, const ModelUpdateEvent& event) {
    return PointTool::OnElementEvent(defaults, event.mode, event.heads, event.parents.begin(),
                                     event.parents.GetCount());
}

bool KeepConstraintsOnTheirPoints(const ModelUpdateEvent& event) {
    bool refreshed = true;
    if (event.userNew) {
        LogModelUpdateStep("ConstraintInput::RefreshOnUpdateA", event.heads.GetCount());
        refreshed = ConstraintInput::RefreshOnUpdateA(event.heads);
    } else if (event.mode == ElementEdited) {
        LogModelUpdateStep("ConstraintInput::RefreshOnUpdateB", event.heads.GetCount());
        refreshed = ConstraintInput::RefreshOnUpdateB(event.heads, event.parents);
    }
    // RefreshOnUpdateC runs only if the A or B step succeeded, or neither applied.
    return refreshed && ConstraintInput::RefreshOnUpdateC();
}
