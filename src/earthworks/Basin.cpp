/*
 * Places a basin object on a terrain from a point the user clicks. A temporary builder object, the
 * tracer, is placed over the terrain's box at the sampled height and exploded into polygons; the
 * level line around the point becomes the basin's outline, and the tracer is then deleted. Members
 * carry the state between steps: settings and the per-field changed flags from the dialogs,
 * element holding the terrain whose mesh level and skirt are read, bounds, object for the basin,
 * and the tracer. Create and UpdateBuilder run tracing, choosing, tracer removal and placing or
 * rewriting in that order, inside one command that a failing step takes back. Modify and
 * ApplyToSelected write only the edited settings fields across a selection.
 */
#include "earthworks/Basin.hpp"

#include "earthworks/BasinOutline.hpp"
#include "earthworks/EarthworkDialogs.hpp"
#include "earthworks/EarthworkSelection.hpp"
#include "earthworks/TerrainCutObject.hpp"
#include "earthworks/EarthworkSet.hpp"
#include "elements/LevelOnStory.hpp"
#include "elements/ViewedMemo.hpp"
#include "elements/WrittenMemo.hpp"
#include "elements/ChangeElementMemo.hpp"
#include "foundation/Alert.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/ErrorCode.hpp"

#include "elements/ElementHelpers.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/NewLibPartObject.hpp"
#include "elements/MeshHeightSampling.hpp"
#include "elements/ModelUpdate.hpp"
#include "elements/ParamExchange.hpp"
#include "elements/ParamIndexes.hpp"
#include "elements/StoryHelpers.hpp"
#include "elements/TerrainDraping.hpp"
#include "elements/WholeCommand.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/ModalDialog.hpp"
#include "foundation/PointInput.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "geometry/FramePolygons.hpp"
#include "geometry/ShiftToOrigin.hpp"
#include "settings/ElementSections.hpp"
#include "settings/Settings.hpp"
#include "terrain/ContourLineCls.hpp"

#include "GSArray.hpp"

#include <cmath>
#include <cstring>

namespace Basin {

// Library index of the basin part, -1 until Create finds it; PlaceBasin refuses any value not
// above zero.
int32_t BasinLibIndex = -1;

namespace {

// String index of the point prompt within the prompt table of the current language,
// PromptTableBase + LanguageIndex.
constexpr int32_t PromptPoint = 5;

// Deletes one element by wrapping its guid in a one-entry array; true only when the host reports
// NoError.
bool DeleteOne(const API_Guid& guid) {
    GS::Array<API_Guid> one;
    one.Push(guid);
    return ACAPI_Element_Delete(one) == NoError;
}

// The terrain's story made current and the terrain read (with its box and frame).
int32_t ReadTerrain(BaseCls& cls, const API_Element& terrain) {
    // The story switch must come first. A failed switch returns ErrDatabase, a failed read
    // ErrModifying and success 0, so callers can treat any non-zero result as the error to return.
    if (!SetCurrentStory(terrain.header.floorInd)) return ErrDatabase;
    return cls.ReadElement(terrain, true) ? 0 : ErrModifying;
}

// Rotation by `angle` (radians) with x negated first when mirrored, then the move to `origin`.
void ToWorld(QV_CoordLong& p, double angle, bool mirrored, const API_Coord& origin) {
    // Mirroring acts on the object's own x before rotation, so ToObject undoes the steps in
    // reverse. Example: angle pi/2, origin (10, 0), unmirrored point (1, 0) rotates to (0, 1) and
    // lands at (10, 1).
    double x = mirrored ? -p.x : p.x;
    double y = p.y;
    if (angle != 0.0) {
        const double c = std::cos(angle), s = std::sin(angle);
        const double rx = x * c - y * s;
        y = x * s + y * c;
        x = rx;
    }
    p.x = x + origin.x;
    p.y = y + origin.y;
}

// Inverse of ToWorld: subtracts the origin, rotates by -angle, then negates x when mirrored.
// Example: (10, 1) with angle pi/2 and origin (10, 0) becomes (0, 1), then (1, 0), the point
// ToWorld started from.
void ToObject(QV_CoordLong& p, double angle, bool mirrored, const API_Coord& origin) {
    double x = p.x - origin.x;
    double y = p.y - origin.y;
    if (angle != 0.0) {
        const double c = std::cos(-angle), s = std::sin(-angle);
        const double rx = x * c - y * s;
        y = x * s + y * c;
        x = rx;
    }
    p.x = mirrored ? -x : x;
    p.y = y;
}

// "perimetro_base", "mesh_skirt" and "language" into the view.
bool WriteOutlineParams(BasinLP& view, QV_List<QV_CoordLong>& outline, double skirt) {
    // The parameter takes a one-based language number, LanguageIndex plus one. The writes are
    // chained with &&, so the first one that fails stops the rest and the result is false.
    int32_t language = LanguageIndex + 1;
    return LPArrays::CodedTripleRows(view, BasinParam::Outline, outline, LPMode_Set) &&
        view.GetSetDouble(BaseIDParam::Skirt, skirt, LPMode_Set) &&
        view.GetSetInt(BasinParam::Language, language, LPMode_Set);
}

}  // namespace

// Converts, in place, an outline held in object coordinates into plan coordinates from the
// object's angle, mirror flag and position; only x and y change, so contour codes stay.
void OutlineToWorld(const API_ObjectType& object, QV_List<QV_CoordLong>& outline) {
    for (QV_CoordLong& p : outline) ToWorld(p, object.angle, object.reflected != 0, object.pos);
}

// Reverse of OutlineToWorld, used to turn a traced plan outline into the coordinates an existing
// basin stores.
void OutlineToObject(const API_ObjectType& object, QV_List<QV_CoordLong>& outline) {
    for (QV_CoordLong& p : outline) ToObject(p, object.angle, object.reflected != 0, object.pos);
}

// builderIndex 0 marks the builder part as not yet found, which CreateObject refuses, and the
// tracer starts empty.
BasinCls::BasinCls() : builderIndex(0), picked{0.0, 0.0, 0.0}, tracer{} {
    settings.SetDefaults();
    // Every changed flag starts cleared, so ApplyToSelected writes nothing until a dialog confirms
    // edits.
    std::memset(changed, 0, sizeof changed);
}

// The dialog edits a copy of the settings with its own per-field flags; TakeConfirmedEdits
// receives both together with the live settings and changed flags, and its answer goes back to the
// caller.
DialogAnswer BasinCls::RunSettingsDialog(EarthworkDialogs& dialogs, SettingsMode mode) {
    uint8_t flags[BasinFieldCount] = {};
    BasinSettings edited = settings;
    return TakeConfirmedEdits(dialogs.OpenBasinSettings(edited, flags, mode), edited, flags, settings, changed);
}

// Edits the tool defaults: the stored basin settings go in and go back to the store only on
// Confirmed. Returns 0 whatever the answer.
int32_t BasinCls::EditDefaults(Settings& store, EarthworkDialogs& dialogs) {
    settings = store.basin;
    if (RunSettingsDialog(dialogs, SettingsMode::ToolDefaults) == DialogAnswer::Confirmed) store.basin = settings;
    return 0;
}

// Places the builder object used to trace level lines, sized to the terrain box read before; the
// unnamed arguments are ignored. Without a builder index above zero and a set box it returns false
// and places nothing.
bool BasinCls::CreateObject(const QV_String& partName, int16_t, uint16_t, void*, API_Element*) {
    if (builderIndex <= 0 || !BoundsSet()) return false;
    // A story level the host cannot tell would place the tracer at a height it never gave.
    const double storyLevel = GetStoryLevel(element.header.floorInd);
    // The negated comparison makes a NaN level fail as well.
    if (!(storyLevel < UnknownStoryLevel)) return false;
    API_Element placed;
    API_ElementMemo memo;
    if (!NewLibPartObject(builderIndex, placed, memo)) return false;

    placed.header.layer = settings.layer;
    placed.header.floorInd = element.header.floorInd;
    placed.object.libInd = builderIndex;
    // The builder covers the box rectangle, anchored at its lower-left corner. Example: box x
    // 2..12 and y 5..9 give position (2, 5), xRatio 10 and yRatio 4.
    placed.object.pos = {bounds.xMin, bounds.yMin};
    placed.object.xRatio = bounds.xMax - bounds.xMin;
    placed.object.yRatio = bounds.yMax - bounds.yMin;
    // The object level is settings.level less the story level, while the Level parameter below
    // gets settings.level unchanged. Example: level 105 on a story at 100 gives an object level of
    // 5.
    placed.object.level = settings.level - storyLevel;
    QV_String info("Lodrava");
    SetMemoInfoString(memo, info);

    BasinBuilderLP view(ElemKind_Basin);
    view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
    int32_t terrainFlag = element.header.guid == APINULLGuid ? -1 : 0;
    QV_String macro = partName;
    double a = placed.object.xRatio, b = placed.object.yRatio;
    double low = bounds.zMin, high = bounds.zMax;
    double level = settings.level;
    // The part receives the story level plus the terrain's mesh level.
    double meshLevel = storyLevel + element.mesh.level;
    double skirt = element.mesh.skirtLevel;
    // Each write runs only if the ones before succeeded; EndMemoWriting is given the combined
    // result.
    const bool written = view.GetSetInt(BaseIDParam::IDTerrain, terrainFlag, LPMode_Set) &&
        view.GetSetString(BaseIDParam::MacroName, macro, LPMode_Set) &&
        view.GetSetDouble(BaseParam::A, a, LPMode_Set) && view.GetSetDouble(BaseParam::B, b, LPMode_Set) &&
        view.GetSetDouble(BaseIDParam::LowestLevel, low, LPMode_Set) &&
        view.GetSetDouble(BaseIDParam::HighestLevel, high, LPMode_Set) &&
        view.GetSetDouble(BasinBuilderParam::Level, level, LPMode_Set) &&
        view.GetSetDouble(BasinBuilderParam::MeshLevel, meshLevel, LPMode_Set) &&
        view.GetSetDouble(BaseIDParam::Skirt, skirt, LPMode_Set) && WriteCommonLPParams(view, ElemKind_Basin);
    if (!EndMemoWriting(memo, view, written)) return false;
    if (!CreateFlaggedObject(placed, memo)) return false;
    // Kept so TraceLevelLines can check that a guid was placed and DeleteTracer can remove it.
    tracer = placed;
    return true;
}

// Creates the builder, explodes it into drawing primitives in container and keeps only the
// polygons. The tracer is zeroed first, so a guid still null after CreateLibPartObject means no
// tracer was recorded.
bool BasinCls::TraceLevelLines(QV_Explode& container) {
    std::memset(static_cast<void*>(&tracer), 0, sizeof tracer);
    if (CreateLibPartObject(0, int16_t(ElemKind_Basin), 0, nullptr, nullptr) != 1 || tracer.header.guid == APINULLGuid)
        return false;
    // Only the tracer's header is passed, so only the builder is exploded.
    if (container.Run(tracer.header) != NoError) return false;
    KeepPolygonPrimitives(container);
    return true;
}

// No tracer placed counts as success; after a successful delete the tracer is zeroed again.
bool BasinCls::DeleteTracer() {
    if (tracer.header.guid == APINULLGuid) return true;
    if (!DeleteOne(tracer.header.guid)) return false;
    std::memset(static_cast<void*>(&tracer), 0, sizeof tracer);
    return true;
}

// Places the basin part with the chosen plan outline. Points are stored relative to the box's
// lower-left corner, which becomes the object's position, with both ratios 1. An empty outline or
// an unfound part returns false.
bool BasinCls::PlaceBasin(const QV_List<QV_CoordLong>& outline) {
    if (BasinLibIndex <= 0 || outline.GetCount() == 0) return false;
    API_Element placed;
    API_ElementMemo memo;
    if (!NewLibPartObject(BasinLibIndex, placed, memo)) return false;

    const API_Coord origin{bounds.xMin, bounds.yMin};
    QV_List<QV_CoordLong> relative(outline);
    ShiftToOrigin(relative, origin);
    placed.header.layer = settings.layer;
    placed.header.floorInd = element.header.floorInd;
    placed.object.ltypeInd = settings.attribute;
    placed.object.libInd = BasinLibIndex;
    placed.object.pos = origin;
    placed.object.xRatio = 1.0;
    placed.object.yRatio = 1.0;
    // Unlike the builder, the basin takes the terrain's mesh level as its object level; the
    // sampled height reaches it through the serialized settings.
    placed.object.level = element.mesh.level;
    QV_String name = settings.name;
    SetMemoInfoString(memo, name);

    BasinLP view(ElemKind_Basin);
    view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
    int32_t terrainFlag = element.header.guid == APINULLGuid ? -1 : 0;
    // SerializeSettings gets 1 here to write, where UpdateBuilder passes 0 to read the same
    // settings back.
    const bool written = LPArrays::CodedTripleRows(view, BasinParam::Outline, relative, LPMode_Set) &&
        view.GetSetInt(BaseIDParam::IDTerrain, terrainFlag, LPMode_Set) &&
        SetLPLevelOnStory(view, element.mesh.level, element.header.floorInd, LPMode_Set) &&
        WriteOutlineParams(view, relative, element.mesh.skirtLevel) && SerializeSettings(view, settings, 1);
    if (!EndMemoWriting(memo, view, written)) return false;
    // PlaceTerrainCutObject gets the placed object, its memo and the terrain element, and its
    // result is PlaceBasin's.
    return PlaceTerrainCutObject(placed, memo, ElemKind_Basin, element, descriptor.TerrainId, object);
}

// Returns 0 when done or when the user stops at a part search, dialog or point prompt, and an
// error code only when a step fails.
int32_t BasinCls::Create(Settings& store, EarthworkDialogs& dialogs, const API_Element& terrain) {
    ACAPI_Element_DeselectAll();
    if (!EnsureFloorPlanWindow(true)) return ErrDatabase;
    // Both parts must be found before any dialog; a part not found ends the command with 0.
    if (!FindLibPartOrAsk(QV_String("VY_BASIN"), BasinLibIndex, true, QV_String(), APILib_ObjectID)) return 0;
    int32_t builder = -1;
    if (!FindLibPartOrAsk(QV_String("VY3_BasinBuilder"), builder, true, QV_String(), APILib_ObjectID)) return 0;
    builderIndex = builder;
    if (const int32_t err = ReadTerrain(*this, terrain)) return err;
    QV_Poly outline;
    // The terrain's outline, read once here, is what the picked point is tested against below.
    if (!outline.ReadFromElement(terrain.header, 0)) return ErrModifying;

    // Confirmed settings go back to the store before any point is picked, so cancelling the point
    // keeps them.
    settings = store.basin;
    if (RunSettingsDialog(dialogs, SettingsMode::NewElement) == DialogAnswer::Cancelled) return 0;
    store.basin = settings;

    QV_String prompt;
    GetResString(prompt, PromptTableBase + LanguageIndex, PromptPoint);
    // Repeats until the point lies inside the terrain outline, warning after each miss; cancel
    // returns 0 and any other input error ErrSpecifyingPoint.
    for (;;) {
        API_Neig neig = {};
        const GSErrCode err =
            GetPointFromUser(picked, neig, prompt, nullptr, nullptr, nullptr, nullptr, -1, nullptr, nullptr, true);
        if (err == APIERR_CANCEL) return 0;
        if (err != NoError) return ErrSpecifyingPoint;
        // Only a result of 1 counts as inside; any other result asks again.
        if (PointInPolygonWithArcs(outline, API_Coord{picked.x, picked.y}) == 1) break;
        ShowAlert(alerts::ClickInsideTerrainWarning());
    }

    // The height sampled at the point, the tracer and the basin are one command: a step that fails, the tracer's
    // removal among them, takes it all back, and no level line around the point is a failure too.
    const bool placed = RunWholeCommand([&] {
        double height = 0.0;
        if (!CreateSquareElementAt(*this, API_Coord{picked.x, picked.y}, height)) return false;
        // The sampled height must be in settings.level before tracing, since CreateObject writes
        // it into the builder.
        settings.level = height;
        QV_Explode container;
        QV_List<QV_CoordLong> chosen;
        return TraceLevelLines(container) && ChooseOutline(container, API_Coord{picked.x, picked.y}, chosen) &&
            DeleteTracer() && PlaceBasin(chosen);
    });
    return placed ? 0 : ErrModifying;
}

// Writes the confirmed dialog edits onto each basin in the list. With nothing changed it returns
// true untouched; the first failed rewrite returns false, leaving the basins before it already
// rewritten.
bool BasinCls::ApplyToSelected(QV_List<API_Element>& basins) {
    if (!AnyFieldChanged(changed)) return true;
    // The mask marks layer and line type only when those fields were edited, though both are
    // assigned on every basin below.
    API_Element mask = EmptyChangeMask();
    MarkWhen(mask.header.layer, changed[BasinSettings::Id::layer] != 0);
    MarkWhen(mask.object.ltypeInd, changed[BasinSettings::Id::attribute] != 0);
    for (API_Element& basin : basins) {
        basin.header.layer = settings.layer;
        basin.object.ltypeInd = settings.attribute;
        // Copies into a basin's own settings only the changed short fields, ids 0 to 7 except 3,
        // and the level, leaving its other values.
        const auto copy = [&](BasinSettings& own) {
            for (int16_t id : {0, 1, 2, 4, 5, 6, 7})
                if (changed[id] != 0) own.SetShort(id, int16_t(settings.GetShort(id)));
            if (changed[BasinSettings::Id::level] != 0) own.level = settings.level;
        };
        // The name pointer is null unless the name was edited.
        const bool ok = RewriteObjectSettings<BasinLP, BasinSettings>(
            basin, ElemKind_Basin, changed[BasinSettings::Id::name] != 0 ? &settings.name : nullptr, copy,
            BasinParam::Language, mask);
        if (!ok) return false;
    }
    return true;
}

// Reads the first basin's settings, shows the dialog for the whole selection and applies confirmed
// edits, the three steps handed to ModifyEarthworkSelection as lambdas.
int32_t BasinCls::Modify(EarthworkDialogs& dialogs, const QV_List<API_Element>& basins) {
    // A copy, since ApplyToSelected takes a non-const list.
    QV_List<API_Element> list = basins;
    const auto read = [&] {
        // An empty selection makes the read fail.
        if (basins.GetCount() == 0) return false;
        const API_Element& first = basins[0];
        const bool ok = ReadObjectSettings<BasinLP>(first, ElemKind_Basin, settings);
        // Layer and line type come from the element header, not its parameters, and are taken even
        // when the read fails.
        settings.layer = first.header.layer;
        settings.attribute = first.object.ltypeInd;
        return ok;
    };
    return ModifyEarthworkSelection(
        read, [&] { return RunSettingsDialog(dialogs, SettingsMode::Editing(basins.GetCount())); },
        [&] { return ApplyToSelected(list); });
}

// Replaces the outline of the basin in object with a traced plan outline; the tracer is removed
// first, inside the same command as the rest.
bool BasinCls::ApplyUpdatedOutline(const QV_List<QV_CoordLong>& outline) {
    if (!DeleteTracer()) return false;
    QV_List<QV_CoordLong> relative(outline);
    OutlineToObject(object.object, relative);
    bool ok = false;
    {
        // The memo holder lives only in this block, so it is closed before the link below.
        ViewedMemo<BasinLP> memo(object.header.guid, ElemKind_Basin);
        if (!memo.ok) return false;
        ok = WriteOutlineParams(memo.view, relative, element.mesh.skirtLevel);
        memo.Sync();
        ok = ok && ChangeElementMemo(&object, &memo.memo) == NoError;
    }
    // The terrain's cut stays in place throughout: linking again only confirms it (an existing link is no
    // failure), so no failure can leave the basin uncut.
    return ok && LinkElementGuids(element, object);
}

// Retraces an existing basin at its stored level and replaces its outline with the level line
// related to the stored one. The linked terrain, the basin's settings and outline are read first;
// the tracing then runs as one command.
int32_t BasinCls::UpdateBuilder(const API_Element& basin) {
    if (!EnsureFloorPlanWindow(false)) return ErrDatabase;
    int32_t builder = -1;
    if (!FindLibPartOrAsk(QV_String("VY3_BasinBuilder"), builder, true, QV_String(), APILib_ObjectID)) return 0;
    builderIndex = builder;
    // Set before any read so ApplyUpdatedOutline rewrites this basin.
    object = basin;
    BasinLP view(ElemKind_Basin);
    API_Guid terrainGuid = APINULLGuid;
    if (!SetCurrentStory(basin.header.floorInd)) return ErrDatabase;
    // AttachToElement reports the linked terrain's guid; a basin without one cannot be retraced
    // and gives ErrModifying.
    if (!BaseLP::AttachToElement(view, ElemKind_Basin, basin, terrainGuid, true) || terrainGuid == APINULLGuid)
        return ErrModifying;
    API_Element terrain = {};
    terrain.header.guid = terrainGuid;
    // Reading the terrain supplies the box the builder is sized from.
    if (ACAPI_Element_Get(&terrain) != NoError || !ReadElement(terrain, true)) return ErrModifying;

    API_ElementMemo memo;
    std::memset(static_cast<void*>(&memo), 0, sizeof memo);
    // The parameter handle is required; on failure the memo's handles are disposed before
    // returning.
    if (ACAPI_Element_GetMemo(basin.header.guid, &memo, AttachMemoMask) != NoError || memo.params == nullptr) {
        ACAPI_DisposeElemMemoHdls(&memo);
        return ErrModifying;
    }
    view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
    BasinSettings stored;
    QV_List<QV_CoordLong> storedOutline;
    bool ok = SerializeSettings(view, stored, 0) &&
        LPArrays::CodedTripleRows(view, BasinParam::Outline, storedOutline, LPMode_Get);
    // The view is detached before the memo's handles are disposed, since it was attached to
    // memo.params.
    view.Detach();
    ACAPI_DisposeElemMemoHdls(&memo);
    // An outline the object cannot have been given (too short, not numbers) is refused before any tracing.
    ok = ok && storedOutline.GetCount() >= 3;
    for (const QV_CoordLong& p : storedOutline) ok = ok && std::isfinite(p.x) && std::isfinite(p.y);
    if (!ok) return ErrModifying;
    // Only the stored level is taken over, so the builder traces at the basin's own level rather
    // than the current settings' one.
    settings.level = stored.level;
    // Stored points are in object coordinates and traced lines in plan, so they are compared after
    // this conversion.
    OutlineToWorld(basin.object, storedOutline);

    // The tracer lives only inside this command: a step that fails, its removal among them, takes it back with
    // the rest. No level line left, or none meeting the basin, is a failure too: the user's basin stays as it is.
    const bool updated = RunWholeCommand([&] {
        QV_Explode container;
        QV_List<QV_CoordLong> chosen;
        // An explosion without polygons ends the command before any outline is chosen.
        return TraceLevelLines(container) && container.polygons.GetCount() > 0 &&
            ChooseUpdatedOutline(storedOutline, container, chosen) && ApplyUpdatedOutline(chosen);
    });
    return updated ? 0 : ErrModifying;
}

}  // namespace Basin
