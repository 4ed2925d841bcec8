/*
 * Turns a clicked path into a corridor and picks the terrain points that outline it.
 * BuildCorridorSide offsets each corner of the path by a half width to one side through
 * OffsetCorner, and RemoveCorridorLoops collapses the loops that tight turns make.
 * FindCorridorPoints keeps the survey points that fall in or on the corridor.
 * CollectNodesAlongEdges then takes them out of that list strip by strip and orders them into
 * outline nodes. RingCrossesItself, RingCrossing and CheckClickedPath test paths and outlines for
 * self-contact, and FitRectangleToPoints replaces a path by the box of the points it encloses.
 */
#include "terrain/OutlineCorridor.hpp"

#include "foundation/Tolerances.hpp"

#include "geometry/ElementOutline.hpp"
#include "geometry/PolygonBands.hpp"
#include "geometry/PolygonTests.hpp"
#include "geometry/QV_Poly.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr double TwoPi = 6.283185307179586;

// Both coordinates must lie within the tolerance, a square test rather than a circular one;
// PlanDirection passes the looser tolerance.
bool Same(const API_Coord& a, const API_Coord& b, double tolerance = Tolerance::Coordinate) {
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

double Length(const API_Coord& a, const API_Coord& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The line through `p` along `d` as A x + B y = C; a near-vertical one as x = constant.
struct PlanLine {
    double a, b, c;
};
// Any other direction uses slope form: with slope m the line is -m x + y = p.y - m p.x, so p (1,
// 2) and d (2, 2) give m = 1 and the line -x + y = 1.
PlanLine LineThrough(const API_Coord& p, const API_Coord& d) {
    if (std::fabs(d.x) < Tolerance::NearAxis) return {1.0, 0.0, p.x};
    const double m = d.y / d.x;
    return {-m, 1.0, p.y - m * p.x};
}

bool Vertical(const API_Coord& d) { return std::fabs(d.x) < Tolerance::NearAxis; }

// Two near-vertical or two near-horizontal directions count as parallel without a division. A
// single near-vertical direction is never parallel to another one. Otherwise the slopes are
// compared within Tolerance::Rounding.
bool ParallelEdges(const API_Coord& d1, const API_Coord& d2) {
    if (Vertical(d1) && Vertical(d2)) return true;
    if (std::fabs(d1.y) < Tolerance::Coordinate && std::fabs(d2.y) < Tolerance::Coordinate) return true;
    if (Vertical(d1) || Vertical(d2)) return false;
    return std::fabs(d1.y / d1.x - d2.y / d2.x) < Tolerance::Rounding;
}

// The unit normal of direction d: right of travel for side 1, left for side 0.
API_Coord Normal(const API_Coord& d, int32_t side) {
    // A zero-length direction gives a zero normal, so Moved leaves the point where it is.
    const double len = std::hypot(d.x, d.y);
    if (len == 0.0) return {0.0, 0.0};
    return side == 1 ? API_Coord{d.y / len, -d.x / len} : API_Coord{-d.y / len, d.x / len};
}

API_Coord Moved(const API_Coord& p, const API_Coord& n, double distance) {
    return {p.x + n.x * distance, p.y + n.y * distance};
}

QV_Poly Ring(const PlanPoints& points, bool close) {
    QV_List<API_Coord> list;
    for (const API_Coord& p : points) list.Insert(p);
    QV_Poly poly;
    poly.SetFromCoords(list, close);
    return poly;
}

// Where a point lies against a ring (PointInPolygon), asked of every point of a survey: through the ring's bands.
int32_t Where(const PolygonBands& bands, const API_Coord& p) {
    int32_t edge = 0;
    return bands.Where(p.x, p.y, edge);
}

// On the segment: the distances to its ends add up to its length.
bool OnSegmentBySum(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
    return std::fabs(Length(a, p) + Length(p, b) - Length(a, b)) < Tolerance::Coordinate;
}

// On the segment by its parameter: within 1e-7 of the line, parameter in [0, 1]; a segment shorter than 1e-7
// holds nothing.
bool OnSegmentByParameter(const API_Coord& p, const API_Coord& a, const API_Coord& b) {
    const double len = Length(a, b);
    if (len < Tolerance::Coordinate) return false;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (len * len);
    const double off = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
    return off < Tolerance::Coordinate && t >= 0.0 && t <= 1.0;
}

// A ring's edges, each with the box outside which OnSegmentBySum cannot hold: the points whose distances to the
// ends add up to less than the length plus Coincide fill an ellipse round the edge, no farther from it than
// sqrt(2 L Coincide + Coincide^2) / 2. The box keeps twice that and a micrometre more, so that a test against
// every point of a large survey looks at the few points near an edge only, with the same answers.
class RingEdges {
public:
    // Box i belongs to the edge from ring[i] to ring[i + 1]. The ring is held by reference and
    // must outlive this object, as the rings of FindCorridorPoints and FitRectangleToPoints do.
    explicit RingEdges(const PlanPoints& ring) : ring_(ring) {
        for (size_t i = 0; i + 1 < ring.size(); ++i) {
            const API_Coord &a = ring[i], &b = ring[i + 1];
            const double margin =
                std::sqrt(2.0 * Length(a, b) * Tolerance::Coordinate + Tolerance::Coordinate * Tolerance::Coordinate) +
                Tolerance::Thin;
            boxes_.push_back({std::fmin(a.x, b.x) - margin, std::fmin(a.y, b.y) - margin, std::fmax(a.x, b.x) + margin,
                              std::fmax(a.y, b.y) + margin});
        }
    }
    // The cheap box test comes first, and the sum test runs only for points inside the box; true
    // on the first edge that holds the point.
    bool On(const API_Coord& p) const {
        for (size_t i = 0; i < boxes_.size(); ++i) {
            const Box& box = boxes_[i];
            if (p.x < box.x0 || p.x > box.x1 || p.y < box.y0 || p.y > box.y1) continue;
            if (OnSegmentBySum(p, ring_[i], ring_[i + 1])) return true;
        }
        return false;
    }

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    const PlanPoints& ring_;
    std::vector<Box> boxes_;
};

// The closing vertex is dropped when it repeats the first, so cyclic indexing sees each corner
// once; a single point or an already open ring stays as it is.
PlanPoints Open(const PlanPoints& closed) {
    PlanPoints open = closed;
    if (open.size() > 1 && Same(open.front(), open.back())) open.pop_back();
    return open;
}
}  // namespace

// Gives the angle from the x axis in [0, 2π): atan2's negative half is moved up, so (0,0) to
// (0,-1) gives 3π/2, and points that coincide within LooseCoordinate give 0. The last test catches
// a sum that rounds to 2π.
double PlanDirection(const API_Coord& a, const API_Coord& b) {
    if (Same(a, b, Tolerance::LooseCoordinate)) return 0.0;
    double angle = std::atan2(b.y - a.y, b.x - a.x);
    if (angle < 0.0) angle += TwoPi;
    return angle >= TwoPi ? 0.0 : angle;
}

// Both neighbouring edges are moved halfWidth along their normals and crossed by Cramer's rule.
// Take previous (0,0), corner (10,0), next (10,10), halfWidth 1 and side 1: the lines are y = -1
// and x = 11, det is -1, and the vertex is (11, -1). A coincident neighbour or parallel edges
// leave one edge, along whose normal the corner moves.
API_Coord OffsetCorner(const API_Coord& previous, const API_Coord& corner, const API_Coord& next, double halfWidth,
                       int32_t side) {
    const API_Coord d1 = {corner.x - previous.x, corner.y - previous.y};
    const API_Coord d2 = {next.x - corner.x, next.y - corner.y};
    if (Same(next, corner)) return Moved(corner, Normal(d1, side), halfWidth);
    if (Same(previous, corner) || ParallelEdges(d1, d2)) return Moved(corner, Normal(d2, side), halfWidth);
    const PlanLine l1 = LineThrough(Moved(previous, Normal(d1, side), halfWidth), d1);
    const PlanLine l2 = LineThrough(Moved(corner, Normal(d2, side), halfWidth), d2);
    double det = l1.a * l2.b - l2.a * l1.b;
    // Near-parallel edges would throw the vertex far away: keep the determinant off zero.
    if (det > 0.0 && det < Tolerance::DeterminantFloor)
        det = Tolerance::DeterminantFloor;
    else if (det < 0.0 && det > -Tolerance::DeterminantFloor)
        det = -Tolerance::DeterminantFloor;
    else if (det == 0.0)
        det = Tolerance::DeterminantZero;
    return {(l1.c * l2.b - l2.c * l1.b) / det, (l1.a * l2.c - l2.a * l1.c) / det};
}

// Every corner is offset with its cyclic neighbours, so the path is treated as closed, and the
// result is closed. index, when given, gets the 1-based path vertex of each output point with the
// first repeated: four distinct corners give five points and 1, 2, 3, 4, 1. An empty path gives an
// empty side and an empty index.
PlanPoints BuildCorridorSide(const PlanPoints& path, double halfWidth, int32_t side, std::vector<int16_t>* index) {
    const PlanPoints open = Open(path);
    PlanPoints out;
    if (index != nullptr) index->clear();
    const size_t n = open.size();
    if (n == 0) return out;
    for (size_t i = 0; i < n; ++i) {
        const API_Coord& previous = open[(i + n - 1) % n];
        const API_Coord& next = open[(i + 1) % n];
        out.push_back(OffsetCorner(previous, open[i], next, halfWidth, side));
        if (index != nullptr) index->push_back(int16_t(i + 1));
    }
    out.push_back(out.front());
    if (index != nullptr) index->push_back(index->front());
    return out;
}

// Solves a1 + t (a2 - a1) = b1 + u (b2 - b1) with both parameters in [0, 1] inclusive, so segments
// touching at an end count. Only an exactly zero denominator counts as parallel.
bool SegmentsIntersect(const API_Coord& a1, const API_Coord& a2, const API_Coord& b1, const API_Coord& b2,
                       API_Coord* at) {
    const double rx = a2.x - a1.x, ry = a2.y - a1.y;
    const double sx = b2.x - b1.x, sy = b2.y - b1.y;
    const double den = rx * sy - ry * sx;
    if (den == 0.0) return false;
    const double qx = b1.x - a1.x, qy = b1.y - a1.y;
    const double t = (qx * sy - qy * sx) / den;
    const double u = (qx * ry - qy * rx) / den;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) return false;
    if (at != nullptr) *at = {a1.x + t * rx, a1.y + t * ry};
    return true;
}

// Where two edges that are not neighbours cross, each vertex from i + 1 to j moves onto the
// crossing. The loop between them shrinks to a point and the vertex count stays the same. If edges
// 0 and 3 of a six-point side cross at X, points 1, 2 and 3 all become X. Each pass makes at most
// one cut and starts over; a pass without a cut ends the work.
void RemoveCorridorLoops(PlanPoints& side) {
    const size_t edges = side.size() < 2 ? 0 : side.size() - 1;
    // Each cut makes vertices coincide, so a side has at most as many cuts as vertices.
    for (size_t cuts = 0; cuts <= side.size(); ++cuts) {
        bool cut = false;
        for (size_t i = 0; i < edges && !cut; ++i) {
            for (size_t j = i + 2; j < edges && !cut; ++j) {
                const API_Coord &a1 = side[i], &a2 = side[i + 1], &b1 = side[j], &b2 = side[j + 1];
                // After a cut, edge i ends and edge j starts at the crossing, so this skip also
                // keeps a finished cut from being found again.
                if (Same(a1, b1) || Same(a1, b2) || Same(a2, b1) || Same(a2, b2)) continue;
                API_Coord at;
                if (!SegmentsIntersect(a1, a2, b1, b2, &at)) continue;
                for (size_t k = i + 1; k <= j; ++k) side[k] = at;
                cut = true;
            }
        }
        if (!cut) return;
    }
}

// A point is kept when it lies on an edge of either ring. It is also kept when the first ring's
// test gives other than -1 and the second ring's test gives other than 1. Kept points stay in
// survey order.
PlanPoints FindCorridorPoints(const PlanPoints& outer, const PlanPoints& inner, const PlanPoints& points) {
    const QV_Poly a = Ring(outer, false);
    const QV_Poly b = Ring(inner, false);
    const PolygonBands inA(a, Tolerance::Coordinate), inB(b, Tolerance::Coordinate);
    PlanPoints found;
    const RingEdges outerEdges(outer), innerEdges(inner);
    for (const API_Coord& p : points) {
        const bool onEdge = outerEdges.On(p) || innerEdges.On(p);
        if (onEdge || (Where(inA, p) != -1 && Where(inB, p) != 1)) found.push_back(p);
    }
    return found;
}

// Corner i of the two sides and the next corner bound a four-sided strip. Every point still in
// found that lies inside the strip or on its edges is taken out of found, so a point joins only
// the first strip that holds it. Taken points are sorted by their distance along the strip's
// direction. The first always becomes a node; each later one does so only when its direction from
// the last node is within half of searchAngle of the strip's. perEdge runs once per strip.
PlanPoints CollectNodesAlongEdges(const PlanPoints& outer, const PlanPoints& inner, PlanPoints& found,
                                  double searchAngle, const std::function<void()>& perEdge) {
    const PlanPoints s0 = Open(outer), s1 = Open(inner);
    PlanPoints nodes;
    const size_t n = std::min(s0.size(), s1.size());
    for (size_t i = 0; i < n; ++i) {
        if (perEdge) perEdge();
        const size_t k = (i + 1) % n;
        const PlanPoints strip = {s0[i], s0[k], s1[k], s1[i], s0[i]};
        const QV_Poly stripPoly = Ring(strip, true);
        const PolygonBands inStrip(stripPoly, Tolerance::Coordinate);
        // The strip's direction follows the second side, or the first side where the second side's
        // edge has collapsed to a point.
        const API_Coord& from = Same(s1[i], s1[k]) ? s0[i] : s1[i];
        const API_Coord& to = Same(s1[i], s1[k]) ? s0[k] : s1[k];
        const double angle = PlanDirection(from, to);

        struct Candidate {
            API_Coord p;
            double key;
        };
        std::vector<Candidate> candidates;
        // Rotating by minus the angle makes the key the projection on (cos angle, sin angle): for
        // angle π/2 and a point 3 above s1[i], c is 0, s is -1 and the key is 3.
        const double c = std::cos(-angle), s = std::sin(-angle);
        // The points left keep their order, closed up in one pass (an erase per taken point would cost the
        // corridor's points times the points taken).
        size_t kept = 0;
        for (size_t f = 0; f < found.size(); ++f) {
            const API_Coord p = found[f];
            bool taken = Where(inStrip, p) == 1;
            for (size_t e = 0; e < 4 && !taken; ++e) taken = OnSegmentByParameter(p, strip[e], strip[e + 1]);
            if (!taken) {
                found[kept++] = p;
                continue;
            }
            candidates.push_back({p, (p.x - s1[i].x) * c - (p.y - s1[i].y) * s});
        }
        found.resize(kept);
        // Points at equal distance keep their survey order.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& x, const Candidate& y) { return x.key < y.key; });
        for (size_t q = 0; q < candidates.size(); ++q) {
            if (q == 0) {
                nodes.push_back(candidates[q].p);
                continue;
            }
            // With searchAngle π/6 and a strip direction of π/2, a candidate is taken when seen
            // from the previous node between 5π/12 and 7π/12, 75 to 105 degrees.
            const double direction = PlanDirection(nodes.back(), candidates[q].p);
            if (direction >= angle - searchAngle / 2 && direction <= angle + searchAngle / 2)
                nodes.push_back(candidates[q].p);
        }
    }
    return nodes;
}

// Builds the closed ring and counts any nonzero answer of PolygonSelfIntersects as a crossing.
bool RingCrossesItself(const PlanPoints& ring) { return PolygonSelfIntersects(Ring(ring, true)) != 0; }

namespace {
// The first fault of an open ring's vertices (closing edge included): two vertices on one another, two edges
// that share no end crossing, or two parallel edges overlapping.
bool FirstFault(const PlanPoints& open, API_Coord* fault) {
    const size_t n = open.size();
    const auto found = [fault](const API_Coord& at) {
        if (fault != nullptr) *fault = at;
        return true;
    };
    // All pairs are tested for coincidence first, so the edge tests below run only on rings whose
    // vertices are all apart.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (Same(open[i], open[j])) return found(open[i]);
    for (size_t i = 0; i < n; ++i) {
        const API_Coord &a1 = open[i], &a2 = open[(i + 1) % n];
        for (size_t j = i + 1; j < n; ++j) {
            const API_Coord &b1 = open[j], &b2 = open[(j + 1) % n];
            // Neighbouring edges, the closing edge included, share a vertex and are skipped.
            if (Same(a1, b1) || Same(a1, b2) || Same(a2, b1) || Same(a2, b2)) continue;
            const double det = (a2.x - a1.x) * (b2.y - b1.y) - (a2.y - a1.y) * (b2.x - b1.x);
            API_Coord at;
            // Edges well off parallel are crossed directly. Near-parallel ones, below
            // Tolerance::Parallel, count as overlapping when an end of either lies on the other.
            if (std::fabs(det) >= Tolerance::Parallel) {
                if (SegmentsIntersect(a1, a2, b1, b2, &at)) return found(at);
                continue;
            }
            for (const API_Coord* p : {&a1, &a2})
                if (OnSegmentByParameter(*p, b1, b2)) return found(*p);
            for (const API_Coord* p : {&b1, &b2})
                if (OnSegmentByParameter(*p, a1, a2)) return found(*p);
        }
    }
    return false;
}
}  // namespace

// Finds where a ring touches itself, for the log. A FirstFault comes first; otherwise a vertex
// where the path doubles back is reported. With a (0,0), b (5,0) and c (2,0), c lies on the edge
// from a to b, so b is given. Rings of fewer than three vertices skip the second test.
bool RingCrossing(const PlanPoints& ring, API_Coord& at) {
    const PlanPoints open = Open(ring);
    if (FirstFault(open, &at)) return true;
    // An edge turning straight back along the one before: the turning vertex.
    const size_t n = open.size();
    for (size_t i = 0; n >= 3 && i < n; ++i) {
        const API_Coord &a = open[(i + n - 1) % n], &b = open[i], &c = open[(i + 1) % n];
        if (OnSegmentByParameter(a, b, c) || OnSegmentByParameter(c, a, b)) {
            at = b;
            return true;
        }
    }
    return false;
}

// A path with any FirstFault is refused, left untouched, and the fault's place goes to fault.
// Otherwise the path is closed. When the QV_Poly built from it has as many codes as vertices and
// at least three vertices, SetOrientation(1) is applied and the path is rebuilt from the poly's
// vertices, closed again.
bool CheckClickedPath(PlanPoints& path, API_Coord* fault) {
    const PlanPoints open = Open(path);
    if (FirstFault(open, fault)) return false;
    PlanPoints closed = open;
    if (!closed.empty()) closed.push_back(closed.front());
    QV_Poly poly = Ring(closed, true);
    if (poly.CodeCount() == poly.VertexCount() && poly.VertexCount() >= 3) {
        poly.SetOrientation(1);
        closed.clear();
        for (int32_t i = 0; i < poly.vertices.GetCount(); ++i) closed.push_back(poly.vertices[i]);
        closed.push_back(closed.front());
    }
    path = closed;
    return true;
}

// The box of the points inside the path or on its edges replaces the path as a closed ring of five
// corners, for points (1,2) and (4,6): (1,2), (1,6), (4,6), (4,2), (1,2). Fewer than two such
// points leave the path as it was and give false.
bool FitRectangleToPoints(PlanPoints& path, const PlanPoints& points) {
    const QV_Poly poly = Ring(path, true);
    const PolygonBands inPoly(poly, Tolerance::Coordinate);
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int32_t inside = 0;
    const RingEdges edges(path);
    for (const API_Coord& p : points) {
        if (!edges.On(p) && Where(inPoly, p) == -1) continue;
        // The first point taken starts the box, so the zero start values never enter it.
        if (inside++ == 0) {
            xmin = xmax = p.x;
            ymin = ymax = p.y;
        }
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    if (inside < 2) return false;
    path = {{xmin, ymin}, {xmin, ymax}, {xmax, ymax}, {xmax, ymin}, {xmin, ymin}};
    return true;
}
