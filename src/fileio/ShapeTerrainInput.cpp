/*
 * Turns the holder's converted entities into terrain input, in steps that share the holder's
 * entity list, mesh coordinates and counters. Point entities too close to an earlier kept point
 * are removed from the entities. The rest are then collected into mesh coordinates that record
 * their entity, part and vertex numbers. The coordinates can then be thinned in three dimensions,
 * shifted by the project offset and clipped to the import area. Constraint segments are built
 * last, between neighbouring vertices of one part, and a segment that crosses an earlier kept one
 * is dropped. Entities must not be removed between the collection and the constraints, since the
 * mesh coordinates refer to them by index.
 */
#include "fileio/ShapeTerrainInput.hpp"

#include "foundation/Tolerances.hpp"

#include "foundation/Language.hpp"
#include "settings/ProjectOffset.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace {

constexpr int32_t WaitText = 4;
// Caps the cells on each axis, so a column or row fits a signed 32-bit field and one half of a
// cell key.
constexpr int64_t MaxCells = int64_t(1) << 30;

// Two signed cell numbers in one key; shifted as unsigned, since the numbers may be negative.
int64_t CellKey(int64_t column, int64_t row) {
    // The column fills the high 32 bits and the row the low 32. For example, column -1 and row 2
    // give 0xffffffff00000002, which no other pair of 32-bit cell numbers gives.
    return int64_t((uint64_t(column) << 32) ^ (uint64_t(row) & 0xffffffffu));
}

// Cells of about `size` over the plane, each holding item numbers in the order they were added.
struct CellIndex {
    double size;
    std::unordered_map<int64_t, std::vector<int32_t>> cells;
    // Rounds down, not toward zero: with size 1, -0.5 falls in cell -1 rather than sharing cell 0
    // with 0.5.
    int64_t Of(double v) const { return int64_t(std::floor(v / size)); }
};

}  // namespace

void ThinPointEntities(ShapeImportData& data) {
    const double d = data.options.nodeDistance;
    // A node distance below a millimetre thins nothing, which also keeps the cell size from
    // approaching zero.
    if (d < 0.001) return;
    ReaderProgress& progress = *data.shapes.progress;
    QV_List<SHPEntityData>& entities = data.entities;
    const int32_t n = entities.GetCount();
    BeginReading(progress, 1, GeneralTableBase, WaitText, uint32_t(n));
    // Only kept points within d can drop one: they lie in this cell or a neighbour. The conversion put the points
    // after the lines and polygons, in their order: dropping some leaves the others where the rule wants them.
    CellIndex index{d, {}};
    // Squared distances are compared, so no square root is taken.
    const double d2 = d * d;
    std::vector<uint8_t> drop(size_t(n), 0);
    std::vector<uint8_t> mixedAt(size_t(n), 0);  // a kept point whose place another height met, counted once
    for (int32_t i = 0; i < n; ++i) {
        progress.Step(uint32_t(i + 1));
        const SHPEntityData& p = entities[i];
        // A point left out for its height thins no other.
        if (!p.IsPoint() || p.Skipped()) continue;
        const int64_t cx = index.Of(p.x), cy = index.Of(p.y);
        // `near` is the first kept point within d, and `samePlace` a kept point at exactly the
        // same x and y, which ends the search.
        int32_t near = -1, samePlace = -1;
        for (int64_t a = cx - 1; a <= cx + 1 && samePlace < 0; ++a)
            for (int64_t b = cy - 1; b <= cy + 1 && samePlace < 0; ++b) {
                auto found = index.cells.find(CellKey(a, b));
                if (found == index.cells.end()) continue;
                for (int32_t k : found->second) {
                    const SHPEntityData& q = entities[k];
                    const double dx = p.x - q.x, dy = p.y - q.y;
                    // Strictly nearer than d: a point exactly d away is kept.
                    if (dx * dx + dy * dy >= d2) continue;
                    if (near < 0) near = k;
                    if (dx == 0.0 && dy == 0.0) {
                        samePlace = k;
                        break;
                    }
                }
            }
        // Only kept points enter the index, so a dropped point never drops another.
        if (near < 0) {
            index.cells[CellKey(cx, cy)].push_back(i);
            continue;
        }
        drop[size_t(i)] = 1;
        ++data.coordinatesThinned;
        // Each kept point is counted at most once, however many other heights meet it. For
        // example, three points at (0,0) with z 1, 2 and 3 keep the first, drop two and add 1 to
        // mixedHeights.
        if (samePlace >= 0 && entities[samePlace].z != p.z && mixedAt[size_t(samePlace)] == 0) {
            mixedAt[size_t(samePlace)] = 1;
            ++data.mixedHeights;
        }
    }
    // Removal waits until the scan ends, so `drop` and the indices in the cells refer to the list
    // as it was scanned.
    entities.RemoveIf([&](int32_t i) { return drop[size_t(i)] != 0; });
    progress.End();
}

// Appends one mesh coordinate per point entity and one per vertex of every other entity, skipping
// degenerate and no-height entities. Entities outside the area or to be corrected are still
// collected.
void CollectMeshCoords(ShapeImportData& data) {
    // The room counted first: a million coordinates take it once.
    int64_t total = data.meshCoords.GetCount();
    for (const SHPEntityData& entity : data.entities)
        if (entity.status != EntityDegenerate && entity.status != EntityNoHeight)
            total += int64_t(data.Coordinates(entity));
    // When the total exceeds 32 bits or the room cannot be reserved, nothing is added and the list
    // stays as it was.
    if (total > INT32_MAX || !data.meshCoords.Reserve(int32_t(total))) return;
    for (int32_t n = 0; n < data.entities.GetCount(); ++n) {
        const SHPEntityData& entity = data.entities[n];
        if (entity.status == EntityDegenerate || entity.status == EntityNoHeight) continue;
        if (entity.IsPoint()) {
            // Column and row stay 0 here: ThinMeshCoords sets them.
            data.meshCoords.Insert(SHPMeshCoord{entity.x, entity.y, entity.z, 0, 0, n, 0, 0});
            continue;
        }
        const ShapeRun<SHPPolyData> parts = data.Parts(entity);
        for (int32_t p = 0; p < parts.GetCount(); ++p) {
            const ShapeRun<API_Coord3D> vertices = data.Vertices(parts[p]);
            for (int32_t v = 0; v < vertices.GetCount(); ++v)
                data.meshCoords.Insert(SHPMeshCoord{vertices[v].x, vertices[v].y, vertices[v].z, 0, 0, n, p, v});
        }
    }
}

// Distances here include the heights, so two coordinates at one place but more than d apart in z
// both stay.
void ThinMeshCoords(ShapeImportData& data) {
    const double d = data.options.nodeDistance;
    QV_List<SHPMeshCoord>& coords = data.meshCoords;
    if (!data.options.verticalThinning || d < 0.001 || coords.GetCount() == 0) return;
    double x0 = coords[0].x, y0 = coords[0].y, x1 = x0, y1 = y0;
    for (const SHPMeshCoord& c : coords) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    // A flat extent has one cell across; the counts stay far inside 32 bits.
    const double width = x1 - x0, height = y1 - y0;
    // int(width / d) cells make each cell at least d wide, so any coordinate within d lies in the
    // same or a neighbouring cell. For example, width 110 with d 25 gives 4 cells of 27.5.
    const int64_t nx = std::min<int64_t>(MaxCells, std::max<int64_t>(1, int64_t(width / d)));
    const int64_t ny = std::min<int64_t>(MaxCells, std::max<int64_t>(1, int64_t(height / d)));
    std::unordered_map<int64_t, std::vector<int32_t>> cells;
    for (int32_t i = 0; i < coords.GetCount(); ++i) {
        SHPMeshCoord& c = coords[i];
        // The clamp puts a coordinate lying on the maximum x into the last column rather than one
        // past it.
        c.column = width > 0 ? int32_t(std::min<int64_t>(nx - 1, int64_t((c.x - x0) * double(nx) / width))) : 0;
        c.row = height > 0 ? int32_t(std::min<int64_t>(ny - 1, int64_t((c.y - y0) * double(ny) / height))) : 0;
        cells[CellKey(c.column, c.row)].push_back(i);
    }
    // 1 means kept. Only a kept coordinate drops others, and only later ones, so the first
    // coordinate in list order wins.
    std::vector<uint8_t> marked(size_t(coords.GetCount()), 1);
    const double d2 = d * d;
    for (int32_t i = 0; i < coords.GetCount(); ++i) {
        if (!marked[size_t(i)]) continue;
        const SHPMeshCoord& c = coords[i];
        for (int64_t col = int64_t(c.column) - 1; col <= c.column + 1; ++col)
            for (int64_t row = int64_t(c.row) - 1; row <= c.row + 1; ++row) {
                auto found = cells.find(CellKey(col, row));
                if (found == cells.end()) continue;
                for (int32_t j : found->second) {
                    if (j <= i || !marked[size_t(j)]) continue;
                    const SHPMeshCoord& o = coords[j];
                    const double dx = o.x - c.x, dy = o.y - c.y, dz = o.z - c.z;
                    if (dx * dx + dy * dy + dz * dz < d2) marked[size_t(j)] = 0;
                }
            }
    }
    QV_List<SHPMeshCoord> kept;
    for (int32_t i = 0; i < coords.GetCount(); ++i)
        if (marked[size_t(i)]) kept.Insert(coords[i]);
    // Adds to the same counter as the thinning of points and polylines.
    data.coordinatesThinned += uint64_t(coords.GetCount() - kept.GetCount());
    // The list is replaced, so indices into the old list no longer hold, while entity, part and
    // vertex numbers do.
    coords = kept;
}

void OffsetAndClipMeshCoords(ShapeImportData& data) {
    const double ox = ProjectOffset.x, oy = ProjectOffset.y;
    QV_List<SHPMeshCoord>& coords = data.meshCoords;
    // The offset is applied only when either component is beyond the value tolerance.
    if (std::fabs(ox) >= Tolerance::ValueChange || std::fabs(oy) >= Tolerance::ValueChange)
        for (SHPMeshCoord& c : coords) {
            c.x -= ox;
            c.y -= oy;
        }
    const GISImportOptions& o = data.options;
    // The area bounds are absolute, so they are shifted by the same offset below and widened by
    // the coordinate tolerance.
    if (!o.limited) return;
    QV_List<SHPMeshCoord> inside;
    for (const SHPMeshCoord& c : coords)
        if (c.x >= o.areaMinX - ox - Tolerance::Coordinate && c.x <= o.areaMaxX - ox + Tolerance::Coordinate &&
            c.y >= o.areaMinY - oy - Tolerance::Coordinate && c.y <= o.areaMaxY - oy + Tolerance::Coordinate)
            inside.Insert(c);
    coords = inside;
}

// Segments that share an endpoint within tolerance never cross, which keeps the neighbouring
// segments of one line apart. Parallel segments, even overlapping ones, do not cross either. For a
// from (0,0) to (2,0) and b from (1,-1) to (1,1): denominator 4, t = 0.5, s = 0.5, crossing at
// (1,0). Ends count: t and s are taken inclusive of 0 and 1.
bool SegmentsCross(const API_Coord& a0, const API_Coord& a1, const API_Coord& b0, const API_Coord& b1, API_Coord* at) {
    auto same = [](const API_Coord& p, const API_Coord& q) {
        return std::fabs(p.x - q.x) < Tolerance::Coordinate && std::fabs(p.y - q.y) < Tolerance::Coordinate;
    };
    if (same(a0, b0) || same(a0, b1) || same(a1, b0) || same(a1, b1)) return false;
    const double ux = a1.x - a0.x, uy = a1.y - a0.y;
    const double vx = b1.x - b0.x, vy = b1.y - b0.y;
    const double denominator = ux * vy - uy * vx;
    if (std::fabs(denominator) < Tolerance::Parallel) return false;
    const double wx = b0.x - a0.x, wy = b0.y - a0.y;
    const double t = (wx * vy - wy * vx) / denominator;
    const double s = (wx * uy - wy * ux) / denominator;
    if (t < 0.0 || t > 1.0 || s < 0.0 || s > 1.0) return false;
    if (at != nullptr) *at = API_Coord{a0.x + t * ux, a0.y + t * uy};
    return true;
}

void BuildConstraints(ShapeImportData& data) {
    const QV_List<SHPMeshCoord>& coords = data.meshCoords;
    // Rebuilt from nothing on each call, and left empty without contours.
    data.constraints.Clear();
    data.validConstraints = 0;
    if (!data.options.withContours || coords.GetCount() == 0) return;
    std::vector<SHPConstraintData> segments;
    // This relies on the coordinates keeping the order in which they were collected.
    for (int32_t i = 0; i + 1 < coords.GetCount(); ++i) {
        const SHPMeshCoord& a = coords[i];
        const SHPMeshCoord& b = coords[i + 1];
        // Neighbours of one part only: never from one part to the next, nor over a vertex the clip removed.
        if (a.entity == b.entity && a.part == b.part && b.vertex == a.vertex + 1 && data.entities.Get(a.entity) &&
            !data.entities[a.entity].IsPoint())
            segments.push_back(SHPConstraintData{i, i + 1, 1});
    }
    // Candidate pairs through a grid of cells about the mean segment's size; a pair is tested once, in the cell
    // where the overlap of their boxes begins.
    const size_t n = segments.size();
    // Each segment's list holds only the later segments that cross it. When A crosses B and B
    // crosses C but A does not cross C, A drops B and C stays.
    std::vector<std::vector<int32_t>> crossings(n);
    if (n > 1) {
        double x0 = coords[0].x, y0 = coords[0].y, x1 = x0, y1 = y0, length = 0.0;
        for (const SHPConstraintData& s : segments) {
            const SHPMeshCoord& a = coords[s.start];
            const SHPMeshCoord& b = coords[s.end];
            x0 = std::min({x0, a.x, b.x});
            y0 = std::min({y0, a.y, b.y});
            x1 = std::max({x1, a.x, b.x});
            y1 = std::max({y1, a.y, b.y});
            // Each segment adds the larger of its box's sides, not its length.
            length += std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
        }
        // At most about 4 sqrt(n) cells across (at least 256), so that one long segment cannot fill a grid of
        // far more cells than segments, while data laid out in a long strip still gets cells of its segments' size.
        const double extent = std::max(x1 - x0, y1 - y0);
        const double across = std::max(256.0, 4.0 * std::sqrt(double(n)));
        // For example, 10000 segments give 400 cells across. An extent of 4000 gives cells of 10,
        // unless the mean box side times two is larger.
        const double size = std::max({length / double(n) * 2.0, extent / across, Tolerance::Finest});
        auto cellOf = [&](double v, double origin) { return int64_t(std::floor((v - origin) / size)); };
        std::unordered_map<int64_t, std::vector<int32_t>> cells;
        for (size_t k = 0; k < n; ++k) {
            const SHPMeshCoord& a = coords[segments[k].start];
            const SHPMeshCoord& b = coords[segments[k].end];
            // A segment goes into every cell its box covers.
            for (int64_t cx = cellOf(std::min(a.x, b.x), x0); cx <= cellOf(std::max(a.x, b.x), x0); ++cx)
                for (int64_t cy = cellOf(std::min(a.y, b.y), y0); cy <= cellOf(std::max(a.y, b.y), y0); ++cy)
                    cells[CellKey(cx, cy)].push_back(int32_t(k));
        }
        for (const auto& cell : cells) {
            const std::vector<int32_t>& list = cell.second;
            for (size_t p = 0; p < list.size(); ++p)
                for (size_t q = p + 1; q < list.size(); ++q) {
                    // The pair is ordered so that a crossing is stored under the earlier segment.
                    const int32_t i = std::min(list[p], list[q]), j = std::max(list[p], list[q]);
                    const SHPMeshCoord& a0 = coords[segments[size_t(i)].start];
                    const SHPMeshCoord& a1 = coords[segments[size_t(i)].end];
                    const SHPMeshCoord& b0 = coords[segments[size_t(j)].start];
                    const SHPMeshCoord& b1 = coords[segments[size_t(j)].end];
                    const double ox = std::max(std::min(a0.x, a1.x), std::min(b0.x, b1.x));
                    const double oy = std::max(std::min(a0.y, a1.y), std::min(b0.y, b1.y));
                    // The overlap corner lies in both boxes when they overlap, so both segments
                    // were placed in that cell. Boxes that do not overlap cannot hold a crossing.
                    if (CellKey(cellOf(ox, x0), cellOf(oy, y0)) != cell.first) continue;
                    if (SegmentsCross(API_Coord{a0.x, a0.y}, API_Coord{a1.x, a1.y}, API_Coord{b0.x, b0.y},
                                      API_Coord{b1.x, b1.y}, nullptr))
                        crossings[size_t(i)].push_back(j);
                }
        }
    }
    // In order: a kept segment drops every later one that crosses it.
    for (size_t i = 0; i < n; ++i)
        if (segments[i].keep)
            for (int32_t j : crossings[i]) segments[size_t(j)].keep = 0;
    // The kept segments keep their order, and validConstraints is their count.
    for (const SHPConstraintData& s : segments)
        if (s.keep) data.constraints.Insert(s);
    data.validConstraints = data.constraints.GetCount();
}
