/*
 * Converts between point lists, polygon data and chains of line and arc segments (PrimPoly), with
 * small helpers for working on them. In a point list an arc appears as a centre entry
 * (QV_CodeArcCentreChain) and a midpoint entry between its start and end vertices.
 * Geometry_PolyToArcs builds such a list from Polygon2DData, Geometry_PointsToPrims turns a list
 * into segments and Geometry_PrimsToPoints writes one chain back. The rest remove segments shared
 * with a reference chain, choose one of two circle intersections and step a point toward another.
 */
#include "geometry/OffsetHelpers.hpp"

#include "foundation/Tolerances.hpp"

#include <cmath>

#include "geometry/CircleIntersections.hpp"
#include "geometry/QV_Arc.hpp"

namespace {

bool Same(const API_Coord& a, const API_Coord& b) {
    return std::fabs(a.x - b.x) < Tolerance::LooseCoordinate && std::fabs(a.y - b.y) < Tolerance::LooseCoordinate;
}

double Distance(const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A line only matches a line and an arc an arc; ends are compared in either direction, and an
// arc's midpoint is not compared.
bool Matches(const PrimPoly& p, const PrimPoly& r) {
    if ((p.isLine != 0) != (r.isLine != 0)) return false;
    return (Same(p.begin, r.begin) && Same(p.end, r.end)) || (Same(p.begin, r.end) && Same(p.end, r.begin));
}

}  // namespace

void Geometry_PolyToArcs(const Geometry::Polygon2DData& polygon, QV_List<QV_CoordLong>& points) {
    points.Clear();
    // Invalid data leaves points empty.
    if (Geometry::CheckPolygon2DDataIntegrity(polygon) != NoError) return;
    const API_Coord* v = *polygon.vertices;
    const int32_t n = polygon.nVertices;
    QV_ReserveItems(points, 3 * n + 1);
    // Entry 0 is set at the end, once it is known whether the polygon has one contour.
    points.Insert(QV_CoordLong{0.0, 0.0, QV_CodeVertex1});  // placeholder, set at the end
    int32_t contour = 1;
    for (int32_t i = 1; i < n; ++i) {
        const int32_t j = i + 1;
        // Vertices and contourEnds are 1-based: vertex contourEnds[contour] closes its contour, so
        // no edge leaves it and j starts the next contour.
        if (i == (*polygon.contourEnds)[contour]) {
            // The closing repeat of a contour: the next contour starts at j.
            points[points.GetCount() - 1].code = QV_CodeContourEnd;
            ++contour;
            points.Insert(QV_CoordLong{v[j].x, v[j].y, QV_CodeVertex1});
            continue;
        }
        const Geometry::PolyArcRec* arc = Geometry::FindArc(polygon, i);
        if (arc != nullptr && std::fabs(arc->arcAngle) > Tolerance::Rounding) {
            const double a = arc->arcAngle;
            API_Coord centre;
            // A half turn: the centre is the chord's midpoint, where the cotangent below would be
            // zero.
            if (std::fabs(a - M_PI) < Tolerance::Angle) {
                centre = API_Coord{(v[i].x + v[j].x) / 2.0, (v[i].y + v[j].y) / 2.0};
            } else {
                // Chord midpoint plus the chord turned a quarter turn counterclockwise, scaled by
                // cot(a/2)/2. Example: (0,0) to (2,0) with a = pi/2 gives cot 1, centre (1,1),
                // radius sqrt 2, start 5pi/4, midpoint angle 3pi/2 and midpoint (1, 1 - sqrt 2),
                // so a positive angle runs counterclockwise.
                const double cot = 1.0 / std::tan(a / 2.0);
                centre = API_Coord{(v[i].x + v[j].x - (v[j].y - v[i].y) * cot) / 2.0,
                                   ((v[j].x - v[i].x) * cot + v[i].y + v[j].y) / 2.0};
            }
            const double radius = Distance(centre, v[i]);
            double start = 0.0;
            // A start point on the centre has no direction; angle 0 is used.
            if (!(std::fabs(v[i].x - centre.x) < Tolerance::LooseCoordinate &&
                  std::fabs(v[i].y - centre.y) < Tolerance::LooseCoordinate))
                start = NormalizedAtan2(v[i].y - centre.y, v[i].x - centre.x);
            const double m = start + a / 2.0;
            points.Insert(QV_CoordLong{centre.x, centre.y, QV_CodeArcCentreChain});
            points.Insert(
                QV_CoordLong{centre.x + radius * std::cos(m), centre.y + radius * std::sin(m), QV_CodeArcMid1});
        }
        points.Insert(QV_CoordLong{v[j].x, v[j].y, QV_CodeVertex1});
    }
    const int32_t last = points.GetCount() - 1;
    // The placeholder stands for vertex 1: with one contour the last vertex repeats it.
    points[0] = polygon.nContours == 1 ? points[last] : QV_CoordLong{v[1].x, v[1].y, QV_CodeVertex1};
    points[last].code = QV_CodeContourEnd;
}

void Geometry_PointsToPrims(const QV_List<QV_CoordLong>& points, QV_List<PrimPoly>& prims) {
    prims.Clear();
    const int32_t n = points.GetCount();
    for (int32_t i = 0; i + 1 < n; ++i) {
        const QV_CoordLong& p = points[i];
        PrimPoly prim{};
        prim.begin = API_Coord{p.x, p.y};
        if (points[i + 1].code == QV_CodeArcCentreChain) {
            // An arc needs three more entries (centre, midpoint, end); an incomplete one ends the
            // conversion.
            if (i + 3 >= n) break;
            const QV_CoordLong& c = points[i + 1];
            const QV_CoordLong& m = points[i + 2];
            const QV_CoordLong& e = points[i + 3];
            prim.isLine = 0;
            prim.centre = API_Coord{c.x, c.y};
            prim.mid = API_Coord{m.x, m.y};
            prim.end = API_Coord{e.x, e.y};
            prim.radius = Distance(prim.begin, prim.centre);
            prims.Insert(prim);
            i += 2;  // on to the arc's end, which starts the next segment
            continue;
        }
        if (p.code == QV_CodeContourEnd) continue;  // no segment joins two contours
        prim.isLine = 1;
        prim.end = API_Coord{points[i + 1].x, points[i + 1].y};
        prims.Insert(prim);
    }
}

void Geometry_RemoveSharedPrims(QV_List<PrimPoly>& prims, const QV_List<PrimPoly>& reference) {
    // Walked backwards so that Remove does not shift entries still to be visited.
    for (int32_t i = prims.GetCount() - 1; i >= 0; --i) {
        for (int32_t k = 0; k < reference.GetCount(); ++k) {
            if (Matches(prims[i], reference[k])) {
                prims.Remove(i);
                break;
            }
        }
    }
    if (reference.IsEmpty()) return;
    const API_Coord first = reference[0].begin;
    const API_Coord last = reference[reference.GetCount() - 1].end;
    // Then every segment that touches the reference chain's first begin or last end, at either of
    // its ends, is removed as well.
    for (int32_t i = prims.GetCount() - 1; i >= 0; --i) {
        const PrimPoly& p = prims[i];
        if (Same(p.begin, first) || Same(p.end, first) || Same(p.begin, last) || Same(p.end, last)) prims.Remove(i);
    }
}

bool Geometry_NearestArcIntersection(const PrimPoly* line, const PrimPoly& arc1, const PrimPoly* arc2, bool whichEnd,
                                     API_Coord& point) {
    API_Coord p, q, ref1, ref2;
    // Without a line the two arcs' circles are intersected, and arc2 must be given.
    if (line == nullptr) {
        if (arc2 == nullptr || !IntersectTwoCircles(arc1.centre, arc2->centre, arc1.radius, arc2->radius, p, q))
            return false;
        ref1 = arc1.end;
        ref2 = arc2->begin;
    } else {
        if (!IntersectLineCircle(line->begin, line->end, arc1.centre, arc1.radius, p, q)) return false;
        ref1 = whichEnd ? line->end : line->begin;
        ref2 = whichEnd ? arc1.begin : arc1.end;
    }
    // p is taken only when q is farther than p from both references; otherwise q, ties included.
    // The references are the ends where the two pieces meet for two arcs, or the ends chosen by
    // whichEnd for a line.
    const bool qFarther = Distance(q, ref1) > Distance(p, ref1) && Distance(q, ref2) > Distance(p, ref2);
    point = qFarther ? p : q;
    return true;
}

// Writes one chain as a single contour; an empty chain gives an empty list.
void Geometry_PrimsToPoints(const QV_List<PrimPoly>& prims, QV_List<QV_CoordLong>& points) {
    points.Clear();
    const int32_t n = prims.GetCount();
    if (n == 0) return;
    QV_ReserveItems(points, 3 * n + 1);
    points.Insert(QV_CoordLong{prims[0].begin.x, prims[0].begin.y, QV_CodeVertex1});
    for (int32_t i = 0; i < n; ++i) {
        const PrimPoly& p = prims[i];
        if (p.isLine == 0) {
            points.Insert(QV_CoordLong{p.centre.x, p.centre.y, QV_CodeArcCentreChain});
            points.Insert(QV_CoordLong{p.mid.x, p.mid.y, QV_CodeArcMid1});
        }
        points.Insert(QV_CoordLong{p.end.x, p.end.y, QV_CodeVertex1});
    }
    points[points.GetCount() - 1].code = QV_CodeContourEnd;
}

API_Coord Geometry_PointToward(const API_Coord& p, const API_Coord& target, double distance) {
    const bool sameX = std::fabs(p.x - target.x) < Tolerance::Coordinate;
    const bool sameY = std::fabs(p.y - target.y) < Tolerance::Coordinate;
    API_Coord out = p;
    // Coincident points give no direction: p is returned unchanged.
    if (sameX && sameY) return out;
    double angle;
    if (sameX) {
        angle = M_PI / 2.0;
    } else if (sameY) {
        angle = 0.0;
    } else {
        // The direction folded into [0, pi/2], with signs added per axis below. Example: p (0,0),
        // target (-3,4), distance 5: atan2 gives about 2.214, folded to 0.927, so dx 3, dy 4 and
        // out (-3,4).
        angle = std::fmod(std::atan2(target.y - p.y, target.x - p.x), M_PI);
        if (angle < 0.0) angle += M_PI;
        if (angle > M_PI / 2.0) angle = M_PI - angle;
    }
    const double dx = distance * std::cos(angle), dy = distance * std::sin(angle);
    // An axis on which the two points coincide is left unmoved.
    if (!sameY) out.y += target.y > p.y ? dy : -dy;
    if (!sameX) out.x += target.x > p.x ? dx : -dx;
    return out;
}
