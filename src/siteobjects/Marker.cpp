/*
 * Places and edits the add-on's spot-height markers. RunMarker reads the selection and picks the
 * command. Nothing selected places a point marker listing the current story's points, and a lone
 * terrain places level markers on it. A selection of markers only opens their settings for
 * editing. Each command fills `settings` (and the `changed` flags) through the settings dialog,
 * then changes the project inside RunWholeCommand so a failure takes its changes back. New markers
 * come from CreateMarker, which tags each with its kind so later runs collect it; Rebuild redoes
 * one marker's heights against its terrain.
 */
#include "siteobjects/Marker.hpp"

#include "elements/WrittenMemo.hpp"
#include "elements/ChangeMask.hpp"
#include "elements/ActiveStory.hpp"
#include "elements/AddOnObjects.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/ElementQueries.hpp"
#include "elements/FloorPlanDatabase.hpp"
#include "elements/LibPartViews.hpp"
#include "elements/NewLibPartObject.hpp"
#include "elements/ParamIndexes.hpp"
#include "elements/StoryHelpers.hpp"
#include "elements/TerrainProbe.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/LibPart.hpp"
#include "foundation/PointInput.hpp"
#include "foundation/SelectionHelpers.hpp"
#include "geometry/OutlineSegmentAtPoint.hpp"
#include "settings/ElementSections.hpp"
#include "settings/Settings.hpp"
#include "siteobjects/PlacedObject.hpp"
#include "siteobjects/PlacedSettingsChange.hpp"
#include "elements/WholeCommand.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "siteobjects/SiteObjectDialogs.hpp"

#include <cstring>

namespace {
constexpr int32_t PromptDefinePoint = 5;
constexpr int16_t LayerField = SpotHeightSettings::Id::layer;

// Looks the library part up by name, letting the user answer when it is not found. Callers end
// quietly with 0 when this is false.
bool FindPart(const char* name, int32_t& index) {
    return FindLibPartOrAsk(QV_String(name), index, true, QV_String(), APILib_ObjectID);
}

// Read anew on each click, from the prompt table of the current language.
QV_String Prompt() {
    QV_String prompt;
    GetResString(prompt, PromptTableBase + LanguageIndex, PromptDefinePoint);
    return prompt;
}

// A clicked point: 0 when clicked, the host's code otherwise.
GSErrCode AskPoint(API_Coord& point) {
    // `point` is written even when the input failed; callers use it only on NoError.
    API_Coord3D p = {};
    API_Neig neig = {};
    const GSErrCode err =
        GetPointFromUser(p, neig, Prompt(), nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr, true);
    point = API_Coord{p.x, p.y};
    return err;
}

// The marker's fields whose flag is set, but the layer (the element's).
void CopyChanged(const uint8_t changed[MarkerFieldCount], SpotHeightSettings& target,
                 const SpotHeightSettings& source) {
    for (int16_t id = 0; id < MarkerFieldCount; ++id) {
        if (changed[id] != 0 && id != LayerField) target.CopyField(source, id);
    }
}

// A new marker object of the library part, from the host's object defaults, with its settings written by `write`.
template <class View, class Write>
bool CreateMarker(int32_t libIndex, int32_t kind, int16_t layer, int16_t story, const API_Coord& pos, Write write) {
    API_Element placed;
    API_ElementMemo memo;
    if (!NewLibPartObject(libIndex, placed, memo)) return false;
    placed.header.layer = layer;
    placed.header.floorInd = story;
    InitPlacedObject(placed, libIndex);
    placed.object.pos = pos;
    View view;
    view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
    const bool written = write(view);
    if (!EndMemoWriting(memo, view, written) || CreateElementWithMemo(&placed, &memo, true) != NoError) return false;
    if (ACAPI_Element_AttachObserver(placed.header.guid) != NoError) return false;
    return ElemUserData_WriteRecord(ElemDescriptor(), kind, placed.header);
}
}  // namespace

// Example: prefix P and number 7 give P, a space, then 7 as FormatZeroPaddedNumber pads it. An
// empty prefix gives the digits alone, and a negative number is written as 0.
QV_String PointMarkerCode(const QV_String& prefix, int32_t number) {
    QV_String code = prefix;
    if (!prefix.IsEmpty()) code += " ";
    QV_String digits;
    code += FormatZeroPaddedNumber(digits, uint32_t(number < 0 ? 0 : number));
    return code;
}

// An empty font name falls back to a fixed default; no field starts out changed.
MarkerCls::MarkerCls(const QV_String& font) {
    settings.SetDefaults(font.IsEmpty() ? QV_String("Arial") : font);
    std::memset(changed, 0, sizeof changed);
}

// The dialog edits a copy of `settings`; TakeConfirmedEdits turns its answer into the new settings
// and changed flags.
DialogAnswer MarkerCls::RunSettingsDialog(SiteObjectDialogs& dialogs, SettingsMode mode, bool levelMarker, bool editing,
                                          bool pointMarkersOnly) {
    MarkerDialogState state;
    state.record = settings;
    state.levelMarker = levelMarker ? 1 : 0;
    state.editing = editing ? 1 : 0;
    state.pointMarkersOnly = pointMarkersOnly ? 1 : 0;
    return TakeConfirmedEdits(dialogs.OpenSpotHeightSettings(state, mode), state, settings, changed);
}

// With no points nothing is created and the result is still true, so PlacePointMarker's command
// then only deletes the story's older markers. The marker stands at the origin and carries three
// arrays: codes, coordinates with each point's value as z, and comments.
bool MarkerCls::CreatePointMarkerObject(int16_t story) {
    if (pointCoords.IsEmpty()) return true;
    return CreateMarker<MarkerPtLP>(pointMarkerPart, ElemKind_PointMarker, settings.layer, story, API_Coord{0.0, 0.0},
                                    [&](MarkerPtLP& view) {
                                        return SerializeSettings(view, settings, 1) &&
                                            MarkerPtLP::ExchangeStringArrayA(view, pointCodes, LPMode_Set) &&
                                            MarkerPtLP::ExchangeDoubleList(view, pointCoords, LPMode_Set) &&
                                            MarkerPtLP::ExchangeStringArrayB(view, pointComments, LPMode_Set);
                                    });
}

int32_t MarkerCls::PlacePointMarker(Settings& store, SiteObjectDialogs& dialogs) {
    // The marker lists the current story's points and replaces its markers: a story the host cannot tell has none.
    const int16_t story = ActiveStoryIndex();
    if (story == NoActiveStory || !EnsureFloorPlanWindow(true)) return ErrDatabase;
    if (!FindPart("VY_POINT_MARKER", pointMarkerPart)) return 0;
    // The confirmed settings go back into the store before anything is placed, even when placing
    // then fails.
    settings = store.marker;
    if (RunSettingsDialog(dialogs, SettingsMode::NewElement, false, false, false) == DialogAnswer::Cancelled) return 0;
    store.marker = settings;
    QV_List<API_Element> markers, points;
    if (!CollectAddOnObjects(ElemKind_PointMarker, API_ObjectID, Leave3D::Yes, markers) ||
        !CollectAddOnObjects(ElemKind_Point, API_HotspotID, Leave3D::Yes, points))
        return ErrObjectsUnread;
    // Points of other stories are skipped. The three lists grow together, so index i of each
    // describes the same point.
    for (const API_Element& p : points) {
        if (p.header.floorInd != story) continue;
        ElemDescriptor d;
        // Every point listed is one of the add-on's: a record the host will not give now would leave it off the
        // marker unseen.
        if (!d.FromElement(ElemKind_Point, p.header, true)) return ErrObjectDataUnread;
        // A point without a comment still fills its cell of the text array.
        const QV_String comment = d.Note.HasBuffer() ? d.Note : QV_String("");
        if (!pointCoords.Insert(API_Coord3D{p.hotspot.pos.x, p.hotspot.pos.y, d.Value}) ||
            !pointCodes.Insert(PointMarkerCode(d.Name, d.Number)) || !pointComments.Insert(comment))
            return ErrModifying;
    }
    const bool ok = RunWholeCommand([&] {
        // The story's earlier point markers give way only to the new one.
        if (!CreatePointMarkerObject(story)) return false;
        for (const API_Element& m : markers)
            if (m.header.floorInd == story && DeleteElementInPlan(m.header, false) != NoError) return false;
        return true;
    });
    return ok ? 0 : ErrModifying;
}

// Needs `element` (the terrain), `point` and `pointZ` set by the caller. Writes a single-level,
// non-grid marker: zero steps, an empty code and comment, only the level shown, and the terrain
// record's three offsets.
bool MarkerCls::CreateLevelMarkerObject() {
    // The offsets come from the terrain's record: one the host cannot read gives none to write.
    ElemDescriptor terrainRecord;
    if (!terrainRecord.FromElement(ElemKind_Terrain, element.header, true)) return false;
    return CreateMarker<MarkerLP>(
        levelMarkerPart, ElemKind_LevelMarker, settings.layer, element.header.floorInd, point, [&](MarkerLP& view) {
            double zero = 0.0, level = pointZ;
            double ox = terrainRecord.Level1, oy = terrainRecord.Level2, oz = terrainRecord.Level3;
            int32_t no = 0, yes = 1;
            QV_String empty("");
            QV_String empty2("");
            return SerializeSettings(view, settings, 1) && view.GetSetDouble(MarkerParam::StepX, zero, LPMode_Set) &&
                view.GetSetDouble(MarkerParam::StepY, zero, LPMode_Set) &&
                view.GetSetInt(MarkerParam::Grid, no, LPMode_Set) &&
                view.GetSetDouble(MarkerParam::SingleLevel, level, LPMode_Set) &&
                view.GetSetString(MarkerParam::Code, empty, LPMode_Set) &&
                view.GetSetString(MarkerParam::Comment, empty2, LPMode_Set) &&
                view.GetSetInt(MarkerParam::ShowLevel, yes, LPMode_Set) &&
                view.GetSetInt(MarkerParam::ShowCode, no, LPMode_Set) &&
                view.GetSetInt(MarkerParam::ShowComment, no, LPMode_Set) &&
                view.GetSetDouble(MarkerParam::OffsetX, ox, LPMode_Set) &&
                view.GetSetDouble(MarkerParam::OffsetY, oy, LPMode_Set) &&
                view.GetSetDouble(MarkerParam::OffsetZ, oz, LPMode_Set);
        });
}

// Asks for points until cancelled, which returns 0. A click outside the terrain's outline raises
// an alert and asks again.
int32_t MarkerCls::RunSingleLevelMarkers() {
    if (!outline.ReadFromElement(element.header, 0)) return ErrModifying;
    for (;;) {
        const GSErrCode err = AskPoint(point);
        if (err == APIERR_CANCEL) return 0;
        if (err != NoError) return ErrSpecifyingPoint;
        if (!PointOnOrInsideOutline(outline, point)) {
            ShowAlert(alerts::ClickInsideTerrainError());
            continue;
        }
        // Every click is an undo step of its own.
        if (!RunWholeCommand([&] {
                // Probe and creation share one command, so a click whose height is not found
                // leaves nothing behind and ends the loop with ErrModifying.
                return ProbeTerrainHeightAt(element, point, pointZ) == SurfaceHeight::Found &&
                    CreateLevelMarkerObject();
            }))
            return ErrModifying;
    }
}

int32_t MarkerCls::PlaceLevelMarker(Settings& store, SiteObjectDialogs& dialogs, const API_Element& terrain) {
    // In a 3D window the selection is cleared before switching to the floor plan; this result goes
    // unchecked, the second clear below does not.
    if (IsCurrentWindow3D()) ACAPI_Element_DeselectAll();
    if (!EnsureFloorPlanWindow(false)) return ErrDatabase;
    if (!FindPart("VY_LEVEL_MARKER", levelMarkerPart)) return 0;
    if (!SetCurrentStory(terrain.header.floorInd)) return ErrDatabase;
    // The terrain stays selected when the host will not clear it: no marker is placed.
    if (ACAPI_Element_DeselectAll() != NoError) return ErrSelectedElement;
    if (!ReadElement(terrain, true)) return ErrModifying;
    settings = store.marker;
    if (RunSettingsDialog(dialogs, SettingsMode::NewElement, true, false, false) == DialogAnswer::Cancelled) return 0;
    store.marker = settings;
    // A nonzero mode takes the grid path, zero places one marker per click.
    return settings.mode != 0 ? RunSpotHeightGrid(dialogs) : RunSingleLevelMarkers();
}

// Seeds `settings` from the first level marker, or from the first point marker when no level
// marker is selected, read through that kind's parameter view. The layer comes from the element
// header. False for an empty selection or a failed read.
bool MarkerCls::LoadFromSelection(const QV_List<API_Element>& levelMarkers, const QV_List<API_Element>& pointMarkers) {
    settings.Reset();
    const bool level = !levelMarkers.IsEmpty();
    if (!level && pointMarkers.IsEmpty()) return false;
    const API_Element& first = level ? levelMarkers[0] : pointMarkers[0];
    PlacedParams placed(first);
    if (!placed.Read()) return false;
    bool ok = false;
    if (level) {
        MarkerLP view;
        placed.AttachView(view);
        ok = SerializeSettings(view, settings, 0);
        placed.DetachView(view);
    } else {
        MarkerPtLP view;
        placed.AttachView(view);
        ok = SerializeSettings(view, settings, 0);
        placed.DetachView(view);
    }
    settings.layer = int16_t(first.header.layer);
    return ok;
}

bool MarkerCls::ApplyToSelection(QV_List<API_Element>& levelMarkers, QV_List<API_Element>& pointMarkers) {
    // With no field changed, nothing is touched and the command succeeds.
    if (!AnyFieldChanged(changed)) return true;
    if (ACAPI_Element_DeselectAll() != NoError) return false;
    API_Element mask = EmptyChangeMask();
    // The mask marks the layer only when the user changed it.
    MarkWhen(mask.header.layer, changed[LayerField] != 0);
    const auto apply = [&](API_Element& marker, auto view) {
        marker.header.layer = settings.layer;
        // Only the flagged fields are copied over each marker's own settings, so every marker
        // keeps its own values for the fields the user left alone.
        const auto edit = [&](decltype(view)&, SpotHeightSettings& own) {
            CopyChanged(changed, own, settings);
            return true;
        };
        return ChangePlacedSettings<SpotHeightSettings>(marker, mask, view, nullptr, edit);
    };
    for (int32_t i = 0; i < levelMarkers.GetCount(); ++i)
        if (!apply(levelMarkers[i], MarkerLP())) return false;
    for (int32_t i = 0; i < pointMarkers.GetCount(); ++i)
        if (!apply(pointMarkers[i], MarkerPtLP())) return false;
    return true;
}

int32_t MarkerCls::ModifySelected(SiteObjectDialogs& dialogs, const QV_List<API_Element>& levelMarkers,
                                  const QV_List<API_Element>& pointMarkers) {
    if (!EnsureFloorPlanWindow(false)) return ErrDatabase;
    if (!LoadFromSelection(levelMarkers, pointMarkers)) return ErrModifying;
    // The last flag is set when the selection holds point markers only.
    if (RunSettingsDialog(dialogs, SettingsMode::Editing(levelMarkers.GetCount() + pointMarkers.GetCount()), false,
                          true, levelMarkers.IsEmpty() && !pointMarkers.IsEmpty()) == DialogAnswer::Cancelled)
        return 0;
    // Copies, since ApplyToSelection takes its lists as changeable.
    QV_List<API_Element> levels = levelMarkers, points = pointMarkers;
    return RunWholeCommand([&] { return ApplyToSelection(levels, points); }) ? 0 : ErrModifying;
}

// Runs inside Rebuild's command, with `element` already set to the terrain. A grid marker keeps
// its reference point and steps, gets its heights sampled anew and is moved to the grid's new
// origin. A single marker gets the height under its own position. Either kind lying outside the
// terrain's outline is deleted instead.
int32_t MarkerCls::RebuildBody(SiteObjectDialogs& dialogs, const API_Element& marker) {
    PlacedParams placed(marker);
    if (!placed.Read() || !ReadElement(element, true) || !outline.ReadFromElement(element.header, 0))
        return ErrModifying;
    MarkerLP view;
    placed.AttachView(view);
    int32_t isGrid = 0;
    bool ok = view.GetSetInt(MarkerParam::Grid, isGrid, LPMode_Get);
    if (ok && isGrid != 0) {
        settings.Reset();
        ok = MarkerLP::ExchangePointRef(view, point, LPMode_Get) &&
            view.GetSetDouble(MarkerParam::StepX, settings.stepX, LPMode_Get) &&
            view.GetSetDouble(MarkerParam::StepY, settings.stepY, LPMode_Get);
        placed.DetachView(view);
        if (!ok) return ErrModifying;
        // A grid whose reference point now lies outside the terrain is removed, not rebuilt.
        if (!PointOnOrInsideOutline(outline, point))
            return DeleteElementInPlan(marker.header, false) == NoError ? 0 : ErrModifying;
        // Steps the grid cannot take are a broken object, a grid too large to hold says so; only the user's "No"
        // leaves it quietly.
        if (!ComputeGridExtent(dialogs)) return gridError;
        if (!SampleGridHeights()) return gridError != 0 ? gridError : ErrModifying;
        placed.AttachView(view);
        // The heights go in as grid.ny rows of grid.nx values.
        ok = MarkerLP::ExchangeLevelGrid(view, gridHeights, grid.ny, grid.nx, LPMode_Set);
        placed.DetachView(view);
        API_Element changedElement = marker;
        API_Element mask;
        std::memset(static_cast<void*>(&mask), 0, sizeof mask);
        // An all-clear mask leaves the element's own fields as they are and writes the parameters
        // only.
        if (!ok || !placed.Change(changedElement, &mask)) return ErrModifying;
        // The grid starts anew where the terrain's box now begins: only the position changes.
        API_Element moved = changedElement;
        std::memset(static_cast<void*>(&mask), 0, sizeof mask);
        std::memset(&mask.object.pos, 0xFF, sizeof mask.object.pos);
        moved.object.pos = API_Coord{grid.x0, grid.y0};
        return ACAPI_Element_Change(&moved, &mask, nullptr, 0) == NoError ? 0 : ErrModifying;
    }
    placed.DetachView(view);
    if (!ok) return ErrModifying;
    // A single marker's point is the object's own position.
    point = marker.object.pos;
    if (!PointOnOrInsideOutline(outline, point))
        return DeleteElementInPlan(marker.header, false) == NoError ? 0 : ErrModifying;
    if (ProbeTerrainHeightAt(element, point, pointZ) != SurfaceHeight::Found) return ErrModifying;
    placed.AttachView(view);
    ok = view.GetSetDouble(MarkerParam::SingleLevel, pointZ, LPMode_Set);
    placed.DetachView(view);
    API_Element changedElement = marker;
    API_Element mask;
    std::memset(static_cast<void*>(&mask), 0, sizeof mask);
    return ok && placed.Change(changedElement, &mask) ? 0 : ErrModifying;
}

int32_t MarkerCls::Rebuild(SiteObjectDialogs& dialogs, const API_Element& terrain, const API_Element& marker) {
    // The terrain and the marker stay selected when the host will not clear them: nothing is rebuilt.
    if (ACAPI_Element_DeselectAll() != NoError) return ErrSelectedElement;
    // RebuildBody and the marker creation read the terrain from `element`.
    element = terrain;
    // Starts as ErrModifying for a command that fails before the body runs. When the body returned
    // 0 but the command still failed, the expression below gives ErrModifying as well.
    int32_t result = ErrModifying;
    const bool rebuilt = RunWholeCommand([&] {
        result = RebuildBody(dialogs, marker);
        return result == 0;
    });
    return rebuilt ? 0 : (result != 0 ? result : ErrModifying);
}

// An unreadable selection or pick gives ErrSelectionUnread, and an empty selection places a point
// marker. A selection holding anything besides markers is taken only when it is one terrain alone,
// otherwise ErrNoConditions. A selection of markers only is edited. Any nonzero code ends in the
// error alert.
void RunMarker(Settings& settings, SiteObjectDialogs& dialogs) {
    MarkerCls cls(settings.marker.font);
    int32_t code = 0;
    ElemSelection selection;
    if (!GetSelectedElements(selection, true, nullptr, false, true, 0)) {
        code = ErrSelectionUnread;
    } else if (selection.elements.IsEmpty()) {
        code = cls.PlacePointMarker(settings, dialogs);
    } else {
        QV_List<API_Element> terrains, levels, points;
        if (!PickElements(ElemKind_Terrain, API_MeshID, false, Leave3D::Yes, terrains, true) ||
            !PickElements(ElemKind_LevelMarker, API_ObjectID, false, Leave3D::Yes, levels, true) ||
            !PickElements(ElemKind_PointMarker, API_ObjectID, false, Leave3D::Yes, points, true)) {
            code = ErrSelectionUnread;
        } else if (levels.GetCount() + points.GetCount() != selection.elements.GetCount()) {
            code = terrains.GetCount() == 1 && selection.elements.GetCount() == 1
                ? cls.PlaceLevelMarker(settings, dialogs, terrains[0])
                : ErrNoConditions;
        } else {
            // The number of edited markers is kept in the settings store.
            settings.editedCount = levels.GetCount() + points.GetCount();
            code = cls.ModifySelected(dialogs, levels, points);
        }
    }
    if (code != 0) ShowAlert(alerts::ResultError(code));
}
