/*
 * Moves element lists to and from the array parameters of a library part view. Lists are laid out
 * row by row in flat double, long, short, int or string arrays. Each exchange calls one of the
 * view's GetSet*Array methods with LPMode_Set to write or LPMode_Get to read. Failures set
 * view.status through Fail (no memory, bad cell) and return false, and most reads build a
 * temporary list that reaches the caller's list only once it is complete. The class methods at the
 * end each only bind a view's parameter index to one of the LPArrays helpers.
 */
#include "elements/ParamExchange.hpp"

#include "elements/ParamIndexes.hpp"

#include "elements/LibPartViews.hpp"

#include "elements/ArrayParams.hpp"
#include "foundation/Encoding.hpp"

#include <cstring>
#include <initializer_list>

namespace {

// Only these two modes move data. ExchangeRows, PointPair, RgbRows, TextColumn, DoubleGrid and
// ExchangeStringList return true for any other mode without touching the view.
bool IsExchangeMode(int32_t mode) { return mode == LPMode_Get || mode == LPMode_Set; }

// Stores the reason for the failure in the view's status, so callers only see false.
bool Fail(BaseLP& view, int32_t status) {
    view.status = status;
    return false;
}

// Appends the values to a flat list; false when it cannot grow.
bool Append(QV_List<double>& flat, std::initializer_list<double> values) {
    for (double v : values)
        if (!flat.Insert(v)) return false;
    return true;
}

// Record lists <-> flat row-by-row lists (the interleaved layout of the record-list conversions).
bool Flatten(const QV_List<QV_Coord3DLong>& list, QV_List<double>& flat) {
    // The overloads pick the conversion by record type, so ExchangeRows can stay one template.
    return QuadListToDoubles(list, flat, true, false);
}
bool Split(const QV_List<double>& flat, QV_List<QV_Coord3DLong>& list) {
    return DoublesToQuadList(flat, list, true, false);
}
bool Flatten(const QV_List<QV_CoordLong>& list, QV_List<double>& flat) { return TripleListToDoubles(list, flat, true); }
bool Split(const QV_List<double>& flat, QV_List<QV_CoordLong>& list) { return DoublesToTripleList(flat, list, true); }
bool Flatten(const QV_List<API_Coord3D>& list, QV_List<double>& flat) { return TriplesToDoubleList(list, flat, true); }
// Turns rows of three doubles into points. Cells left after the last full triple are ignored, so 7
// cells give 2 points.
bool Split(const QV_List<double>& flat, QV_List<API_Coord3D>& list) {
    const int32_t n = flat.GetCount() / 3;
    for (int32_t r = 0; r < n; ++r)
        if (!list.Insert({flat[3 * r], flat[3 * r + 1], flat[3 * r + 2]})) return false;
    return true;
}

// Reads or writes a record list as rows of `width` cells through slot 11; all or nothing on reading.
template <typename T>
bool ExchangeRows(BaseLP& view, int32_t index, int32_t width, QV_List<T>& list, int32_t mode) {
    // Set writes list.GetCount() rows of `width` cells. Get lets the view report the dimensions,
    // converts into a temporary list and only then appends to `list`, keeping the entries it
    // already held.
    if (!IsExchangeMode(mode)) return true;
    QV_List<double> flat;
    int32_t dim1 = 0;
    int32_t dim2 = 0;
    if (mode == LPMode_Set) {
        if (!Flatten(list, flat)) return Fail(view, LPStatus_NoMemory);
        dim1 = list.GetCount();
        dim2 = width;
        return view.GetSetDoubleArray(index, flat, dim1, dim2, LPMode_Set);
    }
    if (!view.GetSetDoubleArray(index, flat, dim1, dim2, LPMode_Get)) return false;
    QV_List<T> read;
    if (!Split(flat, read) || !list.InsertList(read)) return Fail(view, LPStatus_NoMemory);
    return true;
}

// A text in the system code page, at most 15 bytes, into a 16-byte field (NUL-ended, rest zero); false when
// it cannot be converted.
bool ToCodeField(const QV_String& text, char (&field)[16]) {
    // The field is zeroed first, so a text with no buffer or an empty one yields 16 zero bytes and
    // true.
    std::memset(field, 0, sizeof field);
    if (!text.HasBuffer() || text.IsEmpty()) return true;
    MultiByteBuffer bytes = text.ToMultiByte(Encoding_System);
    if (bytes.bytes == nullptr) return false;
    // Copies at most 15 bytes so the last byte stays 0; the converted buffer is freed here.
    const size_t n = strnlen(bytes.bytes, sizeof field - 1);
    std::memcpy(field, bytes.bytes, n);
    GS::MemoryManager::Free(bytes.bytes);
    return true;
}

QV_String FromCodeField(const char (&field)[16]) {
    // Reads up to the first NUL, or all 16 bytes when the field has none.
    const size_t n = strnlen(field, sizeof field);
    return QV_String(field, uint32_t(n), Encoding_System);
}

// The shorts of one area attribute (pens and materials are stored in short arrays).
template <typename Field>
bool WriteShortAttribute(BaseLP& view, int32_t index, const QV_List<PaintInfo>& areas, Field field) {
    QV_List<int16_t> values;
    for (const PaintInfo& a : areas)
        if (!values.Insert(int16_t(field(a)))) return Fail(view, LPStatus_NoMemory);
    int32_t dim1 = 1;
    int32_t dim2 = areas.GetCount();
    return view.GetSetShortArray(index, values, dim1, dim2, LPMode_Set);
}

}  // namespace

namespace LPArrays {

// Four cells per row for each QV_Coord3DLong record.
bool QuadRows(BaseLP& view, int32_t index, QV_List<QV_Coord3DLong>& list, int32_t mode) {
    return ExchangeRows(view, index, 4, list, mode);
}

bool TripleRows(BaseLP& view, int32_t index, QV_List<API_Coord3D>& list, int32_t mode) {
    return ExchangeRows(view, index, 3, list, mode);
}

// Three cells per record: x, y and the code.
bool CodedTripleRows(BaseLP& view, int32_t index, QV_List<QV_CoordLong>& list, int32_t mode) {
    return ExchangeRows(view, index, 3, list, mode);
}

// One row of two cells. A read needs at least two cells or fails with BadCell, leaving point
// unchanged.
bool PointPair(BaseLP& view, int32_t index, API_Coord& point, int32_t mode) {
    if (!IsExchangeMode(mode)) return true;
    QV_List<double> flat;
    int32_t dim1 = 1;
    int32_t dim2 = 2;
    if (mode == LPMode_Set) {
        if (!Append(flat, {point.x, point.y})) return Fail(view, LPStatus_NoMemory);
        return view.GetSetDoubleArray(index, flat, dim1, dim2, LPMode_Set);
    }
    if (!view.GetSetDoubleArray(index, flat, dim1, dim2, LPMode_Get)) return false;
    if (flat.GetCount() < 2) return Fail(view, LPStatus_BadCell);
    point.x = flat[0];
    point.y = flat[1];
    return true;
}

// Four colours as a 4 x 3 grid. A read of fewer than 12 cells fails with BadCell and leaves
// colours unchanged.
bool RgbRows(BaseLP& view, int32_t index, API_Coord3D colours[4], int32_t mode) {
    if (!IsExchangeMode(mode)) return true;
    QV_List<double> flat;
    int32_t dim1 = 4;
    int32_t dim2 = 3;
    if (mode == LPMode_Set) {
        for (int32_t c = 0; c < 4; ++c)
            if (!Append(flat, {colours[c].x, colours[c].y, colours[c].z})) return Fail(view, LPStatus_NoMemory);
        return view.GetSetDoubleArray(index, flat, dim1, dim2, LPMode_Set);
    }
    if (!view.GetSetDoubleArray(index, flat, dim1, dim2, LPMode_Get)) return false;
    if (flat.GetCount() < 12) return Fail(view, LPStatus_BadCell);
    for (int32_t c = 0; c < 4; ++c) colours[c] = {flat[3 * c], flat[3 * c + 1], flat[3 * c + 2]};
    return true;
}

// One column of texts. On reading, the view sets the dimensions and the texts are appended to
// list.
bool TextColumn(BaseLP& view, int32_t index, QV_List<QV_String>& list, int32_t mode) {
    if (!IsExchangeMode(mode)) return true;
    int32_t dim1 = list.GetCount();
    int32_t dim2 = 1;
    if (mode == LPMode_Set) return view.GetSetStringArray(index, list, dim1, dim2, LPMode_Set);
    QV_List<QV_String> read;
    if (!view.GetSetStringArray(index, read, dim1, dim2, LPMode_Get)) return false;
    if (!list.InsertList(read)) return Fail(view, LPStatus_NoMemory);
    return true;
}

// rows and columns go into the view and come back from it, and the list is passed to it directly.
bool DoubleGrid(BaseLP& view, int32_t index, QV_List<double>& list, int32_t& rows, int32_t& columns, int32_t mode) {
    if (!IsExchangeMode(mode)) return true;
    return view.GetSetDoubleArray(index, list, rows, columns, mode);
}

// Written as one column of n rows; WriteDoubleColumn does the same for doubles.
bool WriteLongColumn(BaseLP& view, int32_t index, const QV_List<int32_t>& list) {
    QV_List<int32_t> copy(list);
    int32_t dim1 = copy.GetCount();
    int32_t dim2 = 1;
    return view.GetSetLongArray(index, copy, dim1, dim2, LPMode_Set);
}

bool WriteDoubleColumn(BaseLP& view, int32_t index, const QV_List<double>& list) {
    QV_List<double> copy(list);
    int32_t dim1 = copy.GetCount();
    int32_t dim2 = 1;
    return view.GetSetDoubleArray(index, copy, dim1, dim2, LPMode_Set);
}

// Stores polylines as a column of counts plus a coordinate grid with one row per polyline, each
// row padded with zero points up to the longest. Example: counts {2, 3} give a 2 x 1 count array
// and a 2 x 9 grid whose first row ends in a zero point. Any mode but LPMode_Set reads.
bool PolylineRows(BaseLP& view, int32_t countsIndex, int32_t coordsIndex, QV_List<int32_t>& counts,
                  QV_List<API_Coord3D>& points, int32_t mode) {
    if (mode == LPMode_Set) {
        // The counts must describe the points given: a larger sum would read past them.
        int64_t total = 0;
        int32_t longest = 0;
        for (int32_t c : counts) {
            if (c < 0) return Fail(view, LPStatus_BadCell);
            total += c;
            if (c > longest) longest = c;
        }
        // A sum smaller than the point count is allowed; points past the sum are not written.
        if (total > points.GetCount()) return Fail(view, LPStatus_BadCell);
        // No polyline is written as the parts' defaults hold it, one count of 0 and one row of three zeros: an array
        // of no columns is no row of points a reader can take.
        QV_List<int32_t> written = counts;
        if (written.IsEmpty() && !written.Insert(0)) return Fail(view, LPStatus_NoMemory);
        // width is at least 1, so the grid never has zero columns.
        const int32_t width = longest > 0 ? longest : 1;
        int32_t dim1 = written.GetCount();
        int32_t dim2 = 1;
        if (!view.GetSetLongArray(countsIndex, written, dim1, dim2, LPMode_Set)) return false;
        QV_List<double> flat;
        int32_t next = 0;
        for (int32_t c : written) {
            for (int32_t p = 0; p < width; ++p) {
                const API_Coord3D q = p < c ? points[next + p] : API_Coord3D{0.0, 0.0, 0.0};
                if (!Append(flat, {q.x, q.y, q.z})) return Fail(view, LPStatus_NoMemory);
            }
            // `next` walks the points by the counts, which the check above keeps inside the list.
            next += c;
        }
        dim1 = written.GetCount();
        dim2 = 3 * width;
        return view.GetSetDoubleArray(coordsIndex, flat, dim1, dim2, LPMode_Set);
    }

    QV_List<int32_t> readCounts;
    int32_t dim1 = 0;
    int32_t dim2 = 0;
    if (!view.GetSetLongArray(countsIndex, readCounts, dim1, dim2, LPMode_Get)) return false;
    if (readCounts.GetCount() == 1 && readCounts[0] == 0) return true;  // no polyline
    QV_List<double> flat;
    if (!view.GetSetDoubleArray(coordsIndex, flat, dim1, dim2, LPMode_Get)) return false;
    // perRow is the row width in points. A count of 0 skips its row but stays in the counts that
    // are returned.
    const int32_t perRow = dim2 / 3;
    const int32_t triples = flat.GetCount() / 3;
    QV_List<API_Coord3D> readPoints;
    for (int32_t j = 0; j < readCounts.GetCount(); ++j) {
        const int32_t c = readCounts[j];
        if (c == 0) continue;
        // The counts come from an editable array: never read past the row or the coordinates.
        if (c < 0 || c > perRow || int64_t(j) * perRow + c > triples) return Fail(view, LPStatus_BadCell);
        // Row j starts at cell 3 * j * perRow, so padding points past the count are never read.
        const double* row = &flat[size_t(3) * size_t(j) * size_t(perRow)];
        for (size_t p = 0; p < size_t(c); ++p)
            if (!readPoints.Insert({row[3 * p], row[3 * p + 1], row[3 * p + 2]})) return Fail(view, LPStatus_NoMemory);
    }
    // If appending the points fails, the counts just added are taken back, so counts and points
    // stay matched.
    const int32_t countsBefore = counts.GetCount();
    if (!counts.InsertList(readCounts)) return Fail(view, LPStatus_NoMemory);
    if (!points.InsertList(readPoints)) {
        counts.SetSize(countsBefore);
        return Fail(view, LPStatus_NoMemory);
    }
    return true;
}

// Each polygon gets its own three columns, and rows run to the longest polygon, with shorter ones
// padded with zero points. Polygons of 3 and 1 points give 3 rows x 6 columns.
bool WriteColumnGroups(BaseLP& view, int32_t index, const QV_List<QV_Poly3D>& lists) {
    int32_t rows = 0;
    for (const QV_Poly3D& p : lists)
        if (p.points.GetCount() > rows) rows = p.points.GetCount();
    QV_List<double> flat;
    for (int32_t i = 0; i < rows; ++i) {
        for (const QV_Poly3D& p : lists) {
            const QV_List<API_Coord3D>& l = p.points;
            const API_Coord3D q = i < l.GetCount() ? l[i] : API_Coord3D{0.0, 0.0, 0.0};
            if (!Append(flat, {q.x, q.y, q.z})) return Fail(view, LPStatus_NoMemory);
        }
    }
    int32_t dim1 = rows;
    int32_t dim2 = 3 * lists.GetCount();
    return view.GetSetDoubleArray(index, flat, dim1, dim2, LPMode_Set);
}

bool AreaRecords(BaseLP& view, QV_List<PaintInfo>& areas, int32_t mode) {
    // Writing: each area adds its point count, its points and its attributes to parallel lists.
    // The outlines go through PolylineRows, and each attribute is written as a single row of n
    // values.
    if (mode == LPMode_Set) {
        QV_List<int32_t> counts;
        QV_List<API_Coord3D> points;
        QV_List<int32_t> retino;
        QV_List<double> dislivello;
        for (const PaintInfo& a : areas) {
            if (!counts.Insert(a.points.GetCount()) || !points.InsertList(a.points) || !retino.Insert(a.retino) ||
                !dislivello.Insert(a.dislivello))
                return Fail(view, LPStatus_NoMemory);
        }
        if (!PolylineRows(view, PaintParam::Nodes, PaintParam::Coordinates, counts, points, LPMode_Set)) return false;
        const int32_t n = areas.GetCount();
        int32_t dim1 = 1;
        int32_t dim2 = n;
        if (!view.GetSetIntArray(PaintParam::Retino, retino, dim1, dim2, LPMode_Set)) return false;
        if (!WriteShortAttribute(view, PaintParam::Penna, areas, [](const PaintInfo& a) { return a.penna; }) ||
            !WriteShortAttribute(view, PaintParam::PennaRetino, areas,
                                 [](const PaintInfo& a) { return a.penna_retino; }) ||
            !WriteShortAttribute(view, PaintParam::SfondoRetino, areas,
                                 [](const PaintInfo& a) { return a.sfondo_retino; }) ||
            !WriteShortAttribute(view, PaintParam::Mat, areas, [](const PaintInfo& a) { return a.mat; }))
            return false;
        dim1 = 1;
        dim2 = n;
        return view.GetSetDoubleArray(PaintParam::Dislivello, dislivello, dim1, dim2, LPMode_Set);
    }

    // Reading: outlines first, then one array per attribute. Areas are appended to `areas` only
    // after all of them are built.
    QV_List<int32_t> counts;
    QV_List<API_Coord3D> points;
    if (!PolylineRows(view, PaintParam::Nodes, PaintParam::Coordinates, counts, points, LPMode_Get)) return false;
    QV_List<int32_t> retino;
    QV_List<int16_t> penna, pennaRetino, sfondoRetino, mat;
    QV_List<double> dislivello;
    // d1 and d2 are shared by all the attribute reads; the length check below is what guards the
    // indices.
    int32_t d1 = 0;
    int32_t d2 = 0;
    if (!view.GetSetIntArray(PaintParam::Retino, retino, d1, d2, LPMode_Get) ||
        !view.GetSetShortArray(PaintParam::Penna, penna, d1, d2, LPMode_Get) ||
        !view.GetSetShortArray(PaintParam::PennaRetino, pennaRetino, d1, d2, LPMode_Get) ||
        !view.GetSetShortArray(PaintParam::SfondoRetino, sfondoRetino, d1, d2, LPMode_Get) ||
        !view.GetSetShortArray(PaintParam::Mat, mat, d1, d2, LPMode_Get) ||
        !view.GetSetDoubleArray(PaintParam::Dislivello, dislivello, d1, d2, LPMode_Get))
        return false;
    const int32_t n = counts.GetCount();
    // Every outline needs its attributes: shorter attribute arrays would be read past their end.
    if (retino.GetCount() < n || penna.GetCount() < n || pennaRetino.GetCount() < n || sfondoRetino.GetCount() < n ||
        mat.GetCount() < n || dislivello.GetCount() < n)
        return Fail(view, LPStatus_BadCell);
    QV_List<PaintInfo> read;
    int32_t next = 0;
    for (int32_t j = 0; j < n; ++j) {
        PaintInfo area;
        // counts and points come from one PolylineRows read, so the counts add up to the points
        // read and `next` stays inside points.
        for (int32_t p = 0; p < counts[j]; ++p)
            if (!area.points.Insert(points[next + p])) return Fail(view, LPStatus_NoMemory);
        next += counts[j];
        area.retino = retino[j];
        // Shorts come back as int16_t and are stored as uint16_t, undoing the int16_t cast made on
        // writing.
        area.penna = uint16_t(penna[j]);
        area.penna_retino = uint16_t(pennaRetino[j]);
        area.sfondo_retino = uint16_t(sfondoRetino[j]);
        area.mat = uint16_t(mat[j]);
        area.dislivello = dislivello[j];
        if (!read.Insert(area)) return Fail(view, LPStatus_NoMemory);
    }
    if (!areas.InsertList(read)) return Fail(view, LPStatus_NoMemory);
    return true;
}

// Only writing stores anything: 0 when guid names an element, -1 when it is null. Any other mode
// reads nothing and sets guid to APINULLGuid.
bool LinkFlag(BaseLP& view, int32_t index, API_Guid& guid, int32_t mode) {
    if (mode != LPMode_Set) {
        guid = APINULLGuid;
        return true;
    }
    int32_t flag = guid != APINULLGuid ? 0 : -1;
    return view.GetSetInt(index, flag, LPMode_Set);
}

}  // namespace LPArrays

// The three outline exchanges differ only in their parameter index: Outline, OutlineLeft and
// OutlineRight.
bool BaseIDLP::ExchangePerimetroBase(BaseIDLP& view, QV_List<QV_Coord3DLong>& list, int32_t mode) {
    return LPArrays::QuadRows(view, BaseIDParam::Outline, list, mode);
}

bool BaseIDLP::ExchangePerimetroBaseSX(BaseIDLP& view, QV_List<QV_Coord3DLong>& list, int32_t mode) {
    return LPArrays::QuadRows(view, BaseIDParam::OutlineLeft, list, mode);
}

bool BaseIDLP::ExchangePerimetroBaseDX(BaseIDLP& view, QV_List<QV_Coord3DLong>& list, int32_t mode) {
    return LPArrays::QuadRows(view, BaseIDParam::OutlineRight, list, mode);
}

// Obstacles use the polyline layout, with ObstacleCounts holding the counts and Obstacles the
// padded rows.
bool BaseIDLP::ExchangeObstacles(BaseIDLP& view, QV_List<int32_t>& counts, QV_List<API_Coord3D>& points, int32_t mode) {
    return LPArrays::PolylineRows(view, BaseIDParam::ObstacleCounts, BaseIDParam::Obstacles, counts, points, mode);
}

bool ExchangeDoubleList39(BaseLP& view, QV_List<API_Coord3D>& list, int32_t mode) {
    return LPArrays::TripleRows(view, BasinParam::Outline, list, mode);
}

// Write only. CutsEnne gets the two lengths as one row of two doubles, and CutsNode gets rows of
// six cells: the first list's x, y and code, then the second's, with the shorter list padded with
// zeros.
bool ExchangeCoordLists(BaseLP& view, const QV_List<QV_CoordLong>& first, const QV_List<QV_CoordLong>& second) {
    QV_List<double> counts;
    if (!Append(counts, {double(first.GetCount()), double(second.GetCount())})) return Fail(view, LPStatus_NoMemory);
    int32_t dim1 = 1;
    int32_t dim2 = 2;
    if (!view.GetSetDoubleArray(BaseIDParam::CutsEnne, counts, dim1, dim2, LPMode_Set)) return false;
    // rows runs to the longer list: lists of 3 and 1 points give 3 rows, the last two ending in
    // three zeros.
    const int32_t rows = first.GetCount() > second.GetCount() ? first.GetCount() : second.GetCount();
    QV_List<double> flat;
    for (int32_t i = 0; i < rows; ++i) {
        const QV_CoordLong a = i < first.GetCount() ? first[i] : QV_CoordLong{0.0, 0.0, 0};
        const QV_CoordLong b = i < second.GetCount() ? second[i] : QV_CoordLong{0.0, 0.0, 0};
        if (!Append(flat, {a.x, a.y, double(a.code), b.x, b.y, double(b.code)})) return Fail(view, LPStatus_NoMemory);
    }
    dim1 = rows;
    dim2 = 6;
    return view.GetSetDoubleArray(BaseIDParam::CutsNode, flat, dim1, dim2, LPMode_Set);
}

// Exchanges volumes as a Quantities grid of doubles and an Identifiers grid of two texts per row:
// the feature name, then the terrain name.
bool ExchangeStringList(BaseLP& view, QV_List<CalculationVolume>& list, int32_t mode) {
    if (!IsExchangeMode(mode)) return true;
    QV_List<double> values;
    QV_List<QV_String> texts;
    int32_t dim1 = 0;
    int32_t dim2 = 2;
    if (mode == LPMode_Get) {
        // Reading replaces the list: it is cleared first and filled only after every row has been
        // read and checked.
        list.Clear();
        int32_t textRows = 0;
        int32_t textColumns = 0;
        if (!view.GetSetDoubleArray(ContourLineParam::Quantities, values, dim1, dim2, LPMode_Get)) return false;
        if (!view.GetSetStringArray(ContourLineParam::Identifiers, texts, textRows, textColumns, LPMode_Get))
            return false;
        // Row i takes values dim2 i to dim2 i + 1 (a third one, a sidewalk's pavement, when the rows have it)
        // and texts 2i and 2i + 1: both arrays must hold them.
        if (dim2 < 2 || int64_t(dim2) * dim1 > values.GetCount() || int64_t(2) * dim1 > texts.GetCount())
            return Fail(view, LPStatus_BadCell);
        QV_List<CalculationVolume> read;
        for (int32_t i = 0; i < dim1; ++i) {
            CalculationVolume v;
            v.secondDifference = values[dim2 * i];
            v.firstDifference = values[dim2 * i + 1];
            v.pavement = dim2 > 2 ? values[dim2 * i + 2] : 0.0;
            // total is not stored in the part, so it reads as 0.
            v.total = 0.0;
            v.featureName = texts[2 * i];
            if (!ToCodeField(texts[2 * i + 1], v.terrainName) || !read.Insert(v)) return Fail(view, LPStatus_NoMemory);
        }
        if (!list.InsertList(read)) return Fail(view, LPStatus_NoMemory);
        return true;
    }

    // Writing an empty list still writes one row: two zero values and two empty texts.
    const QV_String empty("");
    if (list.IsEmpty()) {
        if (!Append(values, {0.0, 0.0}) || !texts.Insert(empty) || !texts.Insert(empty))
            return Fail(view, LPStatus_NoMemory);
    }
    // The rows take a third value only when a feature lays a pavement: the results of the others read as ever.
    bool paved = false;
    for (const CalculationVolume& v : list) paved = paved || v.pavement != 0.0;
    for (const CalculationVolume& v : list) {
        // A feature name with no buffer is written as an empty text.
        const QV_String label = v.featureName.HasBuffer() ? v.featureName : empty;
        if (!Append(values, {v.secondDifference, v.firstDifference}) || (paved && !Append(values, {v.pavement})) ||
            !texts.Insert(label) || !texts.Insert(FromCodeField(v.terrainName)))
            return Fail(view, LPStatus_NoMemory);
    }
    // Example: two volumes, one with pavement 0.5, give a 2 x 3 value grid and a 2 x 2 text grid;
    // with no pavement the value grid is 2 x 2.
    dim1 = list.IsEmpty() ? 1 : list.GetCount();
    dim2 = paved ? 3 : 2;
    if (!view.GetSetDoubleArray(ContourLineParam::Quantities, values, dim1, dim2, LPMode_Set)) return false;
    int32_t textRows = dim1;
    int32_t textColumns = 2;
    return view.GetSetStringArray(ContourLineParam::Identifiers, texts, textRows, textColumns, LPMode_Set);
}

// --- the views' own exchanges

bool ContourLineLP::ExchangeRgbColours(ContourLineLP& view, API_Coord3D colours[4], int32_t mode) {
    return LPArrays::RgbRows(view, ContourLineParam::Rgb, colours, mode);
}

bool ObstacleLP::ExchangeArray(ObstacleLP& view, QV_List<QV_CoordLong>& list, int32_t mode) {
    return LPArrays::CodedTripleRows(view, ObstacleParam::Original, list, mode);
}

bool PaintLP::ExchangeOrigin(PaintLP& view, API_Coord& origin, int32_t mode) {
    return LPArrays::PointPair(view, PaintParam::Origine, origin, mode);
}

bool PaintLP::ExchangeAreaOutlines(PaintLP& view, QV_List<int32_t>& counts, QV_List<API_Coord3D>& points,
                                   int32_t mode) {
    // Clears both lists for any mode but Set, so a read replaces them instead of appending to
    // them.
    if (mode != LPMode_Set) {
        counts.Clear();
        points.Clear();
    }
    return LPArrays::PolylineRows(view, PaintParam::Nodes, PaintParam::Coordinates, counts, points, mode);
}

bool PaintLP::ExchangePolygon(PaintLP& view, QV_List<PaintInfo>& areas, int32_t mode) {
    // Any mode other than LPMode_Set reads.
    return LPArrays::AreaRecords(view, areas, mode == LPMode_Set ? LPMode_Set : LPMode_Get);
}

// List A uses RoadParam::Right and list B uses RoadParam::Left.
bool RailwayLP::ExchangeDoubleListA(BaseIDLP& view, QV_List<API_Coord3D>& list, int32_t mode) {
    return LPArrays::TripleRows(view, RoadParam::Right, list, mode);
}

bool RailwayLP::ExchangeDoubleListB(BaseIDLP& view, QV_List<API_Coord3D>& list, int32_t mode) {
    return LPArrays::TripleRows(view, RoadParam::Left, list, mode);
}

// Writing stores whether `original` names an element, and reading gives a null GUID.
bool RailwayLP::ExchangeLinkFlag(RailwayLP& view, API_Guid& original, int32_t mode) {
    return LPArrays::LinkFlag(view, RoadParam::Original, original, mode);
}

bool MarkerLP::ExchangePointRef(MarkerLP& view, API_Coord& point, int32_t mode) {
    return LPArrays::PointPair(view, MarkerParam::PointRef, point, mode);
}

// The grid's shape goes in and comes back through rows and columns.
bool MarkerLP::ExchangeLevelGrid(MarkerLP& view, QV_List<double>& heights, int32_t& rows, int32_t& columns,
                                 int32_t mode) {
    return LPArrays::DoubleGrid(view, MarkerParam::Levels, heights, rows, columns, mode);
}

bool MarkerPtLP::ExchangeDoubleList(MarkerPtLP& view, QV_List<API_Coord3D>& points, int32_t mode) {
    return LPArrays::TripleRows(view, MarkerPtParam::Coordinates, points, mode);
}

bool MarkerPtLP::ExchangeStringArrayA(MarkerPtLP& view, QV_List<QV_String>& codes, int32_t mode) {
    return LPArrays::TextColumn(view, MarkerPtParam::Codes, codes, mode);
}

bool MarkerPtLP::ExchangeStringArrayB(MarkerPtLP& view, QV_List<QV_String>& comments, int32_t mode) {
    return LPArrays::TextColumn(view, MarkerPtParam::Comments, comments, mode);
}

// Write only: the mask polygons, each as a group of three columns, and then the indices and
// slopes, each as one column through the calls below.
bool SlopeRangeLP::ExchangeMask(SlopeRangeLP& view, const QV_List<QV_Poly3D>& polygons) {
    return LPArrays::WriteColumnGroups(view, SlopeRangeParam::Mask, polygons);
}

bool SlopeRangeLP::WriteIndices(SlopeRangeLP& view, const QV_List<int32_t>& indices) {
    return LPArrays::WriteLongColumn(view, SlopeRangeParam::Indices, indices);
}

bool SlopeRangeLP::WriteSlopes(SlopeRangeLP& view, const QV_List<double>& slopes) {
    return LPArrays::WriteDoubleColumn(view, SlopeRangeParam::Slopes, slopes);
}
