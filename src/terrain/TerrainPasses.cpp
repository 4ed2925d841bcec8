/*
 * Fills a terrain record in three passes over plain lists: CollectTerrainPointsFrom gives the
 * boundary ring its corner heights and gathers level points, CollectBreakLinesFrom keeps
 * constraint segments whose ends lie on or inside the outline, and ResolveBreakLineEnds snaps each
 * break-line end to a level or boundary point and marks the level points taken. Inside tests go
 * through OutlineTester, which sorts straight edges and ray-test edges into horizontal bands once
 * so that each query meets only the edges level with its y; arc edges are tested on every query.
 * Corner and end lookups go through PointGrid, with PlaceCover letting most points skip the corner
 * search.
 */
#include "terrain/TerrainPasses.hpp"

#include "foundation/Tolerances.hpp"

#include "geometry/PlaceCover.hpp"
#include "geometry/PointGrid.hpp"
#include "geometry/PolygonTests.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

bool Near(const API_Coord3D& a, double x, double y, double tolerance) {
    // Per-axis box test; z is ignored.
    return std::fabs(a.x - x) < tolerance && std::fabs(a.y - y) < tolerance;
}

bool OnArc(const QV_Arc& arc, double x, double y) {
    const double r = arc.radiusX;
    // Only radiusX is read; a zero, negative or NaN radius matches nothing.
    if (!(r > 0.0)) return false;
    if (std::fabs(std::hypot(x - arc.center.x, y - arc.center.y) - r) >= Tolerance::Coordinate) return false;
    const double angle = QV_Arc::AngleOfPoint(arc, API_Coord{x, y}, Tolerance::Angle);
    // An arc length equal to the coordinate tolerance spans tolerance / r radians at radius r, so
    // the span widens by the same distance whatever the radius.
    const double widen = Tolerance::Coordinate / r;
    const double lo = std::fmin(arc.startAngle, arc.endAngle) - widen;
    const double hi = std::fmax(arc.startAngle, arc.endAngle) + widen;
    // An arc's angles need not lie in [0, 2 pi): one across the +x axis runs from below 0 or past 2 pi.
    for (double turn : {0.0, -2.0 * M_PI, 2.0 * M_PI})
        if (angle + turn >= lo && angle + turn <= hi) return true;
    return false;
}

}  // namespace

bool OnOutline(const QV_Poly& outline, double x, double y) {
    const int32_t edges = outline.CodeCount();
    // Each edge is either an arc, tested on its own, or a straight edge from vertex i to vertex
    // EdgeEnd(i).
    for (int32_t i = 0; i < edges; ++i) {
        if (const QV_Arc* arc = outline.EdgeArc(i)) {
            if (OnArc(*arc, x, y)) return true;
            continue;
        }
        const API_Coord& a = outline.vertices[i];
        const API_Coord& b = outline.vertices[outline.EdgeEnd(i)];
        const double ab = std::hypot(b.x - a.x, b.y - a.y);
        // |PA| + |PB| equals |AB| on the segment and grows with distance from it; at height h
        // above the midpoint the excess is about 2h²/|AB|, so a long edge accepts points farther
        // off its line than a short one.
        if (std::hypot(x - a.x, y - a.y) + std::hypot(x - b.x, y - b.y) - ab < Tolerance::Coordinate) return true;
    }
    return false;
}

bool OnOrInsideOutline(const QV_Poly& outline, double x, double y) {
    if (OnOutline(outline, x, y)) return true;
    int32_t edge = 0;
    // Only a result of 1 counts as inside; the edge index it reports is not used.
    return PointInPolygon(outline, x, y, edge, Tolerance::Coordinate) == 1;
}

namespace {
// `ab`: the edge's length, std::hypot(b.x - a.x, b.y - a.y).
bool OnStraightEdge(const API_Coord& a, const API_Coord& b, double ab, double x, double y) {
    return std::hypot(x - a.x, y - a.y) + std::hypot(x - b.x, y - b.y) - ab < Tolerance::Coordinate;
}
}  // namespace

OutlineTester::OutlineTester(const QV_Poly& outline) : outline_(outline) {
    const int32_t edges = outline.CodeCount();
    const int32_t n = outline.VertexCount();
    // An empty outline keeps no bands and no arcs, so OnOrInside answers false everywhere.
    if (n == 0) return;
    double yMax = outline.vertices[0].y;
    yMin_ = yMax;
    for (int32_t i = 0; i < n; ++i) {
        yMin_ = std::fmin(yMin_, outline.vertices[i].y);
        yMax = std::fmax(yMax, outline.vertices[i].y);
    }
    // The padding keeps edges widened by Tolerance::Thin in `place` within the band range.
    yMin_ -= 2.0 * Tolerance::Thin;
    yMax += 2.0 * Tolerance::Thin;
    // One band per edge or vertex, whichever is more, capped at 2^20; 100 vertices spanning y 0 to
    // 50 give 100 bands about 0.5 high.
    const int32_t bands = std::max<int32_t>(1, std::min<int32_t>(std::max(edges, n), 1 << 20));
    bandHeight_ = (yMax - yMin_) / bands;
    // Falls back to 1.0 when the span gives a zero, negative or non-finite height, so the
    // divisions in `place` and Band stay finite.
    if (!(bandHeight_ > 0.0) || !std::isfinite(bandHeight_)) bandHeight_ = 1.0;
    onBands_.assign(size_t(bands), {});
    rayBands_.assign(size_t(bands), {});
    const auto place = [&](std::vector<std::vector<int32_t>>& into, int32_t edge, double y1, double y2) {
        const double lo = std::fmin(y1, y2) - Tolerance::Thin, hi = std::fmax(y1, y2) + Tolerance::Thin;
        // Band indices are clamped to the range; an edge is listed in every band its widened y
        // span touches.
        const int64_t b0 = std::max<int64_t>(0, int64_t(std::floor((lo - yMin_) / bandHeight_)));
        const int64_t b1 = std::min<int64_t>(bands - 1, int64_t(std::floor((hi - yMin_) / bandHeight_)));
        for (int64_t b = b0; b <= b1; ++b) into[size_t(b)].push_back(edge);
    };
    // Arc entries keep their zero reach; they are never read, since arcs stay out of onBands_.
    reaches_.assign(size_t(edges), EdgeReach{0.0, 0.0, 0.0, 0.0, 0.0});
    for (int32_t i = 0; i < edges; ++i) {
        if (outline.EdgeArc(i) != nullptr) {
            arcs_.push_back(i);
            continue;
        }
        const API_Coord& a = outline.vertices[i];
        const API_Coord& b = outline.vertices[outline.EdgeEnd(i)];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // |PA| + |PB| < |AB| + e holds only within max(sqrt(|AB| e / 2 + e^2 / 4), e) of the edge; e widened by
        // what the places' roundings can add, and twice that, leaves both tests' roundings far behind.
        const double e = Tolerance::Coordinate +
            Tolerance::Rounding * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y) + length);
        const double margin = 2.0 * std::fmax(std::sqrt(length * e / 2.0 + e * e / 4.0), e);
        reaches_[size_t(i)] = {length, std::fmin(a.x, b.x) - margin, std::fmin(a.y, b.y) - margin,
                               std::fmax(a.x, b.x) + margin, std::fmax(a.y, b.y) + margin};
        place(onBands_, i, a.y, b.y);
    }
    // Ray edges are numbered k = 1 to n, joining vertex k - 1 to vertex k % n, so k = n closes the
    // ring back to vertex 0; they come from the vertices alone, arc edges included.
    for (int32_t k = 1; k <= n; ++k) place(rayBands_, k, outline.vertices[k - 1].y, outline.vertices[k % n].y);
}

const std::vector<int32_t>& OutlineTester::Band(double y) const {
    if (onBands_.empty()) return none_;
    // A NaN y fails the `b >= 0.0` check and lands in none_.
    const double b = std::floor((y - yMin_) / bandHeight_);
    if (!(b >= 0.0) || b >= double(onBands_.size())) return none_;
    return onBands_[size_t(b)];
}

bool OutlineTester::OnOrInside(double x, double y) const {
    // Arcs are tested on every call, since no band holds them.
    for (int32_t i : arcs_)
        if (OnArc(*outline_.EdgeArc(i), x, y)) return true;
    // The point's band, found once for both tests.
    const std::vector<int32_t>& band = Band(y);
    for (int32_t i : band) {
        const EdgeReach& r = reaches_[size_t(i)];
        // The box rejects most edges of the band before any distance is measured.
        if (x < r.xMin || x > r.xMax || y < r.yMin || y > r.yMax) continue;
        if (OnStraightEdge(outline_.vertices[i], outline_.vertices[outline_.EdgeEnd(i)], r.length, x, y)) return true;
    }
    const int32_t n = outline_.VertexCount();
    // Band answers none_ only for a y outside every band (or when there are no bands), so the
    // address tells.
    if (n == 0 || &band == &none_) return false;  // beyond the outline's heights: outside
    // onBands_ and rayBands_ have the same size, so the band's offset in one picks its partner in
    // the other.
    const std::vector<int32_t>& ray = rayBands_[size_t(&band - onBands_.data())];
    bool odd = false;
    for (int32_t k : ray) {
        const RayStep step =
            PointInPolygonStep(outline_.vertices[k - 1], outline_.vertices[k % n], x, y, Tolerance::Coordinate);
        if (step == RayStep::OnEdge) return false;  // the polygon test answers 0 there: not inside
        // Parity of crossings: an odd count means inside.
        if (step == RayStep::Crosses) odd = !odd;
    }
    return odd;
}

bool CollectTerrainPointsFrom(TerrainRecord& record, const QV_Poly& outline, const QV_List<API_Coord3D>& points,
                              uint8_t& cornerMissing) {
    record.levelPoints.Clear();
    cornerMissing = 0;
    const int32_t n = record.boundary.GetCount();
    const int32_t corners = n > 0 ? n - 1 : 0;  // the closing repeat follows corner 0
    // `taken` covers the closing repeat too, so corner 0's partner can be marked.
    std::vector<uint8_t> taken(size_t(n), 0);
    const OutlineTester inside(outline);
    PointGrid grid(Tolerance::GridCell);
    for (int32_t i = 0; i < corners; ++i) grid.Add(record.boundary[i].x, record.boundary[i].y, i);
    // PlaceCover gives a quick no for points far from every corner, so most points never touch the
    // grid.
    const PlaceCover nearCorner(
        size_t(corners),
        [&](size_t i, double& x, double& y) { x = record.boundary[int32_t(i)].x, y = record.boundary[int32_t(i)].y; },
        Tolerance::Coordinate);

    for (int32_t k = 0; k < points.GetCount(); ++k) {
        const API_Coord3D& p = points[k];
        // The first corner near the point not yet taken. A point far from every corner (nearly all) looks for none;
        // only the cells that the square of the tolerance touches can hold a near corner (nearly always one cell,
        // not the nine around); the margin covers the rounding of the square's sides.
        bool onCorner = false;
        int32_t corner = -1;
        const double reach = 2.0 * Tolerance::Coordinate + Tolerance::Rounding * (std::fabs(p.x) + std::fabs(p.y));
        if (nearCorner.MayBeNear(p.x, p.y))
            grid.Near(p.x, p.y, reach, [&](int32_t i) {
                if (!Near(record.boundary[i], p.x, p.y, Tolerance::Coordinate)) return;
                onCorner = true;
                // The smallest untaken index is kept, not the first visited, so the grid's
                // visiting order cannot change which corner wins.
                if (taken[size_t(i)] == 0 && (corner < 0 || i < corner)) corner = i;
            });
        if (corner >= 0) {
            record.boundary[corner].z = p.z;
            taken[size_t(corner)] = 1;
            // Corner 0 also sets the closing repeat, keeping the ring's two copies of that place
            // at one height.
            if (corner == 0 && n > 1) {
                record.boundary[n - 1].z = p.z;
                taken[size_t(n - 1)] = 1;
            }
            continue;
        }
        if (onCorner) continue;  // that corner has its height from an earlier point
        // A point outside the outline is dropped. Example: of two points on corner 2, the first
        // sets its height; the second finds onCorner with no free corner and is skipped, not kept
        // as a level point.
        if (inside.OnOrInside(p.x, p.y)) record.levelPoints.Insert(p);
    }
    for (int32_t i = 0; i < corners; ++i)
        if (taken[size_t(i)] == 0) cornerMissing = 1;
    return cornerMissing == 0;
}

void CollectBreakLinesFrom(TerrainRecord& record, const QV_Poly& outline, const QV_List<QV_Segment3D>& lines) {
    record.breakLines.Clear();
    const OutlineTester inside(outline);
    for (int32_t k = 0; k < lines.GetCount(); ++k) {
        QV_Segment3D s = lines[k];
        if (!inside.OnOrInside(s.begin.x, s.begin.y) || !inside.OnOrInside(s.end.x, s.end.y)) continue;
        // Heights are cleared here; only ResolveBreakLineEnds gives them real ones.
        s.begin.z = s.end.z = MissingHeight;
        record.breakLines.Insert(s);
    }
}

void ResolveBreakLineEnds(TerrainRecord& record) {
    const int32_t points = record.levelPoints.GetCount();
    record.used.Clear();
    record.used.SetSize(points);  // every level point unused, in one growth
    // With no break lines every level point stays unused.
    if (record.breakLines.GetCount() == 0) return;

    PointGrid pointGrid(Tolerance::WideGridCell), boundaryGrid(Tolerance::WideGridCell);
    for (int32_t i = 0; i < points; ++i) pointGrid.Add(record.levelPoints[i].x, record.levelPoints[i].y, i);
    for (int32_t i = 0; i < record.boundary.GetCount(); ++i)
        boundaryGrid.Add(record.boundary[i].x, record.boundary[i].y, i);

    // Each end: the first level point near it, else the first boundary point; -1 - index marks a boundary match.
    const auto match = [&](API_Coord3D& end, int32_t& levelIndex) {
        // A boundary match leaves levelIndex negative, so only level-point matches can mark a
        // point used.
        levelIndex = pointGrid.First(
            end.x, end.y, [&](int32_t i) { return Near(record.levelPoints[i], end.x, end.y, Tolerance::LineJoin); });
        if (levelIndex >= 0) {
            // The whole point is copied, so the end snaps to the point's x and y as well as taking
            // its height.
            end = record.levelPoints[levelIndex];
            return true;
        }
        const int32_t b = boundaryGrid.First(
            end.x, end.y, [&](int32_t i) { return Near(record.boundary[i], end.x, end.y, Tolerance::LineJoin); });
        if (b < 0) return false;
        end = record.boundary[b];
        return true;
    };

    // A copy, because record.breakLines is rebuilt in place from it.
    const QV_List<QV_Segment3D> lines = record.breakLines;
    record.breakLines.Clear();
    for (int32_t k = 0; k < lines.GetCount(); ++k) {
        QV_Segment3D s = lines[k];
        int32_t a = -1, b = -1;
        // If the begin finds nothing the end is not tried, and the line is dropped with nothing
        // marked.
        if (!match(s.begin, a) || !match(s.end, b)) continue;
        if (a >= 0) record.used[a] = true;
        if (b >= 0) record.used[b] = true;
        // Example: a line (0, 0)-(5, 5) with level point 3 at (0, 0, 2) and a corner at (5, 5, 1)
        // becomes (0, 0, 2)-(5, 5, 1) and marks point 3 used.
        record.breakLines.Insert(s);
    }
}
