// The sidewalk commands: a sidewalk between two picked sides of a hatch, the defaults, placed sidewalks edited
// together and one sidewalk laid on its terrain again on the data update.
#include "earthworks/Sidewalk.hpp"

#include "earthworks/AlignmentGeometry.hpp"
#include "earthworks/EarthworkDialogs.hpp"
#include "earthworks/EarthworkRefusal.hpp"
#include "earthworks/EarthworkSelection.hpp"
#include "earthworks/EarthworkSet.hpp"
#include "earthworks/PlacedBodyFault.hpp"
#include "elements/LevelOnStory.hpp"
#include "elements/ViewedMemo.hpp"
#include "elements/WrittenMemo.hpp"
#include "elements/ChangeElementMemo.hpp"
#include "elements/ContourLineRefresh.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/MeshHeightSampling.hpp"
#include "elements/ObjectSets.hpp"
#include "elements/OutlinePrims.hpp"
#include "elements/ParamExchange.hpp"
#include "elements/ParamIndexes.hpp"
#include "elements/TerrainDraping.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/DialogLayouts.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "geometry/ScanlineRings.hpp"
#include "settings/ElementSections.hpp"
#include "settings/Settings.hpp"
#include "terrain/ContourLineCls.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace {
// The library index of "VY_SIDEWALK", -1 until Create's FindLibPartOrAsk fills it; BuildObjects
// hands it to the placed set.
int32_t SidewalkLibIndex = -1;

// Moves a chain's x and y between world coordinates and the object's local frame (toWorld picks
// which way), index by index, through a list at z 0. The chain's z and codes are untouched, so
// heights survive the round trip.
void ChainToWorld(const API_Element& object, QV_List<QV_Coord3DLong>& chain, bool toWorld) {
    QV_List<API_Coord3D> points;
    for (int32_t i = 0; i < chain.GetCount(); ++i) points.Insert(API_Coord3D{chain[i].x, chain[i].y, 0.0});
    if (toWorld)
        ObjectLocalToWorld3D(object, points);
    else
        WorldToObjectLocal3D(object, points);
    for (int32_t i = 0; i < chain.GetCount(); ++i) chain[i].x = points[i].x, chain[i].y = points[i].y;
}
}  // namespace

// Only the first n points are paired, n being the shorter count. Example: with 5 and 3 points,
// indices 0 to 2 are copied, and the longer list's last two keep their own z.
void CopyHeightsAcross(QV_List<QV_Coord3DLong>& first, QV_List<QV_Coord3DLong>& second, bool fromFirst) {
    const int32_t n = first.GetCount() < second.GetCount() ? first.GetCount() : second.GetCount();
    for (int32_t i = 0; i < n; ++i) {
        if (fromFirst)
            second[i].z = first[i].z;
        else
            first[i].z = second[i].z;
    }
}

// With side 0, a CopyEdgeHeights call would give chainA the heights of chainB.
SideWalkCls::SideWalkCls() : side(0) {
    settings.SetDefaults();
    std::memset(changed, 0, sizeof changed);
}

void SideWalkCls::CopyEdgeHeights() { CopyHeightsAcross(chainA, chainB, side != 0); }

// The record and working copies both start from the current settings. With option 1 the width is
// locked. Only a confirmed answer lets TakeConfirmedEdits write back into settings and changed.
DialogAnswer SideWalkCls::RunSidewalkSettingsDialog(EarthworkDialogs& dialogs, SettingsMode mode, int32_t option) {
    SidewalkDialogState state;
    state.record = settings;
    state.work = settings;
    state.width = 0.1;
    state.widthLocked = option == 1 ? 1 : 0;
    const DialogAnswer answer =
        RunStateLayouts(state, [&](int32_t layout) { return dialogs.OpenSidewalkSettings(state, layout, mode); });
    return TakeConfirmedEdits(answer, state, settings, changed);
}

// The store takes the edited defaults only on confirm; a cancel leaves them as they were and still
// answers 0.
int32_t SideWalkCls::EditDefaults(Settings& store, EarthworkDialogs& dialogs) {
    settings = store.sidewalk;
    if (RunSidewalkSettingsDialog(dialogs, SettingsMode::ToolDefaults, 0) == DialogAnswer::Confirmed)
        store.sidewalk = settings;
    return 0;
}

int32_t SideWalkCls::Create(Settings& store, EarthworkDialogs& dialogs, ContourLineRefresh& contours,
                            const API_Element& fill, const API_Element& terrain) {
    // A missing library part ends the command quietly with 0.
    if (!FindLibPartOrAsk(QV_String("VY_SIDEWALK"), SidewalkLibIndex, true, QV_String(), APILib_ObjectID)) return 0;
    pickHead = fill.header;
    // The terrain and its fill primitives are read before any dialog opens, so a failure here asks
    // the user nothing.
    if (!ReadElement(terrain, true) || !BuildPrimitives(PrimitiveOptions().FillPrims().CloseCodes()))
        return ErrModifying;
    settings = store.sidewalk;
    // A cancel answers 0 and leaves the store untouched. After a confirm the store keeps the new
    // settings even if a later step fails.
    if (RunSidewalkSettingsDialog(dialogs, SettingsMode::NewElement, 0) == DialogAnswer::Cancelled) return 0;
    store.sidewalk = settings;
    bool inputFailed = false;
    // A failed point input answers ErrSpecifyingPoint; a cancelled one answers 0.
    if (!InputPolygonStep(*this, &inputFailed)) return inputFailed ? ErrSpecifyingPoint : 0;
    if (!SplitRingAtSides(*this)) return 0;
    // side 1: the built second edge takes the first edge's heights, and BuildObjects records this
    // as leftSide.
    side = 1;
    // When the failed command has already shown a warning, the user has been told, so the answer
    // is 0 rather than ErrModifying.
    const int told = WarningsShown();
    if (!RunCommand(ExternalCommandUndoText(),
                    [&] { return BuildPointElementFromList(*this) ? BuildObjects() : CommandEnd::Failed; }))
        return WarningsShown() != told ? 0 : ErrModifying;
    contours.RefreshContourLines(element);
    return 0;
}

// Each object of the set gets the layer, both edges, the role text as Operatore, the terrain flag
// (-1 when the terrain element has no guid, else 0), the settings (1 writes), and the level from
// the terrain's mesh level and floor. The && chain stops at the first failure; EndMemoWriting is
// called either way, with `written` reporting the outcome.
bool SideWalkCls::WriteSidewalkObject(API_Element& placed, API_ElementMemo& memo, int32_t layer,
                                      const QV_String& role) {
    placed.header.layer = layer;
    SideWalkLP view(ElemKind_Sidewalk);
    view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
    QV_String operatorText = role;
    int32_t terrainFlag = element.header.guid == APINULLGuid ? -1 : 0;
    const bool written = BaseIDLP::ExchangePerimetroBaseSX(view, chainA, LPMode_Set) &&
        BaseIDLP::ExchangePerimetroBaseDX(view, chainB, LPMode_Set) &&
        view.GetSetString(BaseIDParam::Operatore, operatorText, LPMode_Set) &&
        view.GetSetInt(BaseIDParam::IDTerrain, terrainFlag, LPMode_Set) && SerializeSettings(view, settings, 1) &&
        SetLPLevelOnStory(view, element.mesh.level, element.header.floorInd, LPMode_Set) &&
        WriteCommonLPParams(view, ElemKind_Sidewalk);
    if (!EndMemoWriting(memo, view, written)) return false;
    // The element is created with its memo before the host call, so that call can use the placed
    // element's guid.
    if (CreateElementWithMemo(&placed, &memo, true) != NoError) return false;
    return HostCallWithElementGuid(placed) == NoError;
}

// PlaceEarthworkSet calls WriteSidewalkObject once for each of the set's objects, then runs the
// closing callback.
CommandEnd SideWalkCls::BuildObjects() {
    EarthworkSetSpec spec{ElemKind_Sidewalk, SidewalkLibIndex, settings.layer, settings.pen, settings.name};
    spec.originalLink = false;
    return PlaceEarthworkSet(
        *this, spec,
        [this](API_Element& placed, API_ElementMemo& memo, int32_t layer, const QV_String& role) {
            return WriteSidewalkObject(placed, memo, layer, role);
        },
        object,
        [this] {
            // The set has reversed the second edge, so both run the same way and heights pair up across the strip.
            settings.leftSide = side != 0 ? 1 : 0;
            CopyEdgeHeights();
        });
}

// The sidewalk's edges and settings are read from its parameters and moved to world coordinates.
// They are then draped again on the terrain the link names, moved back to the object's frame and
// written, all in one command.
int32_t SideWalkCls::Update(ContourLineRefresh& contours, const API_Element& picked) {
    // Answers ErrDatabase when the floor plan cannot be made the current window.
    if (!EnsureFloorPlanWindow(false)) return ErrDatabase;
    SideWalkLP link(ElemKind_Sidewalk);
    API_Guid terrainGuid = APINULLGuid;
    // Attaching the link also yields the guid of the terrain that the sidewalk lies on.
    if (!BaseLP::AttachToElement(link, ElemKind_Sidewalk, picked, terrainGuid, false)) return ErrModifying;
    API_Element terrain = {};
    terrain.header.guid = terrainGuid;
    if (ACAPI_Element_Get(&terrain) != NoError || !ReadElement(terrain, false)) return ErrModifying;
    ViewedMemo<SideWalkLP> memo(picked.header.guid, ElemKind_Sidewalk);
    chainA.Clear();
    chainB.Clear();
    if (!memo.ok || !BaseIDLP::ExchangePerimetroBaseSX(memo.view, chainA, LPMode_Get) ||
        !BaseIDLP::ExchangePerimetroBaseDX(memo.view, chainB, LPMode_Get) ||
        !SerializeSettings(memo.view, settings, 0) || chainA.GetCount() == 0)
        return ErrModifying;
    // Stored running beside chainA; turned back to the order the side split gave it when the sidewalk was made, in
    // which its heights were sampled then.
    ReverseChain(chainB);
    // Draping works in world coordinates, so both edges leave the object's frame first.
    ChainToWorld(picked, chainA, true);
    ChainToWorld(picked, chainB, true);
    int32_t code = ErrModifying;
    const int told = WarningsShown();
    const bool ok = RunCommand(ExternalCommandUndoText(), [&] {
        if (!BuildPointElementFromList(*this)) {
            code = ErrCalculatingAltitudes;
            return CommandEnd::Failed;
        }
        // Stored again beside chainA.
        ReverseChain(chainB);
        // Both frames are moved by the first edge's first draped point.
        const API_Coord origin{chainA[0].x, chainA[0].y};
        TranslateCoords2D(frameFirst, origin);
        TranslateCoords2D(frameSecond, origin);
        // Heights go across the strip the way the build sent them, so an update of an unchanged terrain keeps
        // the profile.
        side = settings.leftSide == 1 ? 1 : 0;
        CopyEdgeHeights();
        ChainToWorld(picked, chainA, false);
        ChainToWorld(picked, chainB, false);
        // The skirt goes through a local because GetSetDouble takes its value by reference.
        double skirt = meshSkirt;
        bool written = BaseIDLP::ExchangePerimetroBaseSX(memo.view, chainA, LPMode_Set) &&
            BaseIDLP::ExchangePerimetroBaseDX(memo.view, chainB, LPMode_Set) &&
            ExchangeCoordLists(memo.view, frameFirst, frameSecond) &&
            memo.view.GetSetDouble(BaseIDParam::Skirt, skirt, LPMode_Set) &&
            SetLPLevelOnStory(memo.view, terrain.mesh.level, picked.header.floorInd, LPMode_Set);
        // The view's writes reach the memo only after Sync, so the change below carries them.
        memo.Sync();
        API_Element changedObject = picked;
        // Once the picked sidewalk is rewritten, partners that fail keep it so.
        if (!written || ChangeElementMemo(&changedObject, &memo.memo) != NoError) return CommandEnd::Failed;
        if (SyncSiblingObjects(picked.header, ElemKind_Sidewalk, false) == 0) return CommandEnd::KeepSoFar;
        // Parameters edited by hand that build no body are not carried on to the terrain.
        return RefuseFaultyPlaced(picked, ElemKind_Sidewalk) ? CommandEnd::Done : CommandEnd::Failed;
    });
    // `code` stays ErrModifying unless the altitudes could not be computed; a shown warning turns
    // any failure into 0.
    if (!ok) return WarningsShown() != told ? 0 : code;
    contours.RefreshContourLines(element);
    return 0;
}

bool SideWalkCls::ApplyToSelected(QV_List<API_Element>& sidewalks) {
    // When no field was marked changed in the dialog, no sidewalk is touched.
    if (!AnyFieldChanged(changed)) return true;
    // Layer, name and pen stay each sidewalk's own: only the parameters' fields are edited together.
    const API_Element mask = EmptyChangeMask();
    for (int32_t i = 0; i < sidewalks.GetCount(); ++i) {
        API_Element& sidewalk = sidewalks[i];
        ViewedMemo<SideWalkLP> memo(sidewalk.header.guid, ElemKind_Sidewalk);
        if (!memo.ok) return false;
        SidewalkSettings own;
        // Each sidewalk's own record is read, only the changed fields are overwritten, and it is
        // written back, so its unchanged fields keep their values.
        bool ok = SerializeSettings(memo.view, own, 0);
        // Ids 0 and 1 are never copied, and the pen is skipped as well.
        for (int16_t id = 2; id < SidewalkFieldCount; ++id) {
            if (changed[id] == 0 || id == SidewalkSettings::Id::pen) continue;
            own.CopyField(settings, id);
        }
        ok = ok && SerializeSettings(memo.view, own, 1);
        memo.Sync();
        GS::Array<API_Guid> one;
        one.Push(sidewalk.header.guid);
        // With an empty change mask, only the memo's parameters are changed.
        ok = ok && ACAPI_Element_ChangeParameters(one, &sidewalk, &memo.memo, &mask) == NoError;
        // The first failure stops the loop; the sidewalks handled before it stay changed.
        if (!ok || SyncSiblingObjects(sidewalk.header, ElemKind_Sidewalk, false) == 0) return false;
        if (!RefuseFaultyPlaced(sidewalk, ElemKind_Sidewalk)) return false;
    }
    return true;
}

int32_t SideWalkCls::Modify(EarthworkDialogs& dialogs, const QV_List<API_Element>& sidewalks) {
    // A copy is made because ApplyToSelected takes a list it may change.
    QV_List<API_Element> list = sidewalks;
    return ModifyEarthworkSelection(
        [&] { return ReadSetSettings<SideWalkLP>(sidewalks, ElemKind_Sidewalk, settings); },
        [&] { return RunSidewalkSettingsDialog(dialogs, SettingsMode::Editing(sidewalks.GetCount()), 1); },
        [&] { return ApplyToSelected(list); });
}

// The volume is the plan area of the ring round the two edges times the thickness. Example: edges
// (0,0)→(10,0) and (0,2)→(10,2) with thickness 0.15 give an area of 20 and a volume of 3.0.
bool SidewalkPavement(const API_Element& sidewalk, double& volume) {
    ViewedMemo<SideWalkLP> memo(sidewalk.header.guid, ElemKind_Sidewalk);
    QV_List<QV_Coord3DLong> first, second;
    double thickness = 0.0;
    if (!memo.ok || !memo.view.GetSetDouble(SideWalkParam::Thickness, thickness, LPMode_Get) ||
        !BaseIDLP::ExchangePerimetroBaseSX(memo.view, first, LPMode_Get) ||
        !BaseIDLP::ExchangePerimetroBaseDX(memo.view, second, LPMode_Get))
        return false;
    // Both edges run the same way: the first and the second turned round go once round the walk.
    std::vector<API_Coord> ring;
    for (const QV_Coord3DLong& p : first) ring.push_back({p.x, p.y});
    for (int32_t i = second.GetCount() - 1; i >= 0; --i) ring.push_back({second[i].x, second[i].y});
    // fabs makes the answer the same whichever way the ring turns.
    volume = std::fabs(Scanline::RingArea(ring)) * thickness;
    return true;
}
