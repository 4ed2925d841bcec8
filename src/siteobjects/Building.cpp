/*
 * Makes building objects from fill outlines on a terrain, edits placed ones, regenerates one
 * against its terrain and strips the solid links of new or copied buildings. Creation reads each
 * fill and the terrain, builds the outline's primitives, samples the terrain heights along the
 * outer ring and derives the lowest and highest levels before the dialog runs and the object is
 * placed. The work shares the class members: points3D, settings, the changed flags and the level
 * range. So SampleTerrainHeights must run before ComputeLevelRange, and both before the dialog or
 * the top level reads the range.
 */
#include "siteobjects/Building.hpp"

#include "earthworks/BasinLevel.hpp"
#include "elements/ChangeMask.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "elements/LevelOnStory.hpp"
#include "elements/MemoryHold.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/NewLibPartObject.hpp"
#include "elements/MeshHeightSampling.hpp"
#include "elements/ModelUpdate.hpp"
#include "elements/ParamIndexes.hpp"
#include "elements/SolidLinkRemoval.hpp"
#include "elements/StoryHelpers.hpp"
#include "elements/TerrainProbe.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/Encoding.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/GuidText.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "settings/ElementSections.hpp"
#include "settings/Settings.hpp"
#include "siteobjects/PlacedObject.hpp"
#include "siteobjects/PlacedOutlineObject.hpp"
#include "elements/WholeCommand.hpp"
#include "siteobjects/SiteObjectDialogs.hpp"
#include "siteobjects/PlacedSettingsChange.hpp"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {
// Added above every computed top level, so a top never sits exactly on the terrain height it was
// measured from.
constexpr double TopMargin = 0.001;
constexpr int16_t LayerField = BuildingSettings::Id::layer;
constexpr int16_t NameField = BuildingSettings::Id::name;

bool FindPart(int32_t& index) {
    // A false result makes CreateFromSelection answer 0, so a missing part ends creation with no
    // alert.
    return FindLibPartOrAsk(QV_String("VY_BUILDING"), index, true, QV_String(), APILib_ObjectID);
}

// The outer ring: up to and including the first vertex coded -1 (the whole outline when none is).
int32_t OuterRingCount(const QV_List<QV_Coord3DLong>& outline) {
    // Example: codes 0, 0, 0, -1, 0, 0 give 4, the closing vertex included; with no -1 the whole
    // count, and an empty outline gives 0.
    for (int32_t i = 0; i < outline.GetCount(); ++i)
        if (outline[i].code == -1) return i + 1;
    return outline.GetCount();
}
}  // namespace

double BuildingTopLevel(double height, double lowest, double highest) {
    // Example: height 3, lowest 10, highest 14 gives 13.001 against 14.001, so 14.001 is the top;
    // with highest 11 the top stays 13.001.
    const double top = height + lowest + TopMargin;
    return highest + TopMargin >= top ? highest + TopMargin : top;
}

BuildingCls::BuildingCls() {
    settings.SetDefaults();
    // All flags zero, so AnyFieldChanged reports nothing until a confirmed dialog sets them.
    std::memset(changed, 0, sizeof changed);
}

bool BuildingCls::SampleTerrainHeights(int32_t mode) {
    MeshBody body;
    double zMin = 0.0, zMax = 0.0;
    // Any mode other than 1 probes points3D in place, inner rings included; zMin and zMax are not
    // used here, the range comes from ComputeLevelRange.
    if (mode != 1) return ProbeTerrainHeights(body, element, points3D, zMin, zMax);
    const int32_t n = OuterRingCount(points3D);
    // Only the outer ring is copied and probed, and only its first n heights are written back;
    // inner rings keep their heights.
    QV_List<QV_Coord3DLong> ring;
    for (int32_t i = 0; i < n; ++i)
        if (!ring.Insert(points3D[i])) return false;
    if (!ProbeTerrainHeights(body, element, ring, zMin, zMax)) return false;
    for (int32_t i = 0; i < n; ++i) points3D[i].z = ring[i].z;
    return true;
}

bool BuildingCls::ComputeLevelRange() {
    const int32_t n = OuterRingCount(points3D);
    lowestLevel = DBL_MAX;
    highestLevel = -DBL_MAX;
    for (int32_t i = 0; i < n; ++i) {
        lowestLevel = std::fmin(lowestLevel, points3D[i].z);
        highestLevel = std::fmax(highestLevel, points3D[i].z);
    }
    levelDifference = highestLevel - lowestLevel;
    // No vertex leaves the range at the unset bounds: no height can be measured from them.
    return n > 0;
}

DialogAnswer BuildingCls::RunSettingsDialog(SiteObjectDialogs& dialogs, SettingsMode mode, const double* lowest,
                                            const double* difference, bool defaultMode, bool editing, bool several,
                                            bool unlinkedObject) {
    BuildingDialogState state;
    StartDialogState(state, settings);
    // A null pointer, as for tool defaults, leaves the base level and minimum height at 0.
    state.baseLevel = lowest != nullptr ? *lowest : 0.0;
    state.minHeight = difference != nullptr ? *difference : 0.0;
    state.defaultMode = defaultMode ? 1 : 0;
    state.editing = editing ? 1 : 0;
    state.several = several ? 1 : 0;
    state.unlinked = unlinkedObject ? 1 : 0;
    return TakeConfirmedEdits(dialogs.OpenBuildingSettings(state, mode), state, settings, changed);
}

bool BuildingCls::PlaceObject() {
    return PlaceOutlineObject<BuildingLP>(libPartIndex, ElemKind_Building, settings, element, points3D, true, object);
}

// One fill is a selection of one: the part, the heights, the dialog and the object as for the first of several.
int32_t BuildingCls::Create(Settings& store, SiteObjectDialogs& dialogs, const API_Element& fill,
                            const API_Element& terrain) {
    QV_List<API_Element> fills;
    if (!fills.Insert(fill)) return ErrMemory;
    return CreateFromSelection(store, dialogs, fills, terrain);
}

int32_t BuildingCls::CreateFromSelection(Settings& store, SiteObjectDialogs& dialogs, const QV_List<API_Element>& fills,
                                         const API_Element& terrain) {
    if (fills.IsEmpty()) return EditSettings(store, dialogs);
    if (!FindPart(libPartIndex)) return 0;
    // Each fill's header goes into pickHead before the element and its primitives are read, in the
    // same way for the later fills in the loop.
    pickHead = fills[0].header;
    if (!ReadElement(terrain, true) ||
        !BuildPrimitives(PrimitiveOptions().FillPrims().AllRings().CloseCodes().MarkRingEnds()))
        return ErrModifying;
    // The heights are probed by slabs made and deleted in the command: a cancel takes them back with no step.
    const bool ok = RunCommand(ExternalCommandUndoText(), [&]() -> CommandEnd {
        if (!SampleTerrainHeights(1) || !ComputeLevelRange()) return CommandEnd::Failed;
        // The dialog starts from the tool's stored settings, not from what an earlier run left in
        // the member.
        settings = store.building;
        if (RunSettingsDialog(dialogs, SettingsMode::NewElement, &lowestLevel, &levelDifference, false, false, false,
                              false) == DialogAnswer::Cancelled)
            return CommandEnd::Cancelled;
        // The answers become the tool's settings with the buildings they made: a failed command keeps neither.
        MemoryHold<BuildingSettings> answers(store.building);
        store.building = settings;
        if (!PlaceObject()) return CommandEnd::Failed;
        // The first dialog's height serves every later fill, whose top is its own lowest level
        // plus that height plus the margin; example: lowest 12, height 3 gives 15.001.
        const double height = settings.height;
        for (int32_t i = 1; i < fills.GetCount(); ++i) {
            pickHead = fills[i].header;
            if (!ReadElement(terrain, true) ||
                !BuildPrimitives(PrimitiveOptions().FillPrims().AllRings().CloseCodes().MarkRingEnds()) ||
                !SampleTerrainHeights(1) || !ComputeLevelRange())
                return CommandEnd::Failed;
            settings.height = height;
            settings.topLevel = lowestLevel + height + TopMargin;
            if (!PlaceObject()) return CommandEnd::Failed;
        }
        // Without this the held copy puts the earlier tool settings back into the store when the
        // command fails.
        answers.Kept();
        return CommandEnd::Done;
    });
    return ok ? 0 : ErrModifying;
}

int32_t BuildingCls::EditSettings(Settings& store, SiteObjectDialogs& dialogs) {
    settings = store.building;
    // Tool defaults: no levels and the height not edited; the store changes only on OK, and the
    // answer is 0 either way.
    if (RunSettingsDialog(dialogs, SettingsMode::ToolDefaults, nullptr, nullptr, true, false, false, false) ==
        DialogAnswer::Confirmed)
        store.building = settings;
    return 0;
}

bool BuildingCls::ReadObject(const QV_List<API_Element>& buildings) {
    if (buildings.IsEmpty()) return false;
    const API_Element& first = buildings[0];
    BuildingLP probe(ElemKind_Building);
    API_Guid terrainGuid = APINULLGuid;
    // The linked terrain's guid comes back in terrainGuid; it stays null for a building with no
    // terrain.
    if (!BaseLP::AttachToElement(probe, ElemKind_Building, first, terrainGuid, true)) return false;
    points3D.Clear();
    PlacedParams placed(first);
    if (!placed.Read()) return false;
    BuildingLP view(ElemKind_Building);
    placed.AttachView(view);
    bool ok = SerializeSettings(view, settings, 0);
    // Only one linked building gets its outline and terrain heights read; several, or an unlinked
    // one, show zero levels and set unlinked for the dialog.
    if (terrainGuid != APINULLGuid && buildings.GetCount() < 2) {
        ok = ok && BaseIDLP::ExchangePerimetroBase(view, points3D, LPMode_Get);
        placed.DetachView(view);
        API_Element terrain;
        ok = ok && ReadTerrainByGuid(terrainGuid, terrain) && ReadElement(terrain, true);
        if (!ok) return false;
        TransformCoordsByPlacement(first, points3D, true);
        if (!SampleTerrainHeights(1) || !ComputeLevelRange()) return false;
        unlinked = 0;
    } else {
        placed.DetachView(view);
        if (!ok) return false;
        lowestLevel = highestLevel = levelDifference = 0.0;
        unlinked = 1;
    }
    settings.layer = int16_t(first.header.layer);
    // Cleared first so a failed read leaves no stale name; nameRead records whether the read
    // succeeded, which EditedName uses when the edits are written.
    settings.name = QV_String("");
    nameRead = ReadElementInfoString(first.header.guid, settings.name);
    return true;
}

bool BuildingCls::ApplyToObjects(QV_List<API_Element>& buildings) {
    // Nothing confirmed as changed: no building is touched and the answer is success.
    if (!AnyFieldChanged(changed)) return true;
    API_Element mask = EmptyChangeMask();
    // The layer enters the change mask only when its field was edited.
    MarkWhen(mask.header.layer, changed[LayerField] != 0);
    const QV_String* name = EditedName(settings.name, nameRead, changed[NameField] != 0);
    for (int32_t i = 0; i < buildings.GetCount(); ++i) {
        API_Element& building = buildings[i];
        building.header.layer = settings.layer;
        BuildingLP view(ElemKind_Building);
        const auto edit = [&](BuildingLP&, BuildingSettings& own) {
            // Each changed field except layer and name is copied into the building's own settings;
            // unchanged fields keep each building's values.
            for (int16_t id = 0; id < BuildingFieldCount; ++id) {
                if (changed[id] == 0 || id == LayerField || id == NameField) continue;
                own.CopyField(settings, id);
            }
            return true;
        };
        if (!ChangePlacedSettings<BuildingSettings>(building, mask, view, name, edit)) return false;
    }
    return true;
}

int32_t BuildingCls::Modify(SiteObjectDialogs& dialogs, const QV_List<API_Element>& buildings) {
    // The edit needs the floor plan database: a 3D window is left for it, shown again and rebuilt
    // while the dialog is open, and left again before the writes.
    const bool was3D = IsCurrentWindow3D();
    // The buildings stay selected when the host will not clear them: the edit is not begun.
    if (ACAPI_Element_DeselectAll() != NoError) return ErrSelectedElement;
    if (was3D && MakeWindowDatabaseCurrent(APIWind_FloorPlanID) != NoError) return ErrDatabase;
    QV_List<API_Element> list = buildings;
    const bool ok = RunWholeCommand([&] {
        if (!ReadObject(list)) return false;
        if (was3D) {
            MakeWindowDatabaseCurrent(APIWind_3DModelID);
            ACAPI_Automate(APIDo_RebuildID, nullptr, nullptr);
        }
        // A cancelled dialog ends the command as done with nothing written, so Modify answers 0.
        if (RunSettingsDialog(dialogs, SettingsMode::Editing(buildings.GetCount()), &lowestLevel, &levelDifference,
                              false, true, list.GetCount() >= 2, unlinked != 0) == DialogAnswer::Cancelled)
            return true;
        if (was3D && MakeWindowDatabaseCurrent(APIWind_FloorPlanID) != NoError) return false;
        return ApplyToObjects(list);
    });
    // The 3D window comes back whether or not the command succeeded.
    if (was3D) {
        MakeWindowDatabaseCurrent(APIWind_3DModelID);
        ACAPI_Automate(APIDo_RebuildID, nullptr, nullptr);
    }
    return ok ? 0 : ErrModifying;
}

bool BuildingCls::RebuildObject(const API_Element& building) {
    BuildingLP probe(ElemKind_Building);
    // Past this call the building is no longer linked, which is why each later failure goes
    // through fail.
    if (!TakeFromTerrain(*this, probe, ElemKind_Building, building)) return false;
    // From here on a failure must not leave the building standing unlinked.
    const auto fail = [&] {
        LinkElementGuids(element, building);
        return false;
    };
    PlacedParams placed(building);
    if (!placed.Read()) return fail();
    BuildingLP view(ElemKind_Building);
    placed.AttachView(view);
    points3D.Clear();
    bool ok = BaseIDLP::ExchangePerimetroBase(view, points3D, LPMode_Get) && SerializeSettings(view, settings, 0);
    placed.DetachView(view);
    if (!ok || points3D.IsEmpty()) return fail();
    TransformCoordsByPlacement(building, points3D, true);
    if (!SampleTerrainHeights(1) || !ComputeLevelRange()) return fail();
    // BuildingTopLevel keeps the top at or above the highest outline point, unlike creation's
    // later fills.
    double top = BuildingTopLevel(settings.height, lowestLevel, highestLevel);
    settings.topLevel = top;
    // Reverses the earlier transform, so the outline goes back to the object's own coordinates
    // before it is written.
    TransformCoordsByPlacement(building, points3D, false);
    // The top level is split into the two parameters written next, zzyzx and the negative level.
    Basin::BasinLevelParams level = Basin::SplitLevel(top);
    placed.AttachView(view);
    ok = BaseIDLP::ExchangePerimetroBase(view, points3D, LPMode_Set) &&
        SetLPLevelOnStory(view, element.mesh.level, building.header.floorInd, LPMode_Set) &&
        view.GetSetDouble(BaseParam::Zzyzx, level.zzyzx, LPMode_Set) &&
        view.GetSetDouble(BuildingParam::NegativeLevel, level.negativeLevel, LPMode_Set);
    placed.DetachView(view);
    API_Element changedElement = building;
    API_Element mask;
    // An all-zero mask, so no header field is written, only the parameters set on the view.
    std::memset(static_cast<void*>(&mask), 0, sizeof mask);
    if (!ok || !placed.Change(changedElement, &mask)) return fail();
    // Success relinks the rebuilt building to its terrain as well.
    return LinkElementGuids(element, building);
}

int32_t BuildingCls::Rebuild(const API_Element& building) {
    points3D.Clear();
    const bool was3D = IsCurrentWindow3D();
    // Without the floor plan the answer is 42 and nothing is begun.
    if (!EnsureFloorPlanWindow(false)) return ErrDatabase;
    // A building that cannot stand again is taken back whole, linked to its terrain as it was.
    const bool ok = RunWholeCommand([&] { return RebuildObject(building); });
    if (was3D) Ensure3DWindow(false);
    return ok ? 0 : ErrModifying;
}

int32_t BuildingCls::RefreshObjects(const ElementHeads& heads) {
    // 1 when the links of the buildings among the heads were removed, otherwise 0.
    return RemoveLinksOfKind(heads, ElemKind_Building) ? 1 : 0;
}

int32_t BuildingCls::OnElementEvent(int32_t mode, const ElementHeads& heads) {
    // New elements the add-on itself writes are skipped, so the links its own buildings were just
    // given stay.
    if (mode == ElementNew && AddOnWroteElements()) return 1;
    if (mode == ElementNew || mode == ElementCopied) return RefreshObjects(heads);
    return 1;
}
