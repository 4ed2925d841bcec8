// Drawn contour lines into terrain input: a chain of constraints along the drawing with a terrain point at one
// altitude on its vertices, grouped; and one altitude (with pens, line type and layer) given to selected points
// and constraints.
#include "foundation/Tolerances.hpp"
#include "elements/ActiveStory.hpp"
#include "elements/ChangeMask.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/ModelUpdate.hpp"
#include "elements/WholeCommand.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DialogEdits.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModalDialog.hpp"
#include "settings/Settings.hpp"
#include "terrain/ContourLineCls.hpp"
#include "terrain/TerrainDialogs.hpp"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Takes the type ids 18 to 23 as the types that carry a pen. The constraint pen is written or read
// only when this holds.
bool HasPen(API_ElemTypeID type) { return type >= 18 && type <= 23; }

// Reads the pen of a line, polyline or hotspot. Any other type gives 0, and that 0 then reaches
// the dialog as the starting pen.
int16_t PenOf(const API_Element& e) {
    switch (e.header.typeID) {
        case API_LineID: return e.line.pen;
        case API_PolyLineID: return e.polyLine.pen;
        case API_HotspotID: return e.hotspot.pen;
        default: return 0;
    }
}

// The single-altitude record's kept values from the settings: altitude, the points' pen, the constraints' pen and
// line type, the contour-line layer.
void FillFromKept(const Settings& store, ContourAltitudeSettings& record) {
    // The stored altitude record is copied first and four of its fields are then overwritten. The
    // pens, line type and layer therefore always come from the point, constraint and contour
    // settings, whatever the stored record held.
    record = store.contour.altitude;
    record.pointPen = store.points.pen;
    record.constraintPen = int16_t(store.constraint.pen);
    record.constraintLineType = int16_t(store.constraint.lineType);
    record.layer = int16_t(store.contour.layer);
}

// This is the inverse of FillFromKept. The confirmed dialog values go back into the shared
// settings, so the next point or constraint input starts from them.
void Keep(Settings& store, const ContourAltitudeSettings& record) {
    store.contour.altitude = record;
    store.points.pen = record.pointPen;
    store.constraint.pen = record.constraintPen;
    store.constraint.lineType = record.constraintLineType;
    store.contour.layer = uint16_t(record.layer);
}
}  // namespace

DialogAnswer ContourLineCls::EditAltitude(TerrainDialogs& dialogs, SettingsMode mode) {
    // The dialog edits a copy with cleared flags. On a cancel, `altitude` and `apply` keep their
    // previous values.
    ContourAltitudeSettings record = altitude;
    uint8_t flags[ContourAltitudeFlagCount] = {};
    return TakeConfirmedEdits(dialogs.OpenContourAltitude(record, flags, mode), record, flags, altitude, apply);
}

int32_t ContourLineCls::DigitizeContour(Settings& store, TerrainDialogs& dialogs, QV_List<PlanSegment>& segments,
                                        const QV_List<API_Elem_Head>& sources) {
    // A cancel returns 0 before anything in `store` changes. Once confirmed, the values are kept
    // even if the build below fails.
    FillFromKept(store, altitude);
    if (EditAltitude(dialogs, SettingsMode::NewElement) == DialogAnswer::Cancelled) return 0;
    Keep(store, altitude);
    MatchSegmentEndpoints(segments);
    // The points of a chain taken back are no longer numbered: the next point takes the number the first had.
    const int32_t firstCodeNumber = store.points.codeNumber;
    int32_t result = 0;
    const bool ok = RunWholeCommand([&] {
        result = BuildConstraintsFromSegments(segments, store.points);
        // Only the first source element is deleted, and only after the whole chain was built. Any
        // further sources stay in the plan.
        if (result == 0 && sources.GetCount() > 0) {
            GS::Array<API_Guid> first;
            first.Push(sources[0].guid);
            if (ACAPI_Element_Delete(first) != NoError) result = ErrModifying;
        }
        // A chain half made, ungrouped, or beside the drawing it replaces is no terrain input: the host takes the
        // whole command back, and the caller tells the failure.
        return result == 0;
    });
    // The build can succeed while the command itself is refused; that case is reported as
    // ErrModifying too.
    if (result == 0 && !ok) result = ErrModifying;
    // On any failure the points were taken back, so their numbers are handed out again from the
    // first one.
    if (result != 0) store.points.codeNumber = firstCodeNumber;
    // The rebuild runs on success and on failure alike.
    ACAPI_Automate(APIDo_RebuildID);
    return result;
}

int32_t ContourLineCls::BuildConstraintsFromSegments(const QV_List<PlanSegment>& segments, PointSettings& points) {
    // `made` holds only this call's elements: every line first, then every point, in creation
    // order.
    made.Clear();
    API_Element hotspot = {};
    hotspot.header.typeID = API_HotspotID;
    API_Element line = {};
    line.header.typeID = API_LineID;
    if (ACAPI_Element_GetDefaults(&hotspot, nullptr) != NoError || ACAPI_Element_GetDefaults(&line, nullptr) != NoError)
        return ErrModifying;
    // Points and lines go on the active story and on the dialog's layer, whatever the defaults
    // said.
    const int16_t story = ActiveStoryIndex();
    hotspot.header.floorInd = story;
    line.header.floorInd = story;
    hotspot.header.layer = altitude.layer;
    line.header.layer = altitude.layer;
    hotspot.hotspot.pen = altitude.pointPen;
    if (HasPen(API_LineID)) line.line.pen = altitude.constraintPen;
    line.line.ltypeInd = altitude.constraintLineType;
    const ElementWriting writing;

    for (const PlanSegment& s : segments) {
        API_Element e = line;
        e.line.begC = {s.x1, s.y1};
        e.line.endC = {s.x2, s.y2};
        // On each failure, the elements made so far are left in place. DigitizeContour's whole
        // command takes them back.
        if (ACAPI_Element_Create(&e, nullptr) != NoError) return ErrModifying;
        if (HostCallWithElementGuid(e) != NoError) return ErrModifying;
        ElemDescriptor record;
        if (!ElemUserData_WriteRecord(record, ElemKind_Constraint, e.header)) return ErrModifying;
        made.Insert(e);
    }
    // A point at each segment's begin and at the last one's end: a chain of n segments gets n + 1 points, a
    // closed one n, and the far end of a segment that does not continue the chain gets none.
    QV_List<API_Coord> placed;
    for (int32_t i = 0; i < segments.GetCount(); ++i) {
        const PlanSegment& s = segments[i];
        API_Coord ends[2] = {{s.x1, s.y1}, {s.x2, s.y2}};
        // Only the last segment contributes its end. For segments (0,0)-(1,0) and (1,0)-(1,1), the
        // first places (0,0) and the second places (1,0) and (1,1): three points. A third segment
        // (1,1)-(0,0) adds only (1,1)'s duplicate-checked begin, so the closed chain keeps three.
        const int32_t n = i + 1 == segments.GetCount() ? 2 : 1;
        for (int32_t k = 0; k < n; ++k) {
            bool known = false;
            // The check scans every placed point, with a tolerance on each axis separately.
            for (const API_Coord& p : placed)
                known = known ||
                    (std::fabs(p.x - ends[k].x) < Tolerance::Coordinate &&
                     std::fabs(p.y - ends[k].y) < Tolerance::Coordinate);
            if (known) continue;
            if (!CreateContourPoint(points, hotspot, ends[k])) return ErrModifying;
            placed.Insert(ends[k]);
        }
    }
    // With no segments `made` is empty and there is nothing to group. Any segment adds its line
    // and at least one point.
    if (made.GetCount() < 2) return 0;
    std::vector<API_Guid> guids;
    for (const API_Element& e : made) guids.push_back(e.header.guid);
    // The list points into `guids`, which must stay alive through the grouping call.
    API_ElemGuidList list = {guids.data(), int32_t(guids.size())};
    return ACAPI_Database(APIDb_ToolGroupID, &list) == NoError ? 0 : ErrModifying;
}

bool ContourLineCls::CreateContourPoint(PointSettings& points, const API_Element& hotspotDefaults,
                                        const API_Coord& position) {
    API_Element e = hotspotDefaults;
    e.hotspot.pos = position;
    // The altitude goes both into the hotspot's height and into the point record's Value.
    e.hotspot.height = altitude.altitude;
    if (ACAPI_Element_Create(&e, nullptr) != NoError) return false;
    if (HostCallWithElementGuid(e) != NoError) return false;
    ElemDescriptor record;
    record.Name = points.code;
    record.Number = points.codeNumber;
    record.Value = altitude.altitude;
    record.AppendNumber = 1;
    record.Note = points.text;
    if (!ElemUserData_WriteRecord(record, ElemKind_Point, e.header)) return false;
    // The number wraps at 100000: 99999 is followed by 0.
    points.codeNumber = (points.codeNumber + 1) % 100000;
    made.Insert(e);
    return true;
}

int32_t ContourLineCls::SetAltitudeOfSelection(Settings& store, TerrainDialogs& dialogs,
                                               const QV_List<API_Element>& points,
                                               const QV_List<API_Element>& constraints) {
    // The dialog starts from the kept values. Those values are then replaced by what the first
    // point and the first constraint carry; the rest of the selection is not consulted.
    FillFromKept(store, altitude);
    if (points.GetCount() > 0) {
        ElemDescriptor record;
        // An unreadable record of the first point stops the command before the dialog opens.
        if (!ElemUserData_Read(record, ElemKind_Point, points[0].header)) return ErrModifying;
        altitude.altitude = record.Value;
        altitude.pointPen = PenOf(points[0]);
    }
    if (constraints.GetCount() > 0) {
        const API_Element& c = constraints[0];
        altitude.layer = int16_t(c.header.layer);
        altitude.constraintLineType = c.line.ltypeInd;
        // The first constraint's pen is read only when its type carries one; otherwise the dialog
        // starts at pen 0.
        altitude.constraintPen = HasPen(c.header.typeID) ? PenOf(c) : 0;
    }
    if (EditAltitude(dialogs, SettingsMode::Editing(points.GetCount() + constraints.GetCount())) ==
        DialogAnswer::Cancelled)
        return 0;
    // The edited points and constraints stay selected when the host will not clear them: nothing is changed.
    if (ACAPI_Element_DeselectAll() != NoError) return ErrSelectedElement;
    bool any = false;
    // With no apply flag set there is nothing to write. The selection has already been cleared at
    // this point and 0 is returned.
    for (uint8_t f : apply) any = any || f != 0;
    if (!any) return 0;
    // A failure takes back the points and constraints already changed.
    return RunWholeCommand([&] { return ApplyAltitudeToSelection(points, constraints); }) ? 0 : ErrModifying;
}

bool ContourLineCls::ApplyAltitudeToSelection(const QV_List<API_Element>& points,
                                              const QV_List<API_Element>& constraints) {
    // Pen and layer reach the points through one masked change, in which only the marked fields
    // are written.
    if (apply[ApplyPointPen] != 0 || apply[ApplyLayer] != 0) {
        API_Element defaults = {};
        API_Element mask = EmptyChangeMask();
        defaults.header.typeID = API_HotspotID;
        defaults.hotspot.pen = altitude.pointPen;
        defaults.header.layer = altitude.layer;
        MarkWhen(mask.hotspot.pen, apply[ApplyPointPen] != 0);
        MarkWhen(mask.header.layer, apply[ApplyLayer] != 0);
        if (ChangeElementsParameters(points, defaults, mask) != NoError) return false;
    }
    // The altitude lives in each point's record rather than in an element field. Each record is
    // read, given the new Value and rewritten, which keeps its other fields.
    if (apply[ApplyAltitude] != 0) {
        for (const API_Element& p : points) {
            ElemDescriptor record;
            if (!ElemUserData_Read(record, ElemKind_Point, p.header)) return false;
            record.Value = altitude.altitude;
            if (!ElemUserData_RewriteRecord(record, ElemKind_Point, p.header)) return false;
        }
    }
    if (apply[ApplyConstraintPen] == 0 && apply[ApplyConstraintLineType] == 0 && apply[ApplyLayer] == 0) return true;
    API_Element defaults = {};
    API_Element mask = EmptyChangeMask();
    defaults.header.typeID = API_LineID;
    defaults.header.layer = altitude.layer;
    defaults.line.pen = altitude.constraintPen;
    defaults.line.ltypeInd = altitude.constraintLineType;
    // The layer flag is shared: the same layer goes to both the points and the constraints.
    MarkWhen(mask.header.layer, apply[ApplyLayer] != 0);
    MarkWhen(mask.line.pen, apply[ApplyConstraintPen] != 0 || apply[ApplyPointPen] != 0);
    MarkWhen(mask.line.ltypeInd, apply[ApplyConstraintLineType] != 0);
    return ChangeElementsParameters(constraints, defaults, mask) == NoError;
}
