/*
 * Turns the polygons of an exploded tracer into basin outlines. Contours resolves a polygon record
 * into index ranges of its contours, checking every count against the container's lists, and the
 * other functions work from those ranges. ChooseOutline takes the polygon whose first contour lies
 * nearest the picked point, gathers the polygons touching it, unites them and writes the result as
 * coded points. ChooseUpdatedOutline instead takes the first traced polygon related to a basin's
 * stored outline. Both expect KeepPolygonPrimitives to have run on the container.
 */
#include "earthworks/BasinOutline.hpp"

#include "foundation/Tolerances.hpp"

#include "geometry/PolygonTests.hpp"
#include "geometry/ScanlinePolygons.hpp"

#include <cfloat>
#include <cmath>
#include <vector>

namespace Basin {

namespace {

// Sentinel for no measured distance: DistanceToFirstContour starts from it, and ChooseOutline
// takes a polygon only when its distance is strictly less, so a polygon left at the sentinel is
// never chosen.
constexpr double kNoDistance = DBL_MAX * (1.0 - DBL_EPSILON / 2);  // one step below the largest double

// Keeps a division finite without letting a tiny denominator flip sign.
double Guard(double d) {
    // Values at least DeterminantFloor away from zero pass unchanged.
    if (d == 0.0) return Tolerance::DeterminantZero;
    if (d > 0.0 && d < Tolerance::DeterminantFloor) return Tolerance::DeterminantFloor;
    if (d < 0.0 && d > -Tolerance::DeterminantFloor) return -Tolerance::DeterminantFloor;
    return d;
}

// The host index range [first, last] (0-based in polyCoords) of each contour, or false when the record's counts
// leave the container's lists.
bool Contours(const QV_Explode& c, int32_t index, std::vector<std::pair<int32_t, int32_t>>& out) {
    // Cleared first so ranges from an earlier polygon never mix in.
    out.clear();
    if (index < 0 || index >= c.polygons.GetCount()) return false;
    const QV_Explode_Poly& p = c.polygons[index];
    // The tests subtract instead of adding, so large counts cannot overflow: firstCoord + nCoords
    // must not pass the coordinate list, nor firstEnd + nSubPolys the ends list.
    if (p.prim.nCoords < 0 || p.prim.nSubPolys < 0 || p.firstCoord < 0 || p.firstEnd < 0 ||
        p.firstCoord > c.polyCoords.GetCount() - p.prim.nCoords ||
        p.firstEnd > c.polyEnds.GetCount() - p.prim.nSubPolys)
        return false;
    int32_t begin = 0;
    for (int32_t s = 0; s < p.prim.nSubPolys; ++s) {
        const int32_t end = c.polyEnds[p.firstEnd + s];  // 1-based index of the contour's last point
        // Ends must rise strictly and stay within the polygon's coordinates. Example: firstCoord
        // 20, nCoords 8 and ends 5 and 8 give ranges [20, 24] and [25, 27].
        if (end <= begin || end > p.prim.nCoords) return false;
        out.emplace_back(p.firstCoord + begin, p.firstCoord + end - 1);
        begin = end;
    }
    // A polygon with no contours gives true and an empty list; callers needing a ring test for
    // that.
    return true;
}

// The contour as a straight-edged ring; `roundUp` puts each coordinate on the next multiple of 1e-9 so that
// neighbouring level polygons share their vertices exactly before they are united.
QV_Poly Ring(const QV_Explode& c, std::pair<int32_t, int32_t> range, bool roundUp) {
    QV_List<API_Coord> pts;
    for (int32_t i = range.first; i <= range.second; ++i) {
        API_Coord q = c.polyCoords[i];
        // Example: x = 2.0000000001 gives ceil(2000000000.1) = 2000000001 steps, so 2.000000001;
        // the ceiling moves negative values towards zero too.
        if (roundUp) q = {std::ceil(q.x * 1e9) * Tolerance::Finest, std::ceil(q.y * 1e9) * Tolerance::Finest};
        pts.Insert(q);
    }
    QV_Poly poly;
    poly.SetFromCoords(pts, true);
    return poly;
}

// Only the first contour is built; false when the record is bad, has no contours or the ring is
// not usable.
bool FirstRing(const QV_Explode& c, int32_t index, QV_Poly& ring) {
    std::vector<std::pair<int32_t, int32_t>> contours;
    if (!Contours(c, index, contours) || contours.empty()) return false;
    ring = Ring(c, contours[0], false);
    return ring.IsUsableRing();
}

// Every polygon of the region is appended in order, so regions follow one another in the outline.
void AppendRegion(const QV_List<QV_Poly>& region, QV_List<QV_CoordLong>& outline) {
    for (int32_t i = 0; i < region.GetCount(); ++i) region[i].ToCoordLongs(outline, 1);
}

}  // namespace

// Clears every list except the polygons, their coordinates and their contour ends, which are all
// the outline functions read.
void KeepPolygonPrimitives(QV_Explode& container) {
    container.hotspots.Clear();
    container.points.Clear();
    container.lines.Clear();
    container.arcs.Clear();
    container.texts.Clear();
    container.polylines.Clear();
    container.plineCoords.Clear();
}

// Appends every contour of the polygon, not only the first, coding each contour's last point as
// its end and the others as vertices; the outline is not cleared here.
bool PolygonPrimitiveToOutline(int32_t index, const QV_Explode& container, QV_List<QV_CoordLong>& outline) {
    std::vector<std::pair<int32_t, int32_t>> contours;
    if (!Contours(container, index, contours)) return false;
    for (const auto& range : contours)
        for (int32_t i = range.first; i <= range.second; ++i) {
            const API_Coord& q = container.polyCoords[i];
            outline.Insert(QV_CoordLong{q.x, q.y, i == range.second ? QV_CodeContourEnd : QV_CodeVertex1});
        }
    return true;
}

// Shortest perpendicular distance from the point to a segment of the polygon's first contour,
// closing the ring when its ends differ. Distances to vertices are not measured, so a point whose
// foot falls on no segment gets kNoDistance.
double DistanceToFirstContour(int32_t index, const QV_Explode& container, const API_Coord& point) {
    std::vector<std::pair<int32_t, int32_t>> contours;
    if (!Contours(container, index, contours) || contours.empty()) return kNoDistance;
    std::vector<API_Coord> v;
    for (int32_t i = contours[0].first; i <= contours[0].second; ++i) v.push_back(container.polyCoords[i]);
    if (v.size() > 1 &&
        (std::fabs(v.front().x - v.back().x) >= Tolerance::Coordinate ||
         std::fabs(v.front().y - v.back().y) >= Tolerance::Coordinate))
        v.push_back(v.front());

    double best = kNoDistance;
    for (size_t k = 0; k + 1 < v.size(); ++k) {
        const API_Coord a = v[k];
        const double dx = v[k + 1].x - a.x;
        const double dy = v[k + 1].y - a.y;
        // Segments shorter than the tolerance on both axes are skipped.
        if (std::fabs(dx) < Tolerance::Coordinate && std::fabs(dy) < Tolerance::Coordinate) continue;
        double t = 0.0;
        API_Coord foot{};
        double residual = 0.0;
        // Near-horizontal segments take t from x alone and drop the foot vertically, leaving
        // residual at 0. Example: segment (0,0) to (4,0), point (1,3): t = 0.25, foot (1,0),
        // distance 3.
        if (std::fabs(dy) < Tolerance::NearAxis) {
            t = (point.x - a.x) / Guard(dx);
            foot = {point.x, a.y + t * dy};
        } else {
            const double len2 = dx * dx + dy * dy;
            t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / Guard(len2);
            foot = {a.x + t * dx, a.y + t * dy};
            // A guarded denominator moves the foot off the perpendicular: such a foot is no candidate.
            residual = std::fabs((point.x - foot.x) * dx + (point.y - foot.y) * dy) / std::sqrt(len2);
        }
        // Feet before the segment's start or past its end are no candidates.
        if (t < 0.0 || t > 1.0 || residual >= Tolerance::Coordinate) continue;
        const double d = std::hypot(point.x - foot.x, point.y - foot.y);
        if (d < best) best = d;
    }
    return best;
}

bool ChooseOutline(const QV_Explode& container, const API_Coord& point, QV_List<QV_CoordLong>& outline) {
    outline.Clear();
    const int32_t n = container.polygons.GetCount();
    // A lone polygon is taken without measuring its distance to the point.
    if (n == 1) return PolygonPrimitiveToOutline(0, container, outline) && outline.GetCount() > 0;

    int32_t chosen = -1;
    double best = kNoDistance;
    for (int32_t i = 0; i < n; ++i) {
        const double d = DistanceToFirstContour(i, container, point);
        // Strict comparison: on equal distances the lowest index wins.
        if (d < best) best = d, chosen = i;
    }
    if (chosen < 0) return false;

    // Polygons that cross or touch the chosen one, and those touching them in turn, are one water body.
    std::vector<QV_Poly> rings(n);
    std::vector<bool> usable(n), inGroup(n, false);
    // A polygon without a usable first ring joins no group; the chosen one stays in its group even
    // then but draws in no neighbours.
    for (int32_t i = 0; i < n; ++i) usable[i] = FirstRing(container, i, rings[i]);
    std::vector<int32_t> queue{chosen};
    inGroup[chosen] = true;
    // Breadth-first: the queue grows while it is walked, so each polygon reached is in turn tested
    // against all those not yet taken.
    for (size_t q = 0; q < queue.size(); ++q) {
        const int32_t taken = queue[q];
        if (!usable[taken]) continue;
        for (int32_t i = 0; i < n; ++i) {
            if (inGroup[i] || !usable[i]) continue;
            if (GetPolygonRelation(rings[taken], rings[i], Tolerance::Coordinate) == 0) {
                inGroup[i] = true;
                queue.push_back(i);
            }
        }
    }

    QV_List<QV_List<QV_Poly>> regions;
    for (int32_t i = 0; i < n; ++i) {
        if (!inGroup[i]) continue;
        std::vector<std::pair<int32_t, int32_t>> contours;
        if (!Contours(container, i, contours)) return outline.Clear(), false;
        QV_List<QV_Poly> current;
        for (const auto& range : contours) current.Insert(Ring(container, range, true));
        // Each group polygon, with all its contours, is united with the regions so far from last
        // to first; a region it merges with is removed and the union carries on, so regions
        // bridged by it become one. A union giving more than one region leaves that region apart.
        for (int32_t r = regions.GetCount() - 1; r >= 0; --r) {
            QV_List<QV_List<QV_Poly>> united;
            // A failed union clears the outline and returns false.
            if (!ScanlinePolygons(current, ScanlineUnion, regions[r], united)) return outline.Clear(), false;
            if (united.GetCount() == 1) {
                current = united[0];
                regions.Remove(r);
            }
        }
        regions.Insert(current);
    }
    for (int32_t r = 0; r < regions.GetCount(); ++r) AppendRegion(regions[r], outline);
    return outline.GetCount() > 0;
}

// Picks the first traced polygon, in container order, whose first ring has relation 0 or 1 with
// the stored outline's first ring, and returns all its contours. False when the stored outline has
// no usable first ring or no polygon relates.
bool ChooseUpdatedOutline(const QV_List<QV_CoordLong>& stored, const QV_Explode& container,
                          QV_List<QV_CoordLong>& outline) {
    outline.Clear();
    QV_List<QV_Poly> storedPolys;
    BuildPolyListFromCoordLongs(storedPolys, stored, 1);
    if (storedPolys.GetCount() == 0 || !storedPolys[0].IsUsableRing()) return false;
    for (int32_t i = 0; i < container.polygons.GetCount(); ++i) {
        QV_Poly traced;
        // Traced polygons without a usable first ring are skipped.
        if (!FirstRing(container, i, traced)) continue;
        const int32_t relation = GetPolygonRelation(storedPolys[0], traced, Tolerance::Coordinate);
        if (relation == 0 || relation == 1) return PolygonPrimitiveToOutline(i, container, outline);
    }
    return false;
}

}  // namespace Basin
