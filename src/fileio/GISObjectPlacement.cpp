/*
 * Places one library object for each part of the polyline and polygon entities of a shape import.
 * Each object gets the user's parameter settings, the part's outline in the "XYZ" array and the
 * entity's attribute values. A part that is a polygon is first checked by regularizing its
 * outline, and the result goes into "sbagliato". When any placement fails, every element placed so
 * far is taken back. MarkEntitiesToCorrect separately draws an arc around each polygon entity that
 * has the status EntityToCorrect.
 */
#include "fileio/GISObjectPlacement.hpp"

#include "foundation/Tolerances.hpp"

#include "elements/BaseLP.hpp"
#include "elements/ElementHelpers.hpp"
#include "elements/ModelUpdate.hpp"
#include "fileio/GISObjects.hpp"
#include "fileio/PlacedElements.hpp"
#include "foundation/ACAPI.hpp"
#include "foundation/Language.hpp"
#include "geometry/PolygonExchange.hpp"
#include "settings/ProjectOffset.hpp"

#include "UniString.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t WaitText = 4;

void SetText(API_AddParType& param, const QV_String& text) {
    // The buffer is cleared first, so no characters of an earlier value stay behind the new text,
    // which is cut to 255 characters.
    std::memset(param.value.uStr, 0, sizeof param.value.uStr);
    const uint32_t n = std::min<uint32_t>(text.GetLength(), 255);
    for (uint32_t i = 0; i < n; ++i) param.value.uStr[i] = char16_t(text.GetAt(i));
}

// A scalar other than text takes a number; anything else is left alone.
void SetNumber(GSHandle params, const char* name, double value) {
    API_AddParType* p = FindParam(params, name);
    if (p == nullptr || p->typeID == APIParT_Text || (p->dim1 != 0 && p->dim2 != 0)) return;
    p->value.real = value;
}

// Answers true when there is no XYZ parameter, or when it is a text parameter, because nothing to
// write is not a failure. It answers false only when the handle cannot be allocated. A closed
// outline repeats its first vertex in an extra row. A closed triangle gives 4 rows of 4 doubles,
// and its last row is vertex 0 with -1 in the fourth column. The other fourth columns stay 0 from
// ALLOCATE_CLEAR.
bool WriteOutline(GSHandle params, ShapeRun<const API_Coord3D> v, bool closed) {
    API_AddParType* xyz = FindParam(params, "XYZ");
    if (xyz == nullptr || xyz->typeID == APIParT_Text) return true;
    const int32_t rows = v.GetCount() + (closed ? 1 : 0);
    GSHandle cells = BMAllocateHandle(GSSize(rows) * 4 * GSSize(sizeof(double)), ALLOCATE_CLEAR, 0);
    if (cells == nullptr) return false;
    double* c = reinterpret_cast<double*>(*cells);
    for (int32_t i = 0; i < rows; ++i) {
        const API_Coord3D& p = v[i < v.GetCount() ? i : 0];
        double* row = c + size_t(4) * size_t(i);
        row[0] = p.x;
        row[1] = p.y;
        row[2] = p.z;
    }
    if (closed) c[size_t(4) * size_t(rows - 1) + 3] = -1.0;
    // The old handle is freed only when the parameter already held an array, and it is freed
    // before the new one replaces it.
    if (xyz->dim1 != 0 && xyz->dim2 != 0) BMKillHandle(&xyz->value.array);
    xyz->dim1 = rows;
    xyz->dim2 = 4;
    xyz->value.array = cells;
    return true;
}

// The row's values in the parameters from the attribute start on, each by the field its description names; false
// when where the attributes begin is unknown.
bool WriteAttributeParams(const ShapeImportData& data, GSHandle params, int32_t record) {
    const GSSize n = BMGetHandleSize(params) / GSSize(sizeof(API_AddParType));
    const int32_t start = GISAttributeStart();
    if (start < 0) return false;
    for (GSSize i = start; i < n; ++i) {
        API_AddParType& p = reinterpret_cast<API_AddParType*>(*params)[i];
        QV_String wanted = ParamDescription(p);
        // In object mode 3 the field name comes from the table row at offset i - start, not from
        // the description. When there is no row the name is empty, and an empty name matches no
        // field.
        if (data.options.objectMode == 3) {
            const SHPParamData* row = GISParamTable.Get(int32_t(i - start));
            wanted = row != nullptr ? row->field : QV_String();
        }
        int32_t field = -1;
        for (int32_t f = 0; f < data.fields.GetCount() && field < 0; ++f)
            if (!wanted.IsEmpty() && data.fields[f].name.Compare(wanted) == 0) field = f;
        // Parameters without a matching field are skipped, and so are array parameters.
        if (field < 0 || (p.dim1 != 0 && p.dim2 != 0)) continue;
        const char* value = data.Value(record, field);
        if (value == nullptr) continue;
        const int16_t kind = data.fields[field].kind;
        // An empty value of a kind other than text reads as "0". Kind 1 fills only text
        // parameters, a negative kind is read as a double, and any other kind is read as an
        // integer.
        const char* text = value[0] == 0 && kind != 1 ? "0" : value;
        if (kind == 1) {
            if (p.typeID == APIParT_Text) SetText(p, QV_String(text, Encoding_UTF8));
        } else if (p.typeID != APIParT_Text) {
            p.value.real = kind < 0 ? StrToDouble(text) : double(StrToInt(text));
        }
    }
    return true;
}

bool PlaceGISObject(const ShapeImportData& data, ShapeRun<const API_Coord3D> part, bool closed, int32_t record,
                    int32_t libIndex, GSHandle settings, PlacedElements& placed) {
    bool correct = false;
    // An unusable closed part answers true with nothing placed, so it is skipped rather than
    // failing the import.
    if (closed && (part.GetCount() < 2 || !PrepareObjectPolygon(part, correct))) return true;
    API_Element element = {};
    element.header.typeID = API_ObjectID;
    if (ACAPI_Element_GetDefaults(&element, nullptr) != NoError) return false;
    GSHandle params = nullptr;
    // From here on, every failure path must release `params`.
    if (!BaseLP::GetLibPartParams(libIndex, &params, nullptr, nullptr, nullptr)) return false;
    // The user's settings, but the outline and what the import itself sets.
    const GSSize n = settings != nullptr ? BMGetHandleSize(settings) / GSSize(sizeof(API_AddParType)) : 0;
    for (GSSize i = 0; i < n; ++i) {
        const API_AddParType& from = reinterpret_cast<const API_AddParType*>(*settings)[i];
        // These three are set by the import itself further down, so copying them from the settings
        // would be wasted work.
        if (std::strcmp(from.name, "XYZ") == 0 || std::strcmp(from.name, "quiota_base") == 0 ||
            std::strcmp(from.name, "language") == 0)
            continue;
        API_AddParType* to = FindParam(params, from.name);
        // Only scalars whose type is the same on both sides are copied.
        if (to == nullptr || to->typeID != from.typeID || from.dim1 != 0 || to->dim1 != 0) continue;
        std::memcpy(&to->value, &from.value, sizeof to->value);
    }
    if (!WriteOutline(params, part, closed)) {
        ReleaseParamRecords(&params);
        return false;
    }
    const double h = ProjectOffset.shapeHeight;
    // A height equal to DBL_MAX counts as unset and writes 0.
    SetNumber(params, "quiota_base", std::fabs(h - DBL_MAX) >= Tolerance::ValueChange ? h : 0.0);
    SetNumber(params, "language", LanguageIndex + 1);
    // For an open part `correct` stays false, so this writes 0.
    SetNumber(params, "sbagliato", correct ? 1.0 : 0.0);
    if (!WriteAttributeParams(data, params, record)) {
        ReleaseParamRecords(&params);
        return false;
    }

    API_ElementMemo memo;
    // The memo is zeroed so that every member except the parameter list is empty.
    std::memset(static_cast<void*>(&memo), 0, sizeof memo);
    memo.params = reinterpret_cast<API_AddParType**>(params);
    element.object.libInd = libIndex;
    element.object.xRatio = 1.0;
    element.object.yRatio = 1.0;
    element.object.level = 0.0;
    if (CreateElementWithMemo(&element, &memo, true) != NoError) return false;
    placed.Add(element.header.guid);
    return true;
}

}  // namespace

// Builds the outline in x and y only, closing it with the first vertex when the last vertex lies
// at least Tolerance::Coordinate away. `correct` turns true when regularizing gives anything other
// than one polygon that ArePolygon2DDataEqual reports equal to the outline. Answers false for an
// empty part, for a failed conversion and for a regularization error.
bool PrepareObjectPolygon(ShapeRun<const API_Coord3D> part, bool& correct) {
    correct = false;
    if (part.IsEmpty()) return false;
    QV_List<QV_CoordLong> chain;
    for (const API_Coord3D& v : part) chain.Insert(QV_CoordLong{v.x, v.y, 0});
    const API_Coord3D& first = part[0];
    const API_Coord3D& last = part[part.GetCount() - 1];
    if (std::fabs(last.x - first.x) >= Tolerance::Coordinate || std::fabs(last.y - first.y) >= Tolerance::Coordinate)
        chain.Insert(QV_CoordLong{first.x, first.y, 0});
    Geometry::Polygon2DData outline;
    InitEmptyPolygon2DData(outline);
    if (!CoordLongsToPolygon2DData(outline, chain)) return false;
    GS::VAArray<Geometry::Polygon2DData> result;
    const GSErrCode err =
        Geometry::RegularizePolygon2DData(outline, result, nullptr, true, Geometry::RegularizeKeepHoles);
    if (err == NoError) correct = result.GetSize() != 1 || ArePolygon2DDataEqual(result[0], outline) == 0;
    for (Geometry::Polygon2DData& p : result) Geometry::FreePolygon2DData(&p);
    Geometry::FreePolygon2DData(&outline);
    return err == NoError;
}

bool PlaceGISObjects(ShapeImportData& data, int32_t libIndex, GSHandle params) {
    GS::UniString title("Lodravix");
    int16_t phases = 1;
    ACAPI_Interface(APIIo_InitProcessWindowID, &title, &phases);
    QV_String text;
    GetResString(text, GeneralTableBase + LanguageIndex, WaitText);
    GS::UniString phase(text.GetBuffer(), text.GetLength());
    int32_t maximum = data.entities.GetCount();
    ACAPI_Interface(APIIo_SetNextProcessPhaseID, &phase, &maximum);
    bool ok = true;
    PlacedElements placed;
    const ElementWriting writing;
    // The loop stops at the first failed placement. The progress value moves on for every entity,
    // including the ones that are skipped.
    for (int32_t i = 0; i < data.entities.GetCount() && ok; ++i) {
        int32_t value = i + 1;
        ACAPI_Interface(APIIo_SetProcessValueID, &value);
        const SHPEntityData& entity = data.entities[i];
        if (entity.Skipped()) continue;
        if (!entity.IsPolyline() && !entity.IsPolygon()) continue;
        const ShapeImportData& view = data;
        for (const SHPPolyData& part : view.Parts(entity)) {
            // A limited import leaves out the parts outside its area.
            if (data.options.limited && part.areaMark == EntityOutside) continue;
            // The entity's own row: Null shapes before it keep theirs.
            const size_t before = placed.Count();
            if (!PlaceGISObject(data, view.Vertices(part), entity.IsPolygon(), entity.record, libIndex, params,
                                placed)) {
                ok = false;
                break;
            }
            // Only vertices of parts that really produced an element are counted. A part skipped
            // inside PlaceGISObject adds nothing.
            if (placed.Count() > before) data.coordinatesPlaced += uint64_t(part.count);
        }
    }
    // A failed import leaves nothing: the objects already placed go again.
    if (!ok) {
        // Elements already placed are removed and the count of placed coordinates is reset.
        placed.TakeBack();
        writing.NoneMade();
        data.coordinatesPlaced = 0;
    }
    // The process window is closed on success and on failure alike.
    ACAPI_Interface(APIIo_CloseProcessWindowID);
    return ok;
}

void MarkEntitiesToCorrect(ShapeImportData& data) {
    for (const SHPEntityData& entity : data.entities) {
        if (!entity.IsPolygon() || entity.status != EntityToCorrect) continue;
        // The bounding box covers every part's vertices. For a box from (0,0) to (4,3), the arc
        // has its centre at (2, 1.5) and a radius of 2.5, half the diagonal.
        double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
        for (const SHPPolyData& part : data.Parts(entity))
            for (const API_Coord3D& v : data.Vertices(part)) {
                x0 = std::min(x0, v.x);
                y0 = std::min(y0, v.y);
                x1 = std::max(x1, v.x);
                y1 = std::max(y1, v.y);
            }
        // Only happens when the entity has no vertices at all.
        if (x0 > x1) continue;
        API_Element arc = {};
        arc.header.typeID = API_ArcID;
        // Failing to get the arc defaults ends the whole loop, not just this entity.
        if (ACAPI_Element_GetDefaults(&arc, nullptr) != NoError) return;
        arc.arc.origC = API_Coord{(x0 + x1) / 2, (y0 + y1) / 2};
        arc.arc.r = std::hypot(x1 - x0, y1 - y0) / 2;
        CreateElementWithMemo(&arc, nullptr, false);
    }
}
