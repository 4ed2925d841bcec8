#include "fileio/ShapeImportData.hpp"

#include "foundation/Tolerances.hpp"

#include "fileio/FieldNumber.hpp"
#include "fileio/HugePages.hpp"
#include "fileio/ShapeCompanions.hpp"
#include "fileio/SurveyBounds.hpp"

#include "foundation/Language.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

constexpr int32_t WaitText = 4;
constexpr double DegenerateArea = 0.001;

// The parts of one line or polygon shape for the last entity, with z from its Z values when it has them.
void AddParts(ShapeImportData& data, const GISPoly& shape, const QV_List<double>* z) {
    const int32_t count = shape.points.GetCount();
    const int32_t parts = shape.partStarts.GetCount();
    const GISPoint* points = shape.points.begin();
    const double* heights = z != nullptr && z->GetCount() == count ? z->begin() : nullptr;
    for (int32_t p = 0; p < parts; ++p) {
        const int32_t begin = shape.partStarts[p];
        const int32_t end = std::max(begin, p + 1 < parts ? shape.partStarts[p + 1] : count);
        if (!data.AddPart(points + begin, heights != nullptr ? heights + begin : nullptr, end - begin)) return;
    }
}

// One entity per shape of the type, with its record number; `fill` gives it the shape's geometry. A shape whose
// table row is marked deleted was deleted with it. The entities are made in place in the list.
template <typename Shape, typename Fill>
void AddEntities(ShapeImportData& data, const QV_List<Shape>& shapes, int32_t type, Fill fill) {
    const QV_List<int32_t>& records = data.shapes.RecordNumbers(type);
    data.entities.Reserve(data.entities.GetCount() + shapes.GetCount());
    for (int32_t i = 0; i < shapes.GetCount(); ++i) {
        if (data.values.RowDeleted(records[i])) {
            ++data.deletedShapes;
            continue;
        }
        SHPEntityData* entity = data.AddEntity(type, records[i]);
        if (entity == nullptr) return;
        fill(*entity, shapes[i]);
        data.coordinatesRead += data.Coordinates(data.entities[data.entities.GetCount() - 1]);
    }
}

// Shapes of a type the import does not read, counted (those whose row is deleted among the deleted ones).
void CountNotRead(ShapeImportData& data, int32_t type) {
    uint32_t count = 0;
    for (int32_t record : data.shapes.RecordNumbers(type)) {
        if (data.values.RowDeleted(record))
            ++data.deletedShapes;
        else
            ++count;
    }
    if (count > 0) data.notRead.emplace_back(type, count);
}

template <typename Shape>
void AddPolys(ShapeImportData& data, const QV_List<Shape>& shapes, int32_t type, bool withZ) {
    AddEntities(data, shapes, type, [&](SHPEntityData&, const Shape& shape) {
        if constexpr (std::is_same<Shape, GISPolyZ>::value)
            AddParts(data, shape, withZ ? &shape.z : nullptr);
        else
            AddParts(data, shape, nullptr);
    });
}

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// The area the ring's fan of triangles covers, each counted as positive: 0 only for a ring on one line or point, never
// for one whose lobes cancel each other's signed area.
double SpreadArea(ShapeRun<const API_Coord3D> ring) {
    const int32_t n = ring.GetCount();
    double sum = 0.0;
    for (int32_t i = 1; i + 1 < n; ++i)
        sum += std::fabs(
            Cross(ring[i].x - ring[0].x, ring[i].y - ring[0].y, ring[i + 1].x - ring[0].x, ring[i + 1].y - ring[0].y));
    return 0.5 * sum;
}

// Proper or touching intersection of two segments.
bool SegmentsMeet(const API_Coord3D& a, const API_Coord3D& b, const API_Coord3D& c, const API_Coord3D& d) {
    const double d1 = Cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y);
    const double d2 = Cross(b.x - a.x, b.y - a.y, d.x - a.x, d.y - a.y);
    const double d3 = Cross(d.x - c.x, d.y - c.y, a.x - c.x, a.y - c.y);
    const double d4 = Cross(d.x - c.x, d.y - c.y, b.x - c.x, b.y - c.y);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    auto on = [](const API_Coord3D& p, const API_Coord3D& q, const API_Coord3D& r, double side) {
        return side == 0.0 && std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
            r.y <= std::max(p.y, q.y);
    };
    return on(a, b, c, d1) || on(a, b, d, d2) || on(c, d, a, d3) || on(c, d, b, d4);
}

}  // namespace

uint64_t ShapeImportData::Coordinates(const SHPEntityData& entity) const {
    if (entity.IsPoint()) return 1;
    uint64_t n = 0;
    for (const SHPPolyData& part : Parts(entity)) n += uint64_t(part.count);
    return n;
}

ShapeRun<SHPPolyData> ShapeImportData::Parts(const SHPEntityData& entity) {
    return entity.partCount > 0 ? ShapeRun<SHPPolyData>{parts.data() + entity.firstPart, entity.partCount}
                                : ShapeRun<SHPPolyData>{};
}

ShapeRun<const SHPPolyData> ShapeImportData::Parts(const SHPEntityData& entity) const {
    return entity.partCount > 0 ? ShapeRun<const SHPPolyData>{parts.data() + entity.firstPart, entity.partCount}
                                : ShapeRun<const SHPPolyData>{};
}

ShapeRun<API_Coord3D> ShapeImportData::Vertices(const SHPPolyData& part) {
    return part.count > 0 ? ShapeRun<API_Coord3D>{vertices.data() + part.first, part.count} : ShapeRun<API_Coord3D>{};
}

ShapeRun<const API_Coord3D> ShapeImportData::Vertices(const SHPPolyData& part) const {
    return part.count > 0 ? ShapeRun<const API_Coord3D>{vertices.data() + part.first, part.count}
                          : ShapeRun<const API_Coord3D>{};
}

SHPEntityData* ShapeImportData::AddEntity(int32_t type, int32_t record) {
    const int32_t at = entities.GetCount();
    if (!entities.SetSize(at + 1)) return nullptr;
    SHPEntityData& entity = entities[at];
    entity.shapeType = int16_t(type);
    entity.record = record;
    entity.firstPart = int32_t(parts.size());
    return &entity;
}

bool ShapeImportData::AddPart(const API_Coord3D* first, int32_t count) {
    return AddVertices(count, [&] {
        if (first != nullptr)
            vertices.insert(vertices.end(), first, first + count);
        else
            vertices.resize(vertices.size() + size_t(count), API_Coord3D{0.0, 0.0, 0.0});
    });
}

bool ShapeImportData::AddPart(const GISPoint* points, const double* z, int32_t count) {
    return AddVertices(count, [&] {
        for (int32_t i = 0; i < count; ++i)
            vertices.push_back(API_Coord3D{points[i].x, points[i].y, z != nullptr ? z[i] : 0.0});
    });
}

template <typename Append>
bool ShapeImportData::AddVertices(int32_t count, Append append) {
    if (entities.IsEmpty() || count < 0 || vertices.size() + size_t(count) > size_t(INT32_MAX) ||
        parts.size() >= size_t(INT32_MAX))
        return false;
    const size_t at = vertices.size();
    try {
        append();
        parts.push_back(SHPPolyData{int32_t(at), count, 0});
    } catch (const std::bad_alloc&) {
        vertices.resize(at);
        return false;
    }
    SHPEntityData& entity = entities[entities.GetCount() - 1];
    if (entity.partCount == 0) entity.firstPart = int32_t(parts.size() - 1);
    ++entity.partCount;
    return true;
}

const char* ShapeTypeName(int32_t type) {
    switch (type) {
        case 1: return "Point";
        case 3: return "PolyLine";
        case 5: return "Polygon";
        case 8: return "MultiPoint";
        case 11: return "PointZ";
        case 13: return "PolyLineZ";
        case 15: return "PolygonZ";
        case 18: return "MultiPointZ";
        case 21: return "PointM";
        case 23: return "PolyLineM";
        case 25: return "PolygonM";
        case 28: return "MultiPointM";
        case 31: return "MultiPatch";
        default: return "";
    }
}

void SHPEntityData::Reset() {
    firstPart = partCount = 0;
    x = y = z = 0.0;
    areaMark = 0;
    shapeType = 0;
    status = EntityNormal;
    record = 0;
}

ShapeImportData::ShapeImportData() {
    options.fields = &fields;
    minX = minY = ShapeEmptyBound;
    maxX = maxY = -ShapeEmptyBound;
}

void ShapeImportData::Reset() {
    entities.Clear();
    parts.clear();
    vertices.clear();
    shapes.Reset();
    meshCoords.Clear();
    constraints.Clear();
    validConstraints = importable = degenerateParts = toCorrect = 0;
    heightsBlank = heightsUnreadable = heightsRefused = deletedShapes = 0;
    notRead.clear();
    coordinatesRead = coordinatesThinned = coordinatesPlaced = 0;
}

const char* ShapeImportData::Value(int32_t record, int32_t field) const {
    const int32_t fieldCount = fields.GetCount();
    if (record < 1 || field < 0 || field >= fieldCount) return nullptr;
    const int64_t index = int64_t(record - 1) * fieldCount + field;
    if (index >= values.GetCount()) return nullptr;
    return values[int32_t(index)];
}

bool ReadDBFTable(ShapeImportData& data) {
    return ReadDBFFile(CompanionPath(data.shapes.path, "dbf"), data.fields, data.values, *data.shapes.progress,
                       data.tableReport, &data.tableMissing);
}

namespace {

// The import's conversion as the records come: the shapes of the one type the import converts that the file holds
// become entities at once, never kept twice. A file of more than one such type is converted afterwards, by type,
// from its lists.
class EntitySink : public SHPRecordSink {
public:
    EntitySink(ShapeImportData& data, bool withPoints) : data_(data), withPoints_(withPoints) {}
    uint32_t Begin(const int64_t (&counts)[13], const int64_t (&bytes)[13]) override {
        int32_t taken = -1;
        for (int32_t type : {13, 3, 15, 5, 1, 11}) {
            const int32_t slot = ShapeTypeSlot(type);
            if (counts[slot] == 0 || ((type == 1 || type == 11) && !withPoints_)) continue;
            if (taken >= 0) return 0;
            taken = slot;
        }
        first_ = data_.entities.GetCount();
        parts_ = data_.parts.size();
        vertices_ = data_.vertices.size();
        coordinates_ = data_.coordinatesRead;
        deleted_ = data_.deletedShapes;
        if (taken < 0 || int64_t(first_) + counts[taken] > INT32_MAX) return 0;
        // Room taken once: a list grown a little at a time is copied whole each time it moves. A line or polygon
        // record holds at most (its bytes less its type, box, counts and height range) / 24 vertices, 16 bytes of x
        // and y and 8 of z (/ 16 without z): close for records without measures, as surveys deliver them.
        data_.entities.Reserve(first_ + int32_t(counts[taken]));
        if (taken != ShapeTypeSlot(1) && taken != ShapeTypeSlot(11)) {
            const bool withZ = taken == ShapeTypeSlot(13) || taken == ShapeTypeSlot(15);
            const int64_t fixed = withZ ? 60 : 44, each = withZ ? 24 : 16;
            const int64_t most = std::max<int64_t>(0, (bytes[taken] - fixed * counts[taken]) / each);
            try {
                data_.parts.reserve(size_t(std::min<int64_t>(INT32_MAX, int64_t(data_.parts.size()) + counts[taken])));
                data_.vertices.reserve(size_t(std::min<int64_t>(INT32_MAX, int64_t(data_.vertices.size()) + most)));
                // Written once, in huge pages: the room the vertices take costs a fault per page first written.
                AdviseHugePages(data_.vertices.data(), data_.vertices.capacity() * sizeof(API_Coord3D));
            } catch (const std::bad_alloc&) {
                // Grown as the shapes come instead.
            }
        }
        return 1u << taken;
    }
    void Take(int32_t type, const void* shape, int32_t number) override {
        if (data_.values.RowDeleted(number)) {
            ++data_.deletedShapes;
            return;
        }
        SHPEntityData* made = data_.AddEntity(type, number);
        if (made == nullptr) return;
        SHPEntityData& entity = *made;
        if (type == 1) {
            const auto& p = *static_cast<const GISPoint*>(shape);
            entity.x = p.x;
            entity.y = p.y;
        } else if (type == 11) {
            const auto& p = *static_cast<const GISPointZ*>(shape);
            entity.x = p.x;
            entity.y = p.y;
            entity.z = p.z;
        } else if (type == 13 || type == 15) {
            const auto& poly = *static_cast<const GISPolyZ*>(shape);
            AddParts(data_, poly, &poly.z);
        } else {
            AddParts(data_, *static_cast<const GISPoly*>(shape), nullptr);
        }
        data_.coordinatesRead += data_.Coordinates(data_.entities[data_.entities.GetCount() - 1]);
    }
    void End(bool read) override {
        if (read) return;
        data_.entities.SetSize(first_);
        data_.parts.resize(parts_);
        data_.vertices.resize(vertices_);
        data_.coordinatesRead = coordinates_;
        data_.deletedShapes = deleted_;
    }

private:
    ShapeImportData& data_;
    bool withPoints_;
    int32_t first_ = 0;
    size_t parts_ = 0, vertices_ = 0;
    uint64_t coordinates_ = 0;
    uint32_t deleted_ = 0;
};

}  // namespace

bool ReadShapesForImport(ShapeImportData& data, bool withPoints) {
    EntitySink sink(data, withPoints);
    data.shapes.sink = &sink;
    const bool read = data.shapes.Read();
    data.shapes.sink = nullptr;
    if (read) ConvertShapesToEntities(data, withPoints);
    return read;
}

void ConvertShapesToEntities(ShapeImportData& data, bool withPoints) {
    SHPFileData& s = data.shapes;
    AddPolys(data, s.polyLinesZ, 13, true);
    AddPolys(data, s.polyLines, 3, false);
    AddPolys(data, s.polygonsZ, 15, true);
    AddPolys(data, s.polygons, 5, false);
    if (!withPoints) {
        CountNotRead(data, 1);
        CountNotRead(data, 11);
    }
    for (int32_t type : {8, 18, 21, 23, 25, 28, 31}) CountNotRead(data, type);
    if (!withPoints) return;
    AddEntities(data, s.points, 1, [](SHPEntityData& entity, const GISPoint& p) {
        entity.x = p.x;
        entity.y = p.y;
    });
    AddEntities(data, s.pointsZ, 11, [](SHPEntityData& entity, const GISPointZ& p) {
        entity.x = p.x;
        entity.y = p.y;
        entity.z = p.z;
    });
}

bool RingCrossesItself(ShapeRun<const API_Coord3D> ring) {
    int32_t n = ring.GetCount();
    // The format repeats the first vertex at the end; the closing edge is implied here.
    while (n > 1 && ring[n - 1].x == ring[0].x && ring[n - 1].y == ring[0].y) --n;
    if (n < 4) return false;
    // Edges by their left end, so that only edges whose x ranges overlap are compared.
    std::vector<int32_t> order(size_t(n), 0);
    std::iota(order.begin(), order.end(), 0);
    auto lowX = [&](int32_t e) { return std::min(ring[e].x, ring[(e + 1) % n].x); };
    auto highX = [&](int32_t e) { return std::max(ring[e].x, ring[(e + 1) % n].x); };
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return lowX(a) < lowX(b); });
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t e = order[i];
        const double reach = highX(e);
        for (size_t j = i + 1; j < order.size() && lowX(order[j]) <= reach; ++j) {
            const int32_t f = order[j];
            const int32_t gap = std::abs(e - f);
            if (gap == 1 || gap == n - 1) continue;  // neighbours share a vertex
            if (SegmentsMeet(ring[e], ring[(e + 1) % n], ring[f], ring[(f + 1) % n])) return true;
        }
    }
    return false;
}

int32_t ShapeImportData::TableRows() const {
    const int32_t fieldCount = fields.GetCount();
    return fieldCount > 0 ? values.GetCount() / fieldCount : 0;
}

uint32_t ShapesWithoutTableRow(const ShapeImportData& data) {
    if (data.fields.GetCount() == 0) return 0;
    const int32_t rows = data.TableRows();
    uint32_t count = 0;
    for (int32_t type : {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 31})
        for (int32_t record : data.shapes.RecordNumbers(type)) count += record > rows ? 1 : 0;
    return count;
}

void CheckShapePolygons(ShapeImportData& data) {
    data.degenerateParts = data.toCorrect = 0;
    // A shape past the table's last row has no attributes: placed, but counted for the user to mend.
    const bool withTable = data.fields.GetCount() > 0;
    const int32_t rows = data.TableRows();
    for (SHPEntityData& entity : data.entities) {
        if (withTable && entity.record > rows) {
            ++data.toCorrect;
            if (entity.status == EntityNormal) entity.status = EntityToCorrect;
        }
        if (!entity.IsPolygon()) continue;
        // Part by part: a part of no area (empty, on one line) is left out, and the shape stands on the others; a
        // part that crosses itself is kept, even one whose lobes cancel each other's area out (a bow-tie).
        const ShapeRun<SHPPolyData> parts = data.Parts(entity);
        int32_t kept = 0;
        bool crossing = false;
        for (const SHPPolyData& part : parts) {
            const ShapeRun<const API_Coord3D> ring = static_cast<const ShapeImportData&>(data).Vertices(part);
            const bool crosses = RingCrossesItself(ring);
            if (!crosses && SpreadArea(ring) < DegenerateArea) {
                ++data.degenerateParts;
                continue;
            }
            crossing = crossing || crosses;
            parts[kept++] = part;
        }
        entity.partCount = kept;
        if (kept == 0) {
            entity.status = EntityDegenerate;
            continue;
        }
        // Placed all the same, flagged, and circled for the user to mend; counted once a shape.
        if (crossing && entity.status == EntityNormal) {
            ++data.toCorrect;
            entity.status = EntityToCorrect;
        }
    }
    int32_t importable = 0;
    for (const SHPEntityData& entity : data.entities) importable += entity.status != EntityDegenerate ? 1 : 0;
    data.importable = importable;
}

void ComputeEntityBounds(ShapeImportData& data, bool withPoints) {
    data.minX = data.minY = ShapeEmptyBound;
    data.maxX = data.maxY = -ShapeEmptyBound;
    auto grow = [&](double x, double y) {
        data.minX = std::min(data.minX, x);
        data.minY = std::min(data.minY, y);
        data.maxX = std::max(data.maxX, x);
        data.maxY = std::max(data.maxY, y);
    };
    for (const SHPEntityData& entity : data.entities) {
        if (entity.IsPoint()) {
            if (withPoints) grow(entity.x, entity.y);
            continue;
        }
        for (const SHPPolyData& part : data.Parts(entity))
            for (const API_Coord3D& v : data.Vertices(part)) grow(v.x, v.y);
    }
}

void SetImportSummary(ShapeImportData& data) {
    GISImportOptions& o = data.options;
    o.identified = data.entities.GetCount();
    o.importable = data.importable;
    o.toCorrect = data.toCorrect;
    o.dataMinX = o.areaMinX = data.minX;
    o.dataMinY = o.areaMinY = data.minY;
    o.dataMaxX = o.areaMaxX = data.maxX;
    o.dataMaxY = o.areaMaxY = data.maxY;
    o.nodeDistance = 25.0;
}

void ApplyHeightField(ShapeImportData& data) {
    const int32_t field = data.options.heightField;
    if (field < 0 || field >= data.fields.GetCount()) return;
    const int32_t fieldCount = data.fields.GetCount();
    for (SHPEntityData& entity : data.entities) {
        // The shape's own row: Null shapes before it keep their rows.
        const char* text = data.Value(entity.record, field);
        double z = 0.0;
        // No value is no height, nor is a text that is no number or one beyond any survey: the shape is left out,
        // never placed at 0.
        uint32_t* refused = nullptr;
        if (text == nullptr || text[0] == 0)
            refused = data.values.Unreadable(int32_t(int64_t(entity.record - 1) * fieldCount + field))
                ? &data.heightsUnreadable
                : &data.heightsBlank;
        else if (!ParseFieldNumber(text, text + std::strlen(text), z))
            refused = &data.heightsUnreadable;
        else if (!SurveyHeight(z))
            refused = &data.heightsRefused;
        if (refused != nullptr) {
            if (entity.status != EntityDegenerate) {
                ++*refused;
                entity.status = EntityNoHeight;
            }
            continue;
        }
        if (entity.IsPoint()) {
            entity.z = z;
            continue;
        }
        for (const SHPPolyData& part : data.Parts(entity))
            for (API_Coord3D& v : data.Vertices(part)) v.z = z;
    }
}

void ThinPolylineNodes(ShapeImportData& data) {
    const double d = data.options.nodeDistance;
    if (d < 0.001) return;
    ReaderProgress& progress = *data.shapes.progress;
    BeginReading(progress, 1, GeneralTableBase, WaitText, uint32_t(data.entities.GetCount()));
    uint32_t number = 0;
    for (SHPEntityData& entity : data.entities) {
        progress.Step(++number);
        if (!entity.IsPolyline() || entity.Skipped()) continue;
        for (SHPPolyData& part : data.Parts(entity)) {
            const int32_t n = part.count;
            if (n < 2) continue;
            API_Coord3D* v = data.Vertices(part).begin();
            int32_t kept = 1;
            // A vertex stays when it is at least d from the last one kept.
            for (int32_t i = 1; i < n; ++i) {
                const API_Coord3D& last = v[kept - 1];
                if (std::hypot(v[i].x - last.x, v[i].y - last.y) >= d) v[kept++] = v[i];
            }
            const API_Coord3D tail = v[n - 1];
            const API_Coord3D& last = v[kept - 1];
            if (std::hypot(tail.x - last.x, tail.y - last.y) > Tolerance::LooseCoordinate) v[kept++] = tail;
            data.coordinatesThinned += uint64_t(n - kept);
            // The part's run ends earlier; the vertices after it are no part's.
            part.count = kept;
        }
    }
    progress.End();
}

void ApplyProjectOffset(ShapeImportData& data) {
    const GISImportOptions& o = data.options;
    const bool shift = std::fabs(o.offsetX) >= Tolerance::ValueChange || std::fabs(o.offsetY) >= Tolerance::ValueChange;
    const double ax0 = o.areaMinX - o.offsetX, ay0 = o.areaMinY - o.offsetY;
    const double ax1 = o.areaMaxX - o.offsetX, ay1 = o.areaMaxY - o.offsetY;
    auto outside = [&](double x, double y) {
        return x < ax0 - Tolerance::Coordinate || x > ax1 + Tolerance::Coordinate || y < ay0 - Tolerance::Coordinate ||
            y > ay1 + Tolerance::Coordinate;
    };
    for (SHPEntityData& entity : data.entities) {
        if (shift) {
            entity.x -= o.offsetX;
            entity.y -= o.offsetY;
            for (const SHPPolyData& part : data.Parts(entity))
                for (API_Coord3D& v : data.Vertices(part)) {
                    v.x -= o.offsetX;
                    v.y -= o.offsetY;
                }
        }
        if (!o.limited) continue;
        if (entity.IsPoint() && outside(entity.x, entity.y)) entity.areaMark = EntityOutside;
        for (SHPPolyData& part : data.Parts(entity))
            for (const API_Coord3D& v : data.Vertices(part))
                if (outside(v.x, v.y)) {
                    part.areaMark = EntityOutside;
                    break;
                }
    }
}
