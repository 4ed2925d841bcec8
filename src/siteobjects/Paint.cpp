/*
 * Builds and edits one library-part object of coloured areas over a terrain. Create turns the
 * selected hatches and lines into outlined areas, each tagged with the stored paint material and
 * value. It then looks for an object already linked to the terrain and, when one exists, merges
 * that object's areas with the new ones in its frame. After the settings dialog it either places a
 * new object or rewrites the earlier one. ModifySelected writes back only the fields the dialog
 * flagged as changed, and Rebuild and OnElementEvent keep contour lines and observers in step with
 * existing objects. The fields settings, changed, areas, earlierObject and nameRead carry state
 * between these steps, so the order of calls within each command matters.
 */
#include "siteobjects/Paint.hpp"

#include "elements/WrittenMemo.hpp"
#include "elements/ChangeMask.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/ContourLineRefresh.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/NewLibPartObject.hpp"
#include "elements/ModelUpdate.hpp"
#include "elements/ParamIndexes.hpp"
#include "elements/StoryHelpers.hpp"
#include "elements/UpdatedElements.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/GuidText.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "geometry/PointRotation.hpp"
#include "geometry/ShiftToOrigin.hpp"
#include "settings/ElementSections.hpp"
#include "settings/Settings.hpp"
#include "siteobjects/PlacedObject.hpp"
#include "siteobjects/PlacedSettingsChange.hpp"
#include "elements/WholeCommand.hpp"
#include "siteobjects/SiteObjectDialogs.hpp"
#include "terrain/ContourLineCls.hpp"

#include <cmath>
#include <cstring>

namespace {

using PaintField = PaintSettings::Id;

// Create returns 0 with no alert when this lookup fails, so a missing part ends the command
// silently.
bool FindPart(int32_t& index) {
    return FindLibPartOrAsk(QV_String("VY_PAINTER"), index, true, QV_String(), APILib_ObjectID);
}

// The fields of `source` whose flag is set that the object's parameters carry.
void CopyChanged(const uint8_t changed[PaintFieldCount], PaintSettings& target, const PaintSettings& source) {
    // Only these four fields are copied here: the callers handle layer through the change mask and
    // name through EditedName.
    if (changed[PaintField::show2D] != 0) target.show2D = source.show2D;
    if (changed[PaintField::offset] != 0) target.offset = source.offset;
    if (changed[PaintField::resolution] != 0) target.resolution = source.resolution;
    if (changed[PaintField::showName] != 0) target.showName = source.showName;
}

// The element kinds whose area takes its pens from the line record; any other kind that is not a
// hatch keeps PaintInfo's default pens.
bool IsLineKind(API_ElemTypeID type) {
    return type == API_LineID || type == API_PolyLineID || type == API_ArcID || type == API_CircleID ||
        type == API_SplineID;
}
}  // namespace

// Every changed flag starts cleared, so nothing passes through CopyChanged until a dialog has been
// confirmed.
PaintCls::PaintCls() {
    settings.SetDefaults();
    std::memset(changed, 0, sizeof changed);
}

// The dialog works on a copy of the settings and, when withAreas is set, on the live areas list.
// On confirm, TakeConfirmedEdits takes over the settings and changed flags. The last material and
// value the dialog held are kept, and Create stores them as the tool's next defaults.
DialogAnswer PaintCls::RunSettingsDialog(const Settings& store, SiteObjectDialogs& dialogs, SettingsMode mode,
                                         bool withAreas, const int32_t* earlierCount) {
    PaintDialogState state;
    state.record = settings;
    state.areas = withAreas ? &areas : nullptr;
    state.earlierCount = earlierCount;
    // The dialog starts from the last area's material and value, so a new area continues from the
    // one before it; with no areas (tool defaults, or an empty list) it starts from the stored
    // ones.
    if (withAreas && !areas.IsEmpty()) {
        state.lastMaterial = areas[areas.GetCount() - 1].mat;
        state.lastValue = areas[areas.GetCount() - 1].dislivello;
    } else {
        state.lastMaterial = uint16_t(store.misc.paintMaterial);
        state.lastValue = store.misc.paintValue;
    }
    // One cleared marker byte per area; a failed insert ends the run as cancelled before the
    // dialog opens.
    for (int32_t i = 0; withAreas && i < areas.GetCount(); ++i)
        if (!state.markers.Insert(uint8_t(0))) return DialogAnswer::Cancelled;
    if (TakeConfirmedEdits(dialogs.OpenColouredAreaSettings(state, mode), state, settings, changed) ==
        DialogAnswer::Cancelled)
        return DialogAnswer::Cancelled;
    lastMaterial = state.lastMaterial;
    lastValue = state.lastValue;
    return DialogAnswer::Confirmed;
}

// Each selected element becomes exactly one area, built from the primitives of the element named
// by pickHead, and every area gets the same stored material and value. An element that yields no
// points fails the whole collection.
bool PaintCls::CollectAreas(const Settings& store) {
    const int16_t material = store.misc.paintMaterial;
    const double value = store.misc.paintValue;
    for (const API_Element& e : elements) {
        pickHead = e.header;
        if (!BuildPrimitives(PrimitiveOptions().AllRings().CloseCodes().MarkRingEnds()) || points2D.IsEmpty())
            return false;
        PaintInfo area;
        // z carries the point's code, not a height: a point coded 3 becomes z = 3.0. This way the
        // marked ring ends travel with the points into the object's polygon.
        for (const QV_CoordLong& p : points2D)
            if (!area.points.Insert(API_Coord3D{p.x, p.y, double(p.code)})) return false;
        if (e.header.typeID == API_HatchID) {
            area.penna = uint16_t(e.hatch.contPen);
            area.penna_retino = uint16_t(e.hatch.fillPen);
            area.sfondo_retino = uint16_t(e.hatch.fillBGPen);
            area.retino = e.hatch.fillInd;
        } else if (IsLineKind(e.header.typeID)) {
            // Lines carry their pen first in their records.
            const int16_t pen = e.line.pen;
            area.penna = area.penna_retino = uint16_t(pen);
        }
        area.mat = uint16_t(material);
        area.dislivello = value;
        if (!areas.Insert(area)) return false;
    }
    return true;
}

// Leaves in earlierObject the first coloured-area object linked to this terrain, or nothing. Any
// object the host cannot filter or attach aborts the search, because skipping it could miss the
// terrain's object.
bool PaintCls::FindExistingObject() {
    earlierObject.Clear();
    QV_List<API_Element> objects;
    // A search the host cannot finish would place a second object beside the terrain's earlier one.
    if (!CollectAddOnObjects(ElemKind_ColouredArea, API_ObjectID, Leave3D::Yes, objects)) return false;
    for (const API_Element& o : objects) {
        // An object just listed that the host does not pass through its plain filter is one it cannot tell.
        if (!ACAPI_Element_Filter(o.header.guid)) return false;
        PaintLP view(ElemKind_ColouredArea);
        API_Guid linked = APINULLGuid;
        // Nor may one whose parameters or record it would not give: it may be the terrain's.
        if (!BaseLP::AttachToElement(view, ElemKind_ColouredArea, o, linked, true)) return false;
        // The search stops at the first match, and Insert's result becomes the answer, so a failed
        // insert fails the search.
        if (linked != APINULLGuid && linked == element.header.guid) return earlierObject.Insert(o);
    }
    return true;
}

// With no earlier object, the tool's stored settings are used and the new areas stand alone.
// Otherwise the earlier object's areas and settings are read, and the new areas are appended after
// the earlier ones. This makes earlierAreas.GetCount() the index at which the new areas start.
bool PaintCls::PrepareAreas(const Settings& store) {
    earlierAreas.Clear();
    settings.Reset();
    settings.name = QV_String("");
    if (earlierObject.IsEmpty()) {
        settings = store.paint;
        return true;
    }
    const API_Element& earlier = earlierObject[0];
    PlacedParams placed(earlier);
    if (!placed.Read()) return false;
    PaintLP view(ElemKind_ColouredArea);
    placed.AttachView(view);
    const bool ok = PaintLP::ExchangePolygon(view, earlierAreas, LPMode_Get) && SerializeSettings(view, settings, 0);
    placed.DetachView(view);
    if (!ok) return false;
    settings.layer = int16_t(earlier.header.layer);
    nameRead = ReadElementInfoString(earlier.header.guid, settings.name);
    // The new outlines join the earlier ones in the object's own frame, wherever it was moved, turned or mirrored.
    const API_ObjectType& o = earlier.object;
    // Applied per point: shift by the position, turn back by the angle, then mirror. Example: a
    // point at (12, 5), with the object at (10, 5), angle 0 and reflected, becomes (2, 0) and then
    // (-2, 0).
    for (PaintInfo& area : areas)
        for (API_Coord3D& p : area.points) {
            p.x -= o.pos.x;
            p.y -= o.pos.y;
            if (o.angle != 0.0) RotatePoint(p.x, p.y, 0.0, 0.0, -o.angle);
            if (o.reflected != 0) p.x = -p.x;
        }
    QV_List<PaintInfo> all = earlierAreas;
    for (const PaintInfo& a : areas)
        if (!all.Insert(a)) return false;
    areas = all;
    return true;
}

// Shifts every area, and with points also both primitive point lists, so that origin lands on (0,
// 0). CreateObject passes the box's lower-left corner, so the stored polygon is relative to the
// object's position.
void PaintCls::TranslateAreas(const API_Coord& origin, bool points) {
    for (PaintInfo& area : areas) ShiftToOrigin(area.points, origin);
    if (!points) return;
    ShiftToOrigin(points3D, origin);
    ShiftToOrigin(points2D, origin);
}

// Places the object at the lower-left corner of the element's box and sizes it to the box. It
// writes the areas, levels and settings into the parameters and records the terrain's guid in the
// object's user data. When existing is given, its data replaces the new element's, but the story,
// position, size and level are still set afresh.
bool PaintCls::CreateObject(const QV_String& partName, int16_t, uint16_t, void*, API_Element* existing) {
    QV_String terrainText;
    GuidToText(terrainText, element.header.guid);
    API_Element placed;
    API_ElementMemo memo;
    if (libPartIndex <= 0 || !NewLibPartObject(libPartIndex, placed, memo)) return false;
    // The box's width and height; fabs keeps them non-negative.
    double a = std::fabs(bounds.xMax - bounds.xMin), b = std::fabs(bounds.yMax - bounds.yMin);
    double lowest = bounds.zMin, highest = bounds.zMax;
    API_Coord origin{bounds.xMin, bounds.yMin};
    TranslateAreas(origin, true);
    if (existing != nullptr) {
        placed = *existing;
    } else {
        placed.header.layer = settings.layer;
        InitPlacedObject(placed, libPartIndex);
        QV_String name = settings.name;
        SetMemoInfoString(memo, name);
    }
    placed.header.floorInd = element.header.floorInd;
    placed.object.pos = origin;
    placed.object.xRatio = a;
    placed.object.yRatio = b;
    // The areas' heights are absolute: the level cancels the story's, which the host must give (placed at the
    // story's own level, the areas would stand that much off their terrain).
    const double storyLevel = GetStoryLevel(placed.header.floorInd);
    // A story level of 1e300 or more is treated as unknown; written then stays false and no object
    // is created.
    const bool levelKnown = storyLevel < 1e300;
    // Example: on a story at 3.0 the object's level is -3.0, which puts its base at absolute 0, so
    // an area height of 12.0 stays 12.0.
    placed.object.level = levelKnown ? -storyLevel : 0.0;
    PaintLP view(ElemKind_ColouredArea);
    view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
    QV_String macro = partName;
    int32_t terrainFlag = element.header.guid == APINULLGuid ? -1 : 0;
    const bool written = levelKnown && view.GetSetDouble(BaseParam::A, a, LPMode_Set) &&
        view.GetSetDouble(BaseParam::B, b, LPMode_Set) &&
        view.GetSetDouble(BaseIDParam::LowestLevel, lowest, LPMode_Set) &&
        view.GetSetDouble(BaseIDParam::HighestLevel, highest, LPMode_Set) &&
        view.GetSetString(BaseIDParam::MacroName, macro, LPMode_Set) &&
        PaintLP::ExchangePolygon(view, areas, LPMode_Set) &&
        view.GetSetInt(BaseIDParam::IDTerrain, terrainFlag, LPMode_Set) &&
        PaintLP::ExchangeOrigin(view, origin, LPMode_Set) && SerializeSettings(view, settings, 1) &&
        WriteCommonLPParams(view, ElemKind_ColouredArea);
    // A failure in memo writing, creation or the following host call returns before `object` and
    // the user-data record are set.
    if (!EndMemoWriting(memo, view, written) || !CreateFlaggedObject(placed, memo)) return false;
    if (HostCallWithElementGuid(placed) != NoError) return false;
    ElemDescriptor record;
    record.TerrainGuid = terrainText;
    record.AreaText = descriptor.TerrainId;
    object = placed;
    return ElemUserData_WriteRecord(record, ElemKind_ColouredArea, placed.header);
}

// Rewrites the object FindExistingObject left in earlierObject, so it needs that list to be
// non-empty. The layer changes only when flagged, the name only when edited, and of the four
// parameter fields only the flagged ones. The polygon is replaced by areas, which PrepareAreas has
// already filled with the earlier areas plus the new ones in the object's frame.
bool PaintCls::UpdateExistingObject() {
    // The area stays selected when the host will not clear it: the update is taken back.
    if (ACAPI_Element_DeselectAll() != NoError) return false;
    API_Element earlier = earlierObject[0];
    API_Element mask = EmptyChangeMask();
    MarkWhen(mask.header.layer, changed[PaintField::layer] != 0);
    earlier.header.layer = settings.layer;
    PlacedParams placed(earlier);
    if (!placed.Read()) return false;
    if (const QV_String* edited = EditedName(settings.name, nameRead, changed[PaintField::name] != 0)) {
        QV_String name = *edited;
        SetMemoInfoString(placed.memo, name);
    }
    PaintLP view(ElemKind_ColouredArea);
    placed.AttachView(view);
    PaintSettings own;
    // The object's own values are read first, so the fields the user left alone keep the object's
    // values rather than the tool's.
    bool ok = SerializeSettings(view, own, 0);
    CopyChanged(changed, own, settings);
    ok = ok && PaintLP::ExchangePolygon(view, areas, LPMode_Set) && SerializeSettings(view, own, 1);
    placed.DetachView(view);
    ok = ok && placed.Change(earlier, &mask);
    // The rebuild runs whether or not the change succeeded; ok alone decides the result.
    ACAPI_Automate(APIDo_RebuildID, nullptr, nullptr);
    return ok;
}

// The part is found first. The floor plan and the terrain's story are made current before the
// terrain is read, and areas are collected before PrepareAreas moves them into an earlier object's
// frame. A missing part or a cancelled dialog returns 0.
int32_t PaintCls::Create(Settings& store, SiteObjectDialogs& dialogs, ContourLineRefresh& contours,
                         const QV_List<API_Element>& selected, const API_Element& terrain) {
    elements = selected;
    earlierObject.Clear();
    if (!FindPart(libPartIndex)) return 0;
    if (!EnsureFloorPlanWindow(false) || !SetCurrentStory(terrain.header.floorInd)) return ErrDatabase;
    if (!ReadElement(terrain, true)) return ErrModifying;
    if (!CollectAreas(store) || !FindExistingObject() || !PrepareAreas(store)) return ErrModifying;
    const int32_t earlierCount = earlierAreas.GetCount();
    if (RunSettingsDialog(store, dialogs, SettingsMode::NewElement, true, &earlierCount) == DialogAnswer::Cancelled)
        return 0;
    // An earlier object's name the host would not tell showed empty: the tool keeps its own unless one was typed.
    const QV_String ownName = store.paint.name;
    store.paint = settings;
    if (EditedName(settings.name, nameRead, changed[PaintField::name] != 0) == nullptr) store.paint.name = ownName;
    store.misc.paintMaterial = int16_t(lastMaterial);
    store.misc.paintValue = lastValue;
    // With no earlier object a new one is placed and the contour lines are refreshed; otherwise
    // the earlier object is updated inside RunWholeCommand.
    if (earlierObject.IsEmpty()) {
        if (CreateLibPartObject(0, 0, 0, nullptr, nullptr) == 0) return ErrModifying;
        contours.RefreshContourLines(element);
    } else if (!RunWholeCommand([&] { return UpdateExistingObject(); })) {
        return ErrModifying;
    }
    ACAPI_Automate(APIDo_RebuildID, nullptr, nullptr);
    return 0;
}

// Edits the tool defaults alone, with no areas and no earlier count. The store changes only when
// the dialog is confirmed, and the result is always 0.
int32_t PaintCls::EditSettings(Settings& store, SiteObjectDialogs& dialogs) {
    settings = store.paint;
    if (RunSettingsDialog(store, dialogs, SettingsMode::ToolDefaults, false, nullptr) == DialogAnswer::Confirmed)
        store.paint = settings;
    return 0;
}

// Reads areas and settings from the first object only. The layer and name are taken even when
// reading the parameters failed, though the result still reports that failure. nameRead records
// whether the name could be read, and EditedName later relies on it.
bool PaintCls::LoadFromSelection(const QV_List<API_Element>& objects) {
    areas.Clear();
    settings.Reset();
    settings.name = QV_String("");
    if (objects.IsEmpty()) return false;
    PlacedParams placed(objects[0]);
    if (!placed.Read()) return false;
    PaintLP view(ElemKind_ColouredArea);
    placed.AttachView(view);
    const bool ok = PaintLP::ExchangePolygon(view, areas, LPMode_Get) && SerializeSettings(view, settings, 0);
    placed.DetachView(view);
    settings.layer = int16_t(objects[0].header.layer);
    nameRead = ReadElementInfoString(objects[0].header.guid, settings.name);
    return ok;
}

// Each object keeps its own parameter values except the flagged fields. The areas, read from the
// first object, are written back only when exactly one object is selected, so several objects
// never receive one object's polygon.
bool PaintCls::ApplyToSelection(QV_List<API_Element>& objects) {
    if (ACAPI_Element_DeselectAll() != NoError) return false;
    API_Element mask = EmptyChangeMask();
    MarkWhen(mask.header.layer, changed[PaintField::layer] != 0);
    const QV_String* name = EditedName(settings.name, nameRead, changed[PaintField::name] != 0);
    const bool single = objects.GetCount() == 1;
    for (int32_t i = 0; i < objects.GetCount(); ++i) {
        API_Element& o = objects[i];
        o.header.layer = settings.layer;
        PaintLP view(ElemKind_ColouredArea);
        const auto edit = [&](PaintLP& v, PaintSettings& own) {
            CopyChanged(changed, own, settings);
            return !single || PaintLP::ExchangePolygon(v, areas, LPMode_Set);
        };
        if (!ChangePlacedSettings<PaintSettings>(o, mask, view, name, edit)) return false;
    }
    return true;
}

// Works in the floor plan. When called from the 3D window it switches there first and switches
// back after a failed load and after applying; on cancel it hands was3D to RebuildCurrentWindow.
int32_t PaintCls::ModifySelected(const Settings& store, SiteObjectDialogs& dialogs,
                                 const QV_List<API_Element>& objects) {
    if (ACAPI_Element_DeselectAll() != NoError) return ErrSelectedElement;
    const bool was3D = IsCurrentWindow3D();
    if (was3D && MakeWindowDatabaseCurrent(APIWind_FloorPlanID) != NoError) return ErrDatabase;
    if (!LoadFromSelection(objects)) {
        if (was3D) MakeWindowDatabaseCurrent(APIWind_3DModelID);
        return ErrModifying;
    }
    const int32_t none = 0;
    const bool single = objects.GetCount() == 1;
    // Areas appear only for a single object, whose count of earlier areas is given as 0.
    if (RunSettingsDialog(store, dialogs, SettingsMode::Editing(objects.GetCount()), single,
                          single ? &none : nullptr) == DialogAnswer::Cancelled) {
        RebuildCurrentWindow(was3D, true, 0);
        return 0;
    }
    QV_List<API_Element> list = objects;
    const bool ok = RunWholeCommand([&] { return ApplyToSelection(list); });
    if (was3D) MakeWindowDatabaseCurrent(APIWind_3DModelID);
    if (!ok) return ErrModifying;
    ACAPI_Automate(APIDo_RebuildID, nullptr, nullptr);
    return 0;
}

// Finds the terrain through the guid held in the object's parameters, makes the terrain's story
// current and reads the terrain before refreshing the contour lines. Any failing step skips the
// refresh, and the 3D window is restored in either case.
int32_t PaintCls::Rebuild(ContourLineRefresh& contours, const API_Element& object) {
    const bool was3D = IsCurrentWindow3D();
    if (!EnsureFloorPlanWindow(false)) return ErrDatabase;
    PaintLP view(ElemKind_ColouredArea);
    API_Guid terrainGuid = APINULLGuid;
    API_Element terrain;
    const bool ok = BaseLP::AttachToElement(view, ElemKind_ColouredArea, object, terrainGuid, true) &&
        ReadTerrainByGuid(terrainGuid, terrain) && SetCurrentStory(terrain.header.floorInd) &&
        ReadElement(terrain, true);
    if (ok) contours.RefreshContourLines(element);
    if (was3D) Ensure3DWindow(false);
    return ok ? 0 : ErrModifying;
}

// Attaches an observer to each editable coloured-area object among new or copied elements. New
// elements are skipped while AddOnWroteElements holds, and other event modes are ignored. The
// answer is 1 when the event is handled or ignored, and 0 when a read, an attach or the observer
// call failed.
int32_t PaintCls::OnElementEvent(int32_t mode, const ElementHeads& heads) {
    if (mode == ElementNew && AddOnWroteElements()) return 1;
    if (mode != ElementNew && mode != ElementCopied) return 1;
    const bool ok = InFloorPlanDatabase([&] {
        for (const API_Elem_Head& head : heads) {
            API_Element e;
            ElemDescriptor record;
            bool taken = false;
            if (!ReadUpdatedElement(head, APIFilt_IsEditable, ElemKind_ColouredArea, e, record, taken)) return false;
            if (!taken) continue;
            if (ACAPI_Element_AttachObserver(e.header.guid) != NoError) return false;
            PaintLP view(ElemKind_ColouredArea);
            API_Guid terrain = APINULLGuid;
            if (!BaseLP::AttachToElement(view, ElemKind_ColouredArea, e, terrain, false)) return false;
        }
        return true;
    });
    return ok ? 1 : 0;
}
