/*
 * Places one SOSI outline in the host as a library object and lets the user choose that object's
 * settings. Coordinates become vertices with the project offset taken off, and separators end
 * their contours. An outline whose ends meet in 3D is checked as an area by regularizing its
 * polygon; one whose ends meet only in plan gets a closing vertex. The vertices, pen, type and
 * validity flag are written into the default object's parameter memo, and the element is created
 * from that memo. The settings editor writes the remembered settings into the part's parameters,
 * shows the host dialog, and reads the result back.
 */
#include "sosi/SOSIObjectPlacement.hpp"

#include "foundation/Tolerances.hpp"

#include "elements/ArrayParams.hpp"
#include "elements/BaseLP.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/ToolDefaults.hpp"
#include "elements/WrittenMemo.hpp"
#include "foundation/Alert.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/DeclaredAlert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/OwnedMemo.hpp"
#include "geometry/PolygonExchange.hpp"
#include "settings/ProjectOffset.hpp"
#include "sosi/SOSIObjectSettings.hpp"
#include "sosi/SOSIRecords.hpp"

#include "GeometryPolygon2D.hpp"

#include <cmath>
#include <cstring>

namespace {

// True when the two points are within the coordinate tolerance in x and y; heights are not
// compared.
bool SamePlan(const QV_Coord3DLong& a, const QV_Coord3DLong& b) {
    return std::fabs(a.x - b.x) < Tolerance::Coordinate && std::fabs(a.y - b.y) < Tolerance::Coordinate;
}

bool Same3D(const QV_Coord3DLong& a, const QV_Coord3DLong& b) {
    return SamePlan(a, b) && std::fabs(a.z - b.z) < Tolerance::Coordinate;
}

// The vertices of the outline, the project offset taken off; a separator ends the contour before it.
bool BuildVertices(const QV_List<API_Coord3D>& coordinates, QV_List<QV_Coord3DLong>& vertices) {
    for (const API_Coord3D& c : coordinates) {
        if (IsSOSISeparator(c)) {
            // A leading separator has no contour to end.
            if (vertices.GetCount() > 0) vertices[vertices.GetCount() - 1].code = -1;
            continue;
        }
        // Only x and y lose the project offset; z is kept and the code starts at 0. A failed
        // insert fails the whole outline.
        if (!vertices.Insert(QV_Coord3DLong{c.x - ProjectOffset.x, c.y - ProjectOffset.y, c.z, 0})) return false;
    }
    return true;
}

// The contours (runs ended by code -1, or by the list's end) of at least three plan points, each closed on its
// first point; `dropped` tells whether a shorter one was left out.
bool OutlinePolygon(const QV_List<QV_Coord3DLong>& vertices, Geometry::Polygon2DData& polygon, bool& dropped) {
    // The index range of one kept contour in `vertices`, without any closing duplicate.
    struct Run {
        int32_t first, last;
    };
    QV_List<Run> runs;
    int32_t total = 0;
    dropped = false;
    for (int32_t start = 0; start < vertices.GetCount();) {
        // `end` walks to the vertex marked -1, or to the list's last vertex, so each run holds at
        // least its start.
        int32_t end = start;
        while (end + 1 < vertices.GetCount() && vertices[end].code != -1) ++end;
        int32_t last = end;
        // A contour that closes on its own gets no second closing vertex.
        if (last > start && SamePlan(vertices[start], vertices[last])) --last;
        // Example: vertices 0..3 with 3 equal in plan to 0 give last = 2, which is three points,
        // so the contour is kept and total grows by 4 (the three plus the repeated first). Two
        // points are dropped.
        if (last - start + 1 >= 3) {
            runs.Insert(Run{start, last});
            total += last - start + 2;
        } else {
            dropped = true;
        }
        start = end + 1;
    }
    if (runs.GetCount() == 0) return false;
    // One allocation sized for every kept contour with its closing vertex, and one contour end per
    // run.
    if (Geometry::AllocatePolygon2DData(&polygon, total, 0, runs.GetCount()) != NoError) return false;
    API_Coord* v = *polygon.vertices;
    int32_t* ends = *polygon.contourEnds;
    // Vertices are written from index 1 on, and ends[k + 1] holds the index of contour k's closing
    // vertex.
    int32_t n = 0;
    for (int32_t k = 0; k < runs.GetCount(); ++k) {
        for (int32_t i = runs[k].first; i <= runs[k].last; ++i) v[++n] = API_Coord{vertices[i].x, vertices[i].y};
        v[++n] = API_Coord{vertices[runs[k].first].x, vertices[runs[k].first].y};
        ends[k + 1] = n;
    }
    return true;
}

// The outline and the import's own parameters into the object's parameter list; false at the first one that is
// missing or of another kind.
bool WriteObjectParams(BaseLP& view, int16_t objectPen, const QV_List<QV_Coord3DLong>& vertices, const QV_String& type,
                       bool invalid) {
    // Each value goes as a double: 1 marks the object as made by this import, the pen number is
    // converted, and the invalid flag becomes 1 or 0.
    double used = 1.0;
    double pen = objectPen;
    double wrong = invalid ? 1.0 : 0.0;
    QV_String typeText = type.HasBuffer() ? type : QV_String("");
    if (!view.GetSetDoubleByName(QV_String("used_by_Lodrava"), used, LPMode_Set) ||
        !view.GetSetDoubleByName(QV_String("gs_cont_pen"), pen, LPMode_Set) ||
        !view.GetSetStringParam(QV_String("OBJECTTYPE"), typeText, LPMode_Set) ||
        !view.GetSetDoubleByName(QV_String("sbagliato"), wrong, LPMode_Set))
        return false;
    const int32_t xyz = view.FindParam(QV_String("XYZ"));
    const API_AddParType* record = xyz >= 0 ? view.Record(xyz) : nullptr;
    // XYZ must exist as a numeric array with both dimensions non-zero before the table is filled.
    if (record == nullptr || record->typeID == APIParT_Text || record->dim1 == 0 || record->dim2 == 0) return false;
    QV_List<double> cells;
    // One row per vertex, four columns per row.
    int32_t rows = vertices.GetCount();
    int32_t columns = 4;
    if (!QuadListToDoubles(vertices, cells, true, false)) return false;
    return view.GetSetDoubleArrayByName(QV_String("XYZ"), cells, rows, columns, LPMode_Set);
}

}  // namespace

// False when no contour of three points exists or the host cannot regularize it. Otherwise
// `invalid` tells whether the outline fails to be one polygon equal to what was given.
bool ValidateSOSIOutline(const QV_List<QV_Coord3DLong>& vertices, bool& invalid) {
    invalid = false;
    Geometry::Polygon2DData outline;
    InitEmptyPolygon2DData(outline);
    bool dropped = false;
    if (!OutlinePolygon(vertices, outline, dropped)) {
        Geometry::FreePolygon2DData(&outline);
        return false;
    }
    GS::VAArray<Geometry::Polygon2DData> result;
    const GSErrCode err =
        Geometry::RegularizePolygon2DData(outline, result, nullptr, true, Geometry::RegularizeKeepHoles);
    // A dropped short contour, a split into several polygons, or any change made by regularizing
    // marks the outline invalid. The equality test runs only when exactly one polygon came back.
    if (err == NoError) invalid = dropped || result.GetSize() != 1 || ArePolygon2DDataEqual(result[0], outline) == 0;
    for (Geometry::Polygon2DData& p : result) Geometry::FreePolygon2DData(&p);
    Geometry::FreePolygon2DData(&outline);
    return err == NoError;
}

SOSIPlacement PlaceSOSIObject(const QV_List<API_Coord3D>& coordinates, const QV_String& type, const API_Element& object,
                              int16_t pen, API_Guid* made) {
    API_Element defaults;
    std::memset(static_cast<void*>(&defaults), 0, sizeof defaults);
    defaults.header.typeID = API_ObjectID;
    OwnedMemo memo;
    // The parameters below are written into this memo. Failing to get it is a host failure, not a
    // refusal of the data.
    if (ACAPI_Element_GetDefaults(&defaults, memo.Get()) != NoError) return SOSIPlacement::HostFailed;
    QV_List<QV_Coord3DLong> vertices;
    // Fewer than two points, once separators are dropped, cannot form an outline.
    if (!BuildVertices(coordinates, vertices) || vertices.GetCount() < 2) return SOSIPlacement::Refused;
    bool invalid = false;
    const QV_Coord3DLong first = vertices[0];
    QV_Coord3DLong& last = vertices[vertices.GetCount() - 1];
    // Ends that meet in 3D close the contour: the -1 code ends the run there, and OutlinePolygon
    // drops the last vertex as a plan duplicate of the first.
    if (Same3D(first, last)) {
        last.code = -1;
        if (!ValidateSOSIOutline(vertices, invalid)) return SOSIPlacement::Refused;
    } else if (SamePlan(first, last)) {
        // The same place at another height: closed for the drawing, not checked as an area.
        QV_Coord3DLong closing = first;
        closing.code = 0;
        if (!vertices.Insert(closing)) return SOSIPlacement::Refused;
    }

    // An open line is neither closed nor checked, so `invalid` stays false for it.
    BaseLP view;
    view.Attach(reinterpret_cast<GSHandle>(memo->params), true);
    const bool written = WriteObjectParams(view, pen, vertices, type, invalid);
    // A failed parameter write, or a failure to end the memo, refuses the object before any
    // element is made.
    if (!EndMemoWriting(*memo, view, written)) return SOSIPlacement::Refused;
    API_Element element = object;
    if (CreateElementWithMemo(&element, memo.Get(), true) != NoError) return SOSIPlacement::HostFailed;
    // The new element's guid is reported only when the caller asks for it.
    if (made != nullptr) *made = element.header.guid;
    return SOSIPlacement::Placed;
}

bool EditSOSIObjectSettings(int32_t objectLibPartIndex) {
    API_Element defaults;
    std::memset(static_cast<void*>(&defaults), 0, sizeof defaults);
    defaults.header.typeID = API_ObjectID;
    // Without readable object defaults, the dialog is not shown.
    if (ACAPI_Element_GetDefaults(&defaults, nullptr) != NoError) {
        ShowAlert(alerts::ObjectDefaultsUnread());
        return false;
    }
    SOSIObjectSettings& settings = SOSIObjectSettingsRecord();
    // Each turn starts from the part's own parameters, so a rejected choice is retried with the
    // remembered settings written in again.
    for (;;) {
        GSHandle params = nullptr;
        if (!BaseLP::GetLibPartParams(objectLibPartIndex, &params, nullptr, nullptr, nullptr) || params == nullptr) {
            ReleaseParamRecords(&params);
            ShowAlert(alerts::PartParamsUnread());
            return false;
        }
        BaseLP view;
        view.Attach(params, true);
        const bool written = settings.Exchange(view, LPMode_Set);
        // The handle is taken back from the view before it detaches, so the dialog and the
        // releases below use the handle the exchange left.
        params = view.params;
        view.Detach();
        if (!written) {
            ReleaseParamRecords(&params);
            ShowAlert(alerts::PartParamsMissing());
            return false;
        }
        // The dialog leaves its choice in the object tool's defaults: the placement takes them from there.
        int32_t chosen = objectLibPartIndex;
        const GSErrCode err = ChangeLibPartParams(chosen, &params, API_ObjectID, 0, false);
        // Cancelling keeps the remembered settings as they were and shows no alert.
        if (err == APIERR_CANCEL) {
            ReleaseParamRecords(&params);
            return false;
        }
        if (err != NoError || params == nullptr) {
            ReleaseParamRecords(&params);
            ShowAlert(err == LodravixErr_DefaultsUnwritten ? alerts::SettingsWarning()
                                                           : alerts::ObjectDialogUnanswered());
            return false;
        }
        // If another part is picked in the dialog, it is rejected with a warning and the dialog
        // opens again for the needed part.
        if (chosen != objectLibPartIndex) {
            ReleaseParamRecords(&params);
            ShowAlert(alerts::NotTheNeededObjectWarning());
            continue;
        }
        // Read into a copy: a part that lost a parameter leaves the remembered settings whole.
        SOSIObjectSettings chosenSettings = settings;
        view.Attach(params, true);
        const bool read = chosenSettings.Exchange(view, LPMode_Get);
        params = view.params;
        view.Detach();
        ReleaseParamRecords(&params);
        if (!read) {
            ShowAlert(alerts::PartParamsMissing());
            return false;
        }
        settings = chosenSettings;
        return true;
    }
}
