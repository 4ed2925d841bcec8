#pragma once
// The earthworks' steps of the model update, one per element kind; the shell puts each under its kind in the
// model update's steps at start-up (shell/Wiring). Each answers false when it failed, which ends the dispatch.
#include "elements/ModelUpdate.hpp"
#include "foundation/Alert.hpp"

#include <functional>

// Road sections the user placed get their road's tag (SectionCls::OnElementEvent).
bool TagNewRoadSections(const ModelUpdateEvent& event);
// New and copied basins and bridges lose the terrain cut of the object they were copied from.
bool RefreshBasinTerrainCuts(const ModelUpdateEvent& event);
bool RefreshBridgeTerrainCuts(const ModelUpdateEvent& event);
// New and copied retaining walls: record refreshed, solid links removed (ObstacleCls::OnElementEvent).
bool RefreshNewRetainingWalls(const ModelUpdateEvent& event);
// Changed or edited objects of a cut, fill and result set of `kind` whose parameters or placement build no body
// (the checks a new set gets) while a partner's still build one: each is put back in step with that partner, the
// edit taken back, and the user is told why through `tell`. Runs before the sets follow their changed objects. False
// when the host fails a read or the change that puts an object back, and when it gives no 3D model of an edited
// object whose parameters build while it gives a partner's (a refused build and a failed call answer alike).
bool RefuseUnbuildableEdits(int32_t kind, const ElementHeads& heads, const std::function<void(const Alert&)>& tell);
