/*
 * Plane geometry for paths made of line and arc segments and for the vertex lists built from them,
 * in which each arc adds a mid vertex coded kArcPoint. Arcs can be cut into chords, and a closed
 * path can be restarted at the middle of a straight segment or at the segment nearest a point.
 * Loose points can be merged, matched to the segments they lie on, and used to split straight
 * segments while heights are carried along. MatchFarFace chains these steps: it offsets a near
 * face by a thickness, lifts the far vertices that the offset points hit, and splits the far path
 * at the rest.
 */
#include "earthworks/WallProfile.hpp"

#include "foundation/Tolerances.hpp"

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {
// kMergeDistance is the per-axis gap under which MergeClosePoints joins two points; kArcPoint is
// the vertex code that marks an arc's mid point.
constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kMergeDistance = 0.01;
constexpr int32_t kArcPoint = 2;

// Answers the angle of p about the centre, in [0, 2π); a point on the centre gives 0. Example:
// centre (0,0) and p (0,-1) give atan2 = -π/2, turned into 3π/2.
double ArcAngle(const API_Coord& centre, const API_Coord& p) {
    if (std::fabs(p.x - centre.x) < Tolerance::LooseCoordinate &&
        std::fabs(p.y - centre.y) < Tolerance::LooseCoordinate)
        return 0.0;
    double a = std::atan2(p.y - centre.y, p.x - centre.x);
    if (a < 0.0) a += kTwoPi;
    while (a > kTwoPi) a -= kTwoPi;
    return a;
}

// The cross product of chord (end − begin) and (mid − begin) is positive when the mid point lies
// to the right of the chord, so the arc is travelled clockwise. Example: begin (1,0), mid (0,-1),
// end (-1,0) give -2·-1 − 0·-1 = 2, so clockwise.
bool Clockwise(const PrimPoly& s) {
    return (s.mid.y - s.begin.y) * (s.end.x - s.begin.x) - (s.end.y - s.begin.y) * (s.mid.x - s.begin.x) > 0.0;
}

double Sweep(double a0, double a1, bool clockwise) {
    if (clockwise) return a0 > a1 ? a0 - a1 : kTwoPi - a1 + a0;
    return a0 > a1 ? kTwoPi - a0 + a1 : a1 - a0;
}

double Radius(const PrimPoly& s) { return std::hypot(s.begin.x - s.centre.x, s.begin.y - s.centre.y); }

// Zero-initialised, so a line's centre and mid stay at (0,0) and its radius at 0.
PrimPoly StraightSegment(double x0, double y0, double x1, double y1) {
    PrimPoly s{};
    s.begin = {x0, y0};
    s.end = {x1, y1};
    s.isLine = 1;
    return s;
}

bool Same(double x0, double y0, double x1, double y1) {
    return std::fabs(x0 - x1) < Tolerance::Coordinate && std::fabs(y0 - y1) < Tolerance::Coordinate;
}

// Tries the hinted index first, then answers the first vertex that matches within
// Tolerance::Coordinate on both axes; -1 when none matches.
int32_t FindVertex(const QV_List<QV_Coord3DLong>& v, const API_Coord& p, int32_t hint) {
    if (hint >= 0 && hint < v.GetCount() && Same(v[hint].x, v[hint].y, p.x, p.y)) return hint;
    for (int32_t i = 0; i < v.GetCount(); ++i)
        if (Same(v[i].x, v[i].y, p.x, p.y)) return i;
    return -1;
}

// An index out of range, such as the -1 that FindVertex answers, reads as height 0.
double ZAt(const QV_List<QV_Coord3DLong>& v, int32_t i) { return i >= 0 && i < v.GetCount() ? v[i].z : 0.0; }

// The unit direction in which the segment runs through `p` (one of its points).
API_Coord DirectionAt(const PrimPoly& s, const API_Coord& p) {
    double dx, dy;
    if (s.isLine != 0) {
        dx = s.end.x - s.begin.x;
        dy = s.end.y - s.begin.y;
    } else {
        const double rx = p.x - s.centre.x, ry = p.y - s.centre.y;
        // Counter-clockwise travel turns the radius a quarter to the left.
        if (Clockwise(s)) {
            dx = ry;
            dy = -rx;
        } else {
            dx = -ry;
            dy = rx;
        }
    }
    const double len = std::hypot(dx, dy);
    // A zero-length line gives a zero direction, so an offset along it leaves the point where it
    // is.
    if (len == 0.0) return {0.0, 0.0};
    return {dx / len, dy / len};
}
}  // namespace

// Orders cut points by their distance from the segment's begin, for QV_List::Sort; the third
// argument is not used.
bool ObstacleCosLess(const ObstacleCos& a, const ObstacleCos& b, void*) { return a.d < b.d; }

// Each arc becomes n chords, with n being the resolution but at least 1, at equal angle steps on
// radius r. The last chord ends exactly on s.end, so no rounding drift is left. Example: a
// counter-clockwise quarter arc from (1,0) to (0,1) about the origin at resolution 2 gives step
// π/4 and the chords (1,0)→(0.707,0.707)→(0,1).
void SegmentArcs(QV_List<PrimPoly>& path, int32_t resolution) {
    const int32_t n = resolution < 1 ? 1 : resolution;
    QV_List<PrimPoly> out;
    for (const PrimPoly& s : path) {
        if (s.isLine != 0) {
            out.Insert(s);
            continue;
        }
        const double a0 = ArcAngle(s.centre, s.begin);
        const double a1 = ArcAngle(s.centre, s.end);
        const bool cw = Clockwise(s);
        const double step = Sweep(a0, a1, cw) / n;
        const double r = s.radius > 0.0 ? s.radius : Radius(s);
        API_Coord prev = s.begin;
        for (int32_t k = 1; k <= n; ++k) {
            API_Coord next = s.end;
            if (k < n) {
                const double a = cw ? a0 - k * step : a0 + k * step;
                next = {s.centre.x + r * std::cos(a), s.centre.y + r * std::sin(a)};
            }
            out.Insert(StraightSegment(prev.x, prev.y, next.x, next.y));
            prev = next;
        }
    }
    path = out;
}

// Only a path of two or more segments whose last end meets its first begin is turned. It then
// starts at the midpoint of its first straight segment and ends there. Example: a square whose
// first side runs (0,0)→(10,0) becomes (5,0)→(10,0), the other three sides, then (0,0)→(5,0),
// which is five segments. A closed path with no straight segment answers true and is left
// unchanged.
bool StartClosedPathMidSegment(QV_List<PrimPoly>& path) {
    const int32_t n = path.GetCount();
    if (n < 2) return false;
    const API_Coord& first = path[0].begin;
    const API_Coord& last = path[n - 1].end;
    if (std::fabs(first.x - last.x) >= Tolerance::Coordinate || std::fabs(first.y - last.y) >= Tolerance::Coordinate)
        return false;
    int32_t k = 0;
    while (k < n && path[k].isLine == 0) ++k;
    if (k == n) return true;
    const PrimPoly split = path[k];
    const API_Coord mid{(split.begin.x + split.end.x) / 2.0, (split.begin.y + split.end.y) / 2.0};
    QV_List<PrimPoly> turned;
    turned.Insert(StraightSegment(mid.x, mid.y, split.end.x, split.end.y));
    for (int32_t i = 1; i < n; ++i) turned.Insert(path[(k + i) % n]);
    turned.Insert(StraightSegment(split.begin.x, split.begin.y, mid.x, mid.y));
    path = turned;
    return true;
}

// Rotates a closed path so that the segment whose begin is nearest p comes first; on a tie the
// earlier segment wins.
bool StartClosedPathNear(QV_List<PrimPoly>& path, const API_Coord& p) {
    const int32_t n = path.GetCount();
    if (n < 2 || !Same(path[0].begin.x, path[0].begin.y, path[n - 1].end.x, path[n - 1].end.y)) return false;
    int32_t first = 0;
    double best = std::hypot(path[0].begin.x - p.x, path[0].begin.y - p.y);
    for (int32_t k = 1; k < n; ++k) {
        const double d = std::hypot(path[k].begin.x - p.x, path[k].begin.y - p.y);
        if (d < best) {
            best = d;
            first = k;
        }
    }
    // The last end is snapped exactly onto the first begin before rotating, so the turned path
    // closes without a tolerance gap.
    path[n - 1].end = path[0].begin;
    QV_List<PrimPoly> turned;
    for (int32_t i = 0; i < n; ++i) turned.Insert(path[(first + i) % n]);
    path = turned;
    return true;
}

// Makes the first begin, then for each segment its arc mid (coded kArcPoint) and its end, all at z
// 0. Example: a line followed by an arc gives four vertices.
void BuildFaceVertices(const QV_List<PrimPoly>& segments, QV_List<QV_Coord3DLong>& vertices) {
    vertices.Clear();
    if (segments.IsEmpty()) return;
    vertices.Insert({segments[0].begin.x, segments[0].begin.y, 0.0, 0});
    for (const PrimPoly& s : segments) {
        if (s.isLine == 0) vertices.Insert({s.mid.x, s.mid.y, 0.0, kArcPoint});
        vertices.Insert({s.end.x, s.end.y, 0.0, 0});
    }
}

void MergeClosePoints(QV_List<API_Coord3D>& points) {
    // Points are bucketed in cells of the merge distance, so each one meets only the points of its own and the
    // eight cells around it; the order in which points absorb later ones stays that of the list.
    const int32_t n = points.GetCount();
    // Points are dropped in place and compacted at the end, so their indices stay valid for the
    // cell lists.
    std::vector<char> dropped(size_t(n), 0);
    std::unordered_map<uint64_t, std::vector<int32_t>> cells;
    const auto cellOf = [](double v) { return int64_t(std::floor(v / kMergeDistance)); };
    // Different cells can share a key; that only adds candidates, since absorb checks the real
    // distance.
    const auto key = [](int64_t cx, int64_t cy) { return uint64_t(cx) * 0x9E3779B97F4A7C15ull ^ uint64_t(cy); };
    // Values that are not finite or are too large cannot be floored into a 64-bit cell index, so
    // such points go to `others`.
    const auto usable = [](const API_Coord3D& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) < 1e15 && std::fabs(p.y) < 1e15;
    };
    std::vector<int32_t> others;  // too far out for a cell: compared with each other only
    for (int32_t i = 0; i < n; ++i) {
        if (usable(points[i]))
            cells[key(cellOf(points[i].x), cellOf(points[i].y))].push_back(i);
        else
            others.push_back(i);
    }
    // The merge uses a square test (both |dx| and |dy| under 0.01), and the kept point takes the
    // larger z. Example: (0,0,1) absorbs (0.005,0.008,3) and becomes (0,0,3).
    const auto absorb = [&](API_Coord3D& p, int32_t j) {
        const API_Coord3D& q = points[j];
        if (std::fabs(p.x - q.x) < kMergeDistance && std::fabs(p.y - q.y) < kMergeDistance) {
            if (q.z > p.z) p.z = q.z;
            dropped[size_t(j)] = 1;
        }
    };
    // A point that is already dropped absorbs nothing. Because of j > i, each pair is judged once,
    // from the earlier point, whose position is the one that stays.
    for (int32_t i = 0; i < n; ++i) {
        if (dropped[size_t(i)] != 0) continue;
        API_Coord3D& p = points[i];
        if (!usable(p)) {
            for (const int32_t j : others)
                if (j > i && dropped[size_t(j)] == 0) absorb(p, j);
            continue;
        }
        const int64_t cx = cellOf(p.x), cy = cellOf(p.y);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto cell = cells.find(key(cx + dx, cy + dy));
                if (cell == cells.end()) continue;
                for (const int32_t j : cell->second)
                    if (j > i && dropped[size_t(j)] == 0) absorb(p, j);
            }
    }
    QV_List<API_Coord3D> kept;
    for (int32_t i = 0; i < n; ++i)
        if (dropped[size_t(i)] == 0) kept.Insert(points[i]);
    points = kept;
}

// For a line, the parameter runs along the longer axis so the division is never by a near-zero
// span. Example: with begin (0,0), end (10,0) and p (4,0), t = (4−10)/(0−10) = 0.6 and the y error
// is 0, so the point is on the line. A degenerate line is never matched.
bool PointOnSegment(const PrimPoly& s, double px, double py) {
    if (s.isLine != 0) {
        const double x0 = s.begin.x, y0 = s.begin.y, x1 = s.end.x, y1 = s.end.y;
        if (std::fabs(x0 - x1) < Tolerance::Coordinate && std::fabs(y0 - y1) < Tolerance::Coordinate) return false;
        // t runs from the end point (0) to the begin point (1).
        if (std::fabs(x0 - x1) > std::fabs(y0 - y1)) {
            const double t = (px - x1) / (x0 - x1);
            return std::fabs(py - t * y0 - (1.0 - t) * y1) < Tolerance::Coordinate && t >= 0.0 && t <= 1.0;
        }
        const double t = (py - y1) / (y0 - y1);
        return std::fabs(px - t * x0 - (1.0 - t) * x1) < Tolerance::Coordinate && t >= 0.0 && t <= 1.0;
    }
    const double r = Radius(s);
    const double a0 = ArcAngle(s.centre, s.begin);
    const double a1 = ArcAngle(s.centre, s.end);
    // An arc whose begin and end lie at the same angle, or whose radius is zero, matches no point.
    if (std::fabs(a0 - a1) < Tolerance::LooseCoordinate || r <= 0.0) return false;
    if (std::fabs(std::hypot(px - s.centre.x, py - s.centre.y) - r) >= Tolerance::Coordinate) return false;
    const bool cw = Clockwise(s);
    const double a = ArcAngle(s.centre, {px, py});
    const double tolerance = Tolerance::Coordinate / r;
    // How far the point lies from the begin angle in the arc's own direction of travel.
    double off = cw ? a0 - a : a - a0;
    while (off < 0.0) off += kTwoPi;
    while (off >= kTwoPi) off -= kTwoPi;
    // The angular tolerance is Tolerance::Coordinate / r. An offset just under 2π is a point a
    // hair before the begin, so it counts as on the begin.
    if (off > kTwoPi - tolerance) off = 0.0;
    return off <= Sweep(a0, a1, cw) + tolerance;
}

// Writes one index per point, or -1 when no segment holds it. A point on two segments, such as a
// shared vertex, goes to the first. Answers whether any point was placed.
bool AssignPointsToSegments(const QV_List<API_Coord3D>& points, const QV_List<PrimPoly>& segments,
                            QV_List<int32_t>& index) {
    index.Clear();
    bool any = false;
    for (const API_Coord3D& p : points) {
        int32_t found = -1;
        for (int32_t k = 0; k < segments.GetCount() && found < 0; ++k)
            if (PointOnSegment(segments[k], p.x, p.y)) found = k;
        index.Insert(found);
        any = any || found >= 0;
    }
    return any;
}

// Expects vertices laid out as BuildFaceVertices makes them, with heights. Straight segments are
// cut at the points strictly inside them; arcs stay whole with their three heights. Example: the
// line (0,0)→(10,0) with z 1 and 2, cut by (4,0,5) and (7,0,6), becomes (0,0)→(4,0) at z 1→5,
// (4,0)→(7,0) at z 5→6 and (7,0)→(10,0) at z 6→2.
void SplitPathAtPoints(const QV_List<API_Coord3D>& points, QV_List<QV_Coord3DLong>& vertices,
                       QV_List<PrimPoly>& segments, const QV_List<int32_t>& index) {
    // The points of each segment, gathered once.
    std::vector<std::vector<int32_t>> onSegment(size_t(segments.GetCount()));
    for (int32_t i = 0; i < index.GetCount() && i < points.GetCount(); ++i)
        if (index[i] >= 0 && index[i] < segments.GetCount()) onSegment[size_t(index[i])].push_back(i);

    QV_List<PrimPoly> newSegments;
    QV_List<ObstacleHeight> heights;
    QV_List<ObstacleCos> cuts;
    // The hint for FindVertex: each segment's begin is the previous segment's end.
    int32_t at = 0;  // where the segment's begin point should be in the vertex list
    for (int32_t k = 0; k < segments.GetCount(); ++k) {
        const PrimPoly& s = segments[k];
        const int32_t begin = FindVertex(vertices, s.begin, at);
        if (s.isLine == 0) {
            // In the vertex list an arc's mid and end follow its begin.
            const int32_t mid = FindVertex(vertices, s.mid, begin + 1);
            const int32_t end = FindVertex(vertices, s.end, begin + 2);
            newSegments.Insert(s);
            heights.Insert({ZAt(vertices, begin), ZAt(vertices, end), ZAt(vertices, mid)});
            at = end;
            continue;
        }
        const int32_t end = FindVertex(vertices, s.end, begin + 1);
        at = end;
        const double zBegin = ZAt(vertices, begin);
        const double zEnd = ZAt(vertices, end);
        const double length = std::hypot(s.end.x - s.begin.x, s.end.y - s.begin.y);
        cuts.Clear();
        for (int32_t i : onSegment[size_t(k)]) {
            const API_Coord3D& p = points[i];
            const double d = std::hypot(p.x - s.begin.x, p.y - s.begin.y);
            // A point on an end of the segment is that vertex already: no empty piece.
            if (d < Tolerance::Coordinate || d > length - Tolerance::Coordinate) continue;
            cuts.Insert({p.x, p.y, p.z, d});
        }
        if (cuts.IsEmpty()) {
            newSegments.Insert(s);
            heights.Insert({zBegin, zEnd, 0.0});
            continue;
        }
        cuts.Sort(ObstacleCosLess);
        // The segment's own end closes the cut list, so the last piece reaches it with zEnd.
        cuts.Insert({s.end.x, s.end.y, zEnd, length});
        double px = s.begin.x, py = s.begin.y, pz = zBegin, pd = 0.0;
        for (const ObstacleCos& c : cuts) {
            if (c.d - pd < Tolerance::Coordinate) continue;  // two points in one place cut once
            newSegments.Insert(StraightSegment(px, py, c.x, c.y));
            heights.Insert({pz, c.z, 0.0});
            px = c.x;
            py = c.y;
            pz = c.z;
            pd = c.d;
        }
    }

    // The list is rebuilt from the pieces: each begin with its zBegin, each arc mid with its zArc,
    // and only the last piece's end.
    vertices.Clear();
    for (int32_t k = 0; k < newSegments.GetCount(); ++k) {
        const PrimPoly& s = newSegments[k];
        vertices.Insert({s.begin.x, s.begin.y, heights[k].zBegin, 0});
        if (s.isLine == 0) vertices.Insert({s.mid.x, s.mid.y, heights[k].zArc, kArcPoint});
    }
    if (!newSegments.IsEmpty()) {
        const int32_t last = newSegments.GetCount() - 1;
        vertices.Insert({newSegments[last].end.x, newSegments[last].end.y, heights[last].zEnd, 0});
    }
    segments = newSegments;
}

// Makes one point per segment begin plus the last end, each moved square to its segment by the
// thickness; onLeft moves to the left of travel. The k-th segment's begin takes the k-th height
// that is not an arc point. Example: segment (0,0)→(10,0) with thickness 0.3 on the left moves
// (0,0) to (0,0.3).
void OffsetVertexPoints(const QV_List<PrimPoly>& near, const QV_List<QV_Coord3DLong>& nearVertices, double thickness,
                        bool onLeft, QV_List<API_Coord3D>& points) {
    points.Clear();
    const double side = onLeft ? thickness : -thickness;
    // The heights of the vertices that are no arc points, in order.
    std::vector<double> heights;
    for (const QV_Coord3DLong& v : nearVertices)
        if (v.code != kArcPoint) heights.push_back(v.z);
    const auto height = [&](size_t i) { return i < heights.size() ? heights[i] : 0.0; };
    const auto moved = [&](const PrimPoly& s, const API_Coord& p, double z) {
        const API_Coord d = DirectionAt(s, p);
        return API_Coord3D{p.x - side * d.y, p.y + side * d.x, z};
    };
    for (int32_t k = 0; k < near.GetCount(); ++k) points.Insert(moved(near[k], near[k].begin, height(size_t(k))));
    if (!near.IsEmpty()) {
        const PrimPoly& last = near[near.GetCount() - 1];
        points.Insert(moved(last, last.end, heights.empty() ? 0.0 : heights.back()));
    }
}

void MatchFarFace(const QV_List<PrimPoly>& near, const QV_List<QV_Coord3DLong>& nearVertices, double thickness,
                  bool onLeft, QV_List<PrimPoly>& far, QV_List<QV_Coord3DLong>& farVertices) {
    QV_List<API_Coord3D> opposite;
    OffsetVertexPoints(near, nearVertices, thickness, onLeft, opposite);
    // Round the outside of a corner, the points opposite it square to each of its sides both lie on the far face,
    // the mitre between them: without the one of the side it ends, the underside would slope along that side from
    // the last split before the corner to the mitre, not lie level across from the corner.
    const double side = onLeft ? thickness : -thickness;
    const int32_t segments = near.GetCount();
    // The corner point is the end of segment k moved square to that segment, at the height of the
    // next opposite point. It is skipped where the joint is straight and the two points coincide.
    for (int32_t k = 0; k + 1 < segments; ++k) {
        const API_Coord d = DirectionAt(near[k], near[k].end);
        const API_Coord3D next = opposite[k + 1];
        const API_Coord3D p{near[k].end.x - side * d.y, near[k].end.y + side * d.x, next.z};
        if (!Same(p.x, p.y, next.x, next.y)) opposite.Insert(p);
    }
    QV_List<API_Coord3D> rest;
    // An offset point that meets a far vertex sets that vertex's z (the first match only) and is
    // not used for splitting.
    for (const API_Coord3D& p : opposite) {
        bool lifted = false;
        for (QV_Coord3DLong& v : farVertices)
            if (Same(v.x, v.y, p.x, p.y)) {
                v.z = p.z;
                lifted = true;
                break;
            }
        if (!lifted) rest.Insert(p);
    }
    QV_List<int32_t> index;
    // The far path is split only when at least one remaining point lies on one of its segments.
    if (AssignPointsToSegments(rest, far, index)) SplitPathAtPoints(rest, farVertices, far, index);
}
