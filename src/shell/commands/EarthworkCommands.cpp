/*
 * Runs the earthwork tool commands (road, railway, sidewalk, plateau, bridge, road section) and
 * the Polygon button. Most commands call BeginToolInput, which fills a ToolInput that the code
 * reads as picked objects of the kind, project terrains and selected input elements of the
 * requested type. Picked objects are modified first. Otherwise a terrain plus the expected input
 * creates a new object, and anything else edits the defaults. Each Run function turns the returned
 * code into an alert. RunPolygon switches the toolbox to the polyline tool and sets one default
 * field, and puts the previous tool back if that change fails.
 */
#include "shell/commands/EarthworkCommands.hpp"

#include "earthworks/Bridge.hpp"
#include "earthworks/Digging.hpp"
#include "earthworks/Railway.hpp"
#include "earthworks/Road.hpp"
#include "earthworks/Section.hpp"
#include "earthworks/Sidewalk.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/KindObjects.hpp"
#include "elements/ElemDataRecord.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "shell/commands/ToolCommand.hpp"

#include <cstring>

namespace {

// The road and the railway share their choice: the selected objects are modified; else, with a terrain, one fill
// or one polyline makes a new one; anything else edits the defaults.
template <typename Cls>
int32_t RoadLikeCommand(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours, int32_t kind,
                        bool keepResults) {
    Cls cls;
    ToolInput in;
    // Any error from starting the input is returned unchanged. Road passes keepResults as true and
    // railway as false.
    if (const int32_t err = BeginToolInput(settings, kind, keepResults, API_HatchID, in); err != NoErrorCode)
        return err;
    if (in.picked.GetCount() > 0) return cls.ModifySelected(settings, dialogs, in.picked);
    if (in.terrains.GetCount() == 0) return cls.EditDefaults(settings, dialogs);
    // The inputs are the selected fills, because API_HatchID is the input type asked for above.
    const QV_List<API_Element>& fills = in.inputs;
    QV_List<API_Element> polylines;
    if (!SelectedOfType(API_PolyLineID, polylines)) return ErrSelectionUnread;
    // Exactly one of the two inputs must be present. For example, one fill with one polyline falls
    // through to editing the defaults.
    if (fills.GetCount() == 1 && polylines.GetCount() == 0)
        return cls.CreateOnFill(settings, dialogs, contours, fills[0], in.terrains[0]);
    if (fills.GetCount() == 0 && polylines.GetCount() == 1)
        return cls.CreateAlongPolyline(settings, dialogs, contours, polylines[0], in.terrains[0]);
    return cls.EditDefaults(settings, dialogs);
}

int32_t Sidewalk(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours) {
    SideWalkCls cls;
    ToolInput in;
    if (const int32_t err = BeginToolInput(settings, ElemKind_Sidewalk, true, API_HatchID, in); err != NoErrorCode)
        return err;
    if (in.picked.GetCount() > 0) return cls.Modify(dialogs, in.picked);
    // A sidewalk needs exactly one input. Two selected fills open the defaults instead.
    if (in.terrains.GetCount() == 0 || in.inputs.GetCount() != 1) return cls.EditDefaults(settings, dialogs);
    return cls.Create(settings, dialogs, contours, in.inputs[0], in.terrains[0]);
}

int32_t Plateau(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours) {
    DiggingCls cls;
    ToolInput in;
    if (const int32_t err = BeginToolInput(settings, ElemKind_Plateau, true, API_HatchID, in); err != NoErrorCode)
        return err;
    if (in.picked.GetCount() > 0) return cls.ModifySelected(dialogs, in.picked);
    if (in.terrains.GetCount() == 0 || in.inputs.GetCount() == 0) return cls.EditDefaults(settings, dialogs);
    // One input goes through the polygon path, and two or more are passed together to Create.
    if (in.inputs.GetCount() == 1)
        return cls.CreateFromPolygon(settings, dialogs, contours, in.inputs[0], in.terrains[0]);
    return cls.Create(settings, dialogs, contours, in.inputs, in.terrains[0]);
}

int32_t Bridge(Settings& settings, EarthworkDialogs& dialogs) {
    BridgeCls cls;
    ToolInput in;
    // Bridge inputs are polylines, and keepResults is false here.
    if (const int32_t err = BeginToolInput(settings, ElemKind_Bridge, false, API_PolyLineID, in); err != NoErrorCode)
        return err;
    if (in.picked.GetCount() > 0) return cls.Modify(dialogs, in.picked);
    // Only a two-vertex polyline qualifies, so a three-vertex one edits the defaults.
    if (in.terrains.GetCount() > 0 && in.inputs.GetCount() == 1 && IsBridgePath(in.inputs[0]))
        return cls.Create(settings, dialogs, in.inputs[0], in.terrains[0]);
    return cls.EditDefaults(settings, dialogs);
}

int32_t RoadSection(Settings& settings, EarthworkDialogs& dialogs) {
    SectionCls cls(settings.section.font);
    BeginToolCommand(settings);
    int32_t roadPart = -1;
    // A missing part was reported by the search itself.
    if (!FindLibPartOrAsk(QV_String("VY_ROAD"), roadPart, true, QV_String(), APILib_ObjectID)) return 0;
    QV_List<API_Element> withSection;
    cls.libPartIndex = roadPart;
    // The selected objects are narrowed to roads that carry a section, and those are modified
    // first.
    if (!SelectedOfType(API_ObjectID, withSection) || !FilterRoadsWithSection(withSection, roadPart))
        return ErrSelectionUnread;
    if (withSection.GetCount() > 0) {
        SetEditedCount(settings, withSection.GetCount());
        return cls.ModifySelected(dialogs, withSection);
    }
    QV_List<API_Element> roads;
    if (!PickObjects(ElemKind_Road, roads)) return ErrSelectionUnread;
    // Exactly one picked road creates a section from it. Zero or two edit the defaults.
    return roads.GetCount() == 1 ? cls.CreateFromRoad(settings, dialogs, roads[0])
                                 : cls.EditDefaults(settings, dialogs);
}

}  // namespace

// A bridge path is a straight polyline with exactly two vertices.
bool IsBridgePath(const API_Element& polyline) { return polyline.polyLine.vertexCount == 2; }

void RunRoad(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours) {
    ReportToolResult(alerts::ResultError(RoadLikeCommand<RoadCls>(settings, dialogs, contours, ElemKind_Road, true)));
}
void RunRailway(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours) {
    ReportToolResult(
        alerts::ResultError(RoadLikeCommand<RailwayCls>(settings, dialogs, contours, ElemKind_Railway, false)));
}
void RunSidewalk(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours) {
    ReportToolResult(alerts::ResultError(Sidewalk(settings, dialogs, contours)));
}
void RunPlateau(Settings& settings, EarthworkDialogs& dialogs, ContourLineRefresh& contours) {
    ReportToolResult(alerts::ResultError(Plateau(settings, dialogs, contours)));
}
void RunBridge(Settings& settings, EarthworkDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(Bridge(settings, dialogs)));
}
void RunRoadSection(Settings& settings, EarthworkDialogs& dialogs) {
    ReportToolResult(alerts::ResultError(RoadSection(settings, dialogs)));
}

namespace {
// The polyline default the Polygon button sets: the 32-bit field right after the head, 1 in `to`, and a mask
// that covers that field alone.
void PolygonFieldAndMask(API_Element& to, API_Element& mask) {
    // Guarantees that the 4-byte writes after the head stay inside the struct.
    static_assert(sizeof(API_Element) >= sizeof(API_Elem_Head) + sizeof(int32_t), "a field follows the head");
    // The mask is zeroed so that the field after the head is the only one it marks.
    std::memset(static_cast<void*>(&mask), 0, sizeof mask);
    const int32_t one = 1;
    // -1 sets every bit of that mask field, so the whole field is changed.
    const int32_t all = -1;
    // Only that field of `to` is overwritten, and the defaults read into it earlier stay as they
    // were.
    std::memcpy(reinterpret_cast<char*>(&to) + sizeof(API_Elem_Head), &one, sizeof one);
    std::memcpy(reinterpret_cast<char*>(&mask) + sizeof(API_Elem_Head), &all, sizeof all);
}
}  // namespace

void RunPolygon(Settings& settings) {
    BeginToolCommand(settings);
    API_Element polyline;
    // Zeroed before the type is set, so GetDefaults starts from a known state.
    std::memset(static_cast<void*>(&polyline), 0, sizeof polyline);
    polyline.header.typeID = API_PolyLineID;
    // The current tool is saved before the switch, so it can be restored if the default change
    // fails.
    API_ToolBoxItem previous = {};
    if (ACAPI_Element_GetDefaults(&polyline, nullptr) != NoError ||
        ACAPI_Environment(APIEnv_GetToolBoxModeID, &previous) != NoError) {
        ReportToolResult(alerts::DefaultsError());
        return;
    }
    API_ToolBoxItem tool = {};
    tool.typeID = API_PolyLineID;
    // The toolbox switches to the polyline tool before its default is changed.
    if (ACAPI_Environment(APIEnv_SetToolBoxModeID, &tool) != NoError) {
        ReportToolResult(alerts::SettingsError());
        return;
    }
    API_Element mask;
    PolygonFieldAndMask(polyline, mask);
    // On success the command ends silently, with the polyline tool active.
    if (ACAPI_Element_ChangeDefaults(&polyline, nullptr, &mask) == NoError) return;
    // The tool without its default would draw what the user did not ask for: the tool they had comes back; a refused
    // switch back leaves nothing to do but the alert.
    PutToolboxBack(previous);
    // The alert is shown whether or not restoring the previous tool worked.
    ReportToolResult(alerts::SettingsError());
}
