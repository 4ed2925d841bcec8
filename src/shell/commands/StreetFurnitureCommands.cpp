/*
 * The site-object and earthwork tool commands. Each private command picks objects of its kind and
 * any input elements, decides from what it found whether to modify, create or only edit defaults,
 * and returns an error code. Its public Run wrapper turns that code into a result alert. Most
 * commands begin through BeginToolInput or BeginToolCommand, which zero the settings' counts, so
 * each command counts only what it edits itself. In every command but EditXYZ, selected objects of
 * the tool's kind are handled before any creation is considered, and new objects go on the first
 * project terrain.
 */
#include "shell/commands/StreetFurnitureCommands.hpp"

#include "earthworks/Basin.hpp"
#include "earthworks/Obstacle.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/BaseCls.hpp"
#include "elements/BaseLP.hpp"
#include "elements/LayerHelpers.hpp"
#include "elements/ObjectSets.hpp"
#include "elements/StoryHelpers.hpp"
#include "elements/ElemDataRecord.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "shell/ShellState.hpp"
#include "shell/commands/ToolCommand.hpp"
#include "siteobjects/Building.hpp"
#include "siteobjects/Paint.hpp"
#include "elements/WholeCommand.hpp"
#include "siteobjects/Trees.hpp"
#include "siteobjects/Wall.hpp"

#include "UniString.hpp"

namespace {

// Passing API_ZombieElemID as the input type makes BeginToolInput skip the input selection, so a
// basin needs only a terrain. Picked basins are modified, no terrain means the defaults are
// edited, and otherwise a basin is created on the first terrain.
int32_t BasinCommand(Settings& settings, EarthworkDialogs& dialogs) {
    Basin::BasinCls cls;
    ToolInput in;
    // BeginToolInput returns as soon as basins are picked, so in.terrains is read only when
    // nothing was picked.
    if (const int32_t err = BeginToolInput(settings, ElemKind_Basin, false, API_ZombieElemID, in); err != NoErrorCode)
        return err;
    if (in.picked.GetCount() > 0) return cls.Modify(dialogs, in.picked);
    return in.terrains.GetCount() == 0 ? cls.EditDefaults(settings, dialogs)
                                       : cls.Create(settings, dialogs, in.terrains[0]);
}

// in.inputs is empty whenever there is no terrain, because BeginToolInput stops before reading it.
// Either lack opens the settings.
int32_t Building(Settings& settings, SiteObjectDialogs& dialogs) {
    BuildingCls cls;
    ToolInput in;
    if (const int32_t err = BeginToolInput(settings, ElemKind_Building, false, API_HatchID, in); err != NoErrorCode)
        return err;
    if (in.picked.GetCount() > 0) return cls.Modify(dialogs, in.picked);
    if (in.terrains.GetCount() == 0 || in.inputs.GetCount() == 0) return cls.EditSettings(settings, dialogs);
    // One selected fill gives one building; two or more are handed together to CreateFromSelection
    // on the same terrain.
    if (in.inputs.GetCount() == 1) return cls.Create(settings, dialogs, in.inputs[0], in.terrains[0]);
    return cls.CreateFromSelection(settings, dialogs, in.inputs, in.terrains[0]);
}

// Unlike Building, a wall is placed only from exactly one selected polyline; none or several open
// the settings.
int32_t Wall(Settings& settings, SiteObjectDialogs& dialogs) {
    WallCls cls;
    ToolInput in;
    if (const int32_t err = BeginToolInput(settings, ElemKind_Wall, false, API_PolyLineID, in); err != NoErrorCode)
        return err;
    if (in.picked.GetCount() > 0) return cls.ModifySelected(dialogs, in.picked);
    if (in.terrains.GetCount() == 0 || in.inputs.GetCount() != 1) return cls.EditSettings(settings, dialogs);
    return cls.Place(settings, dialogs, in.inputs[0], in.terrains[0]);
}

int32_t RetainingWall(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours) {
    ObstacleCls cls;
    BeginToolCommand(settings);
    QV_List<API_Element> picked;
    if (const int32_t err = PickToModify(settings, ElemKind_RetainingWall, false, picked); err != NoErrorCode)
        return err;
    if (picked.GetCount() > 0) return cls.ModifySelected(settings, dialogs, picked);
    QV_List<API_Element> terrains;
    QV_List<API_Element> roads;
    QV_List<API_Element> plateaus;
    QV_List<API_Element> polylines;
    if (!ProjectTerrains(terrains)) return ErrTerrainsUnread;
    // PickObjects does no road-section filtering of its own, unlike PickToModify. Every selection
    // must be read before the terrain count is even looked at.
    if (!PickObjects(ElemKind_Road, roads) || !PickObjects(ElemKind_Plateau, plateaus) ||
        !SelectedOfType(API_PolyLineID, polylines))
        return ErrSelectionUnread;
    // With no terrain the defaults are edited, even when polylines, roads or plateaus were
    // selected.
    if (terrains.GetCount() == 0) return cls.EditDefaults(settings, dialogs);
    const int32_t nRoads = roads.GetCount();
    const int32_t nPlateaus = plateaus.GetCount();
    const int32_t nLines = polylines.GetCount();
    // The dispatch works on exact counts. One polyline alone is used directly, and one polyline
    // with exactly one road or one plateau builds along that element. One road or one plateau with
    // no polyline removes its obstacle. Any other mix, such as two polylines or a road together
    // with a plateau, falls through to the defaults.
    if (nLines == 1 && nRoads == 0 && nPlateaus == 0)
        return cls.CreateFromPolyline(settings, dialogs, polylines[0], terrains[0]);
    if (nLines == 1 && nRoads == 1 && nPlateaus == 0)
        return cls.CreateAlongElement(settings, dialogs, contours, polylines[0], roads[0], ElemKind_Road, terrains[0]);
    if (nLines == 1 && nPlateaus == 1 && nRoads == 0)
        return cls.CreateAlongElement(settings, dialogs, contours, polylines[0], plateaus[0], ElemKind_Plateau,
                                      terrains[0]);
    if (nLines == 0 && nRoads == 1 && nPlateaus == 0) return cls.RemoveObstacle(contours, roads[0], ElemKind_Road);
    if (nLines == 0 && nPlateaus == 1 && nRoads == 0)
        return cls.RemoveObstacle(contours, plateaus[0], ElemKind_Plateau);
    return cls.EditDefaults(settings, dialogs);
}

int32_t Paint(Settings& settings, SiteObjectDialogs& dialogs, ContourLineRefresh& contours) {
    PaintCls cls;
    BeginToolCommand(settings);
    int32_t part = -1;
    // A missing part was reported by the search itself.
    if (!FindLibPartOrAsk(QV_String("VY_PAINTER"), part, true, QV_String(), APILib_ObjectID)) return 0;
    QV_List<API_Element> picked;
    if (const int32_t err = PickToModify(settings, ElemKind_ColouredArea, false, picked); err != NoErrorCode)
        return err;
    if (picked.GetCount() > 0) return cls.ModifySelected(settings, dialogs, picked);
    QV_List<API_Element> terrains;
    QV_List<API_Element> drawn;  // fills, lines, polylines, arcs, circles and splines
    if (!ProjectTerrains(terrains)) return ErrTerrainsUnread;
    ElemSelection selection;
    if (!GetSelectedElements(selection, true, nullptr, false, true, 0)) return ErrSelectionUnread;
    // A range test on the host type id: every selected element whose type lies from API_HatchID
    // through API_SplineID inclusive is kept as drawn input.
    for (const API_Element& e : selection.elements)
        if (e.header.typeID >= API_HatchID && e.header.typeID <= API_SplineID) drawn.Insert(e);
    // Creation needs at least one terrain and at least one drawn element; anything less opens the
    // settings.
    if (terrains.GetCount() > 0 && drawn.GetCount() > 0)
        return cls.Create(settings, dialogs, contours, drawn, terrains[0]);
    return cls.EditSettings(settings, dialogs);
}

int32_t Tree(Settings& settings, SiteObjectDialogs& dialogs) {
    BeginToolCommand(settings);
    // Trees require the floor plan; a refusal returns ErrDatabase before the part is looked up.
    if (!RequireFloorPlan()) return ErrDatabase;
    int32_t part = -1;
    // A missing part was reported by the search itself.
    if (!FindLibPartOrAsk(QV_String("SS_TREE"), part, true, QV_String(), APILib_ObjectID)) return 0;
    QV_List<API_Element> trees;
    // The tree part's index found above is passed with the selection, so only objects of that part
    // come back as trees.
    if (!CollectSelection(trees, true, API_ObjectID, false, Leave3D::Yes, part)) return ErrSelectionUnread;
    // Selected trees are regenerated as one whole command instead of being modified through a
    // dialog. A failure there is reported as ErrModifying.
    if (trees.GetCount() > 0) {
        SetEditedCount(settings, trees.GetCount());
        return RunWholeCommand([&] { return RegenerateTrees(settings, dialogs, trees); }) ? 0 : ErrModifying;
    }
    QV_List<API_Element> terrains;
    if (!ProjectTerrains(terrains)) return ErrTerrainsUnread;
    // A new tree may be placed without any terrain; CreateTree then receives a null terrain.
    const API_Element* terrain = terrains.GetCount() > 0 ? &terrains[0] : nullptr;
    // A failed step takes the trees of this command back with it (a height probe's slab left behind too): said.
    int32_t failure = 0;
    const bool placed = RunWholeCommand([&] {
        failure = CreateTree(settings, dialogs, terrain);
        return failure == 0;
    });
    // failure keeps CreateTree's own code when it failed. If placed is false while failure is 0,
    // the whole command failed for another reason, and that is reported as ErrModifying.
    return placed ? 0 : (failure != 0 ? failure : ErrModifying);
}

// Flips the change level of every building and of every sidewalk, plateau, road and railway object
// collected across layers. XYZButtonState turns only when all of them took the new value.
int32_t EditXYZ(Settings& settings) {
    BeginToolCommand(settings);
    // result starts as ErrModifying, so every failure after the collection reports that one code,
    // a refused switch out of 3D among them.
    int32_t result = ErrModifying;
    QV_List<ElemEntry> buildings;
    QV_List<ElemEntry> joined;
    if (!CollectAddOnObjectsLayered(ElemKind_Building, API_ObjectID, Leave3D::Yes, buildings)) return ErrObjectsUnread;
    for (const int32_t kind : {ElemKind_Sidewalk, ElemKind_Plateau, ElemKind_Road, ElemKind_Railway})
        if (!CollectAddOnObjectsLayered(kind, API_ObjectID, Leave3D::Yes, joined)) return ErrObjectsUnread;
    if (joined.GetCount() == 0 && buildings.GetCount() == 0) return 0;  // nothing to switch: no message
    const bool was3D = IsCurrentWindow3D();
    // In the 3D window the floor plan is made current first. A refusal returns before any layer is
    // touched, so nothing needs restoring.
    if (was3D) {
        API_DatabaseInfo db = {};
        db.typeID = APIWind_FloorPlanID;
        if (ACAPI_Database(APIDb_ChangeCurrentDatabaseID, &db) != NoError) return result;
    }
    QV_List<LayerState> states;
    // Only the joined objects get their partners added, before the buildings are appended, so
    // buildings are never searched for partners.
    bool ok = CollectPartnersByKind(joined);
    if (ok && joined.GetCount() > 0) {
        // The cut and fill objects lie on the operators layer, which is normally hidden and locked.
        QV_List<API_Element> elements;
        for (const ElemEntry& e : joined) elements.Insert(e.element);
        SaveAndOpenLayers(VY_Operators, elements, states, true);
    }
    // A failed insert ends the loop with ok false and skips the edit, while the layers are still
    // restored below.
    for (int32_t i = 0; ok && i < buildings.GetCount(); ++i) ok = joined.Insert(buildings[i]);
    if (ok) {
        // The state turns only when every object took the new value: a half-done edit must not leave the button
        // saying otherwise about the objects that kept the old one.
        const uint8_t next = XYZButtonState != 0 ? 0 : 1;
        const bool changed = RunWholeCommand([&] {
            for (int32_t i = 0; i < joined.GetCount(); ++i) {
                API_Element element = joined[i].element;
                BaseIDLP view(joined[i].kind);
                if (!BaseIDLP::SetChangeLevel(view, element, next != 0)) return false;
            }
            return true;
        });
        if (changed) {
            XYZButtonState = next;
            result = 0;
        }
    }
    // The layer states are restored on every path past the window switch, whether or not the edit
    // succeeded; states is empty when no layers were opened.
    RestoreLayerStates(VY_Operators, states);
    // was3D is handed on so that the rebuild knows which window the command started from.
    RebuildCurrentWindow(was3D, true, 0);
    return result;
}

}  // namespace

// Each wrapper passes its command's code through alerts::ResultError to ReportToolResult, so the
// commands return codes and leave the result alert to these wrappers.
void RunBasin(Settings& settings, EarthworkDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(BasinCommand(settings, dialogs)));
}
void RunBuilding(Settings& settings, SiteObjectDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(Building(settings, dialogs)));
}
void RunWall(Settings& settings, SiteObjectDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(Wall(settings, dialogs)));
}
void RunRetainingWall(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours) {
    ReportToolResult(alerts::ResultError(RetainingWall(settings, dialogs, contours)));
}
void RunPaint(Settings& settings, SiteObjectDialogs& dialogs, ContourLineRefresh& contours) {
    ReportToolResult(alerts::ResultError(Paint(settings, dialogs, contours)));
}
void RunTree(Settings& settings, SiteObjectDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(Tree(settings, dialogs)));
}
void RunEditXYZ(Settings& settings) { ReportToolResult(alerts::ResultError(EditXYZ(settings))); }
