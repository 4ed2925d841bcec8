/*
 * Builds one implementation of every module port when WireSubsystems runs and destroys them all in
 * UnwireSubsystems, with Ports handing them out in between. A caller may supply its own terrain
 * input dialogs and contour line refresh, and these are borrowed, not owned. The model update
 * steps take the framework's steps, add one step per element kind and wrap the changed-object sync
 * so unbuildable edits are refused first.
 */
#include "shell/Wiring.hpp"

#include "earthworks/EarthworkUpdateSteps.hpp"
#include "elements/ElemDataRecord.hpp"
#include "elements/ModelUpdate.hpp"
#include "shell/EarthworkDialogBoxes.hpp"
#include "shell/HostElementEditor.hpp"
#include "shell/ModulePorts.hpp"
#include "shell/SiteObjectDialogBoxes.hpp"
#include "shell/TerrainDialogBoxes.hpp"
#include "shell/TerrainInputDialogBoxes.hpp"
#include "settings/Settings.hpp"
#include "terrain/ContourLineRegenerator.hpp"
#include "terrain/ContourTerrainSteps.hpp"
#include "siteobjects/SiteObjectUpdateSteps.hpp"
#include "terrain/TerrainUpdateSteps.hpp"

#include <optional>

namespace {
// The model update's steps: the framework's own and each element kind's, under its kind.
ModelUpdateSteps KindsModelUpdateSteps(ElementEditor& editor) {
    // The terrain step holds editor by reference, so editor must outlive the returned steps.
    ModelUpdateSteps steps = FrameworkModelUpdateSteps();
    steps.kindSteps = {
        {ElemKind_Section, TagNewRoadSections},
        {ElemKind_Contour, RefreshCopiedContourLines},
        {ElemKind_Building, RefreshNewBuildings},
        {ElemKind_Basin, RefreshBasinTerrainCuts},
        {ElemKind_ColouredArea, RefreshNewColouredAreas},
        {ElemKind_Wall, RefreshNewWalls},
        {ElemKind_RetainingWall, RefreshNewRetainingWalls},
        {ElemKind_Bridge, RefreshBridgeTerrainCuts},
        {ElemKind_Terrain,
         [&editor](const ModelUpdateEvent& event) { return KeepTerrainObjectsInStep(editor, event); }},
        {ElemKind_Point, [](const ModelUpdateEvent& event) { return KeepPointsInStep(GlobalSettings.points, event); }},
        {ElemKind_Constraint, KeepConstraintsOnTheirPoints},
    };
    // A set's object edited so that the set builds no body is taken back before the set follows it.
    const ModelUpdateSteps::HeadsStep sync = steps.syncChangedObjects;
    // sync and tell are copied into the new lambda. Reading steps.syncChangedObjects from inside
    // it would call the wrapper itself, and steps is a local that is returned by value.
    const std::function<void(const Alert&)> tell = steps.showAlert;
    steps.syncChangedObjects = [sync, tell](int32_t kind, const ElementHeads& heads) {
        // When the refusal check fails, the framework's sync is skipped.
        return RefuseUnbuildableEdits(kind, heads, tell) && sync(kind, heads);
    };
    return steps;
}

// One implementation of each port, alive from WireSubsystems to UnwireSubsystems.
struct MadePorts {
    // Only ports is built here. It is declared last, so every member it refers to already exists.
    // The casts give both arms of each conditional the port's type. Because ports refers to its
    // own members, the object is built in place by emplace and never copied.
    explicit MadePorts(const PortReplacements& replaced)
        : ports{earthworkDialogs,
                siteObjectDialogs,
                terrainDialogs,
                replaced.terrainInputDialogs != nullptr ? *replaced.terrainInputDialogs
                                                        : static_cast<TerrainInputDialogs&>(terrainInputDialogs),
                terrainContourSteps,
                elementEditor,
                replaced.contourLineRefresh != nullptr ? *replaced.contourLineRefresh
                                                       : static_cast<ContourLineRefresh&>(contourLineRefresh),
                modelUpdateSteps} {}

    EarthworkDialogBoxes earthworkDialogs;
    SiteObjectDialogBoxes siteObjectDialogs;
    TerrainDialogBoxes terrainDialogs;
    TerrainInputDialogBoxes terrainInputDialogs;
    ContourObjectSteps terrainContourSteps;
    HostElementEditor elementEditor;
    ContourLineRegenerator contourLineRefresh{GlobalSettings};  // the shell's one settings object
    // Declared after elementEditor, so the editor is built before these steps capture it and
    // destroyed after them.
    const ModelUpdateSteps modelUpdateSteps = KindsModelUpdateSteps(elementEditor);
    ModulePorts ports;
};
// Empty until wiring, so no port exists before WireSubsystems or after UnwireSubsystems.
std::optional<MadePorts> Made;

}  // namespace

// value() throws std::bad_optional_access when nothing is wired.
const ModulePorts& Ports() { return Made.value().ports; }

// emplace on a wired module first destroys the old ports, then builds new ones.
void WireSubsystems(const PortReplacements& replaced) { Made.emplace(replaced); }

void UnwireSubsystems() { Made.reset(); }
