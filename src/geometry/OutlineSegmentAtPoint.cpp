/*
 * Finds the first outline segment that a point lies on, within a tolerance, and uses it to say
 * whether a point is on or inside the outline. Straight segments are tested by the triangle
 * inequality, arcs by radius and then angle.
 */
#include "geometry/OutlineSegmentAtPoint.hpp"

#include "foundation/Tolerances.hpp"

#include "geometry/PolygonTests.hpp"

#include <algorithm>
#include <cmath>

namespace {
constexpr double TwoPi = 6.283185307179586;

double Distance(const API_Coord& a, const API_Coord& b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool OnArc(const QV_Arc& arc, const API_Coord& p, double tolerance) {
    const double radius = arc.radiusX;
    // Off the circle when the distance from the centre differs from the radius by the tolerance or
    // more; only radiusX is read.
    if (radius <= 0.0 || std::fabs(Distance(p, arc.center) - radius) >= tolerance) return false;
    const double angle = QV_Arc::AngleOfPoint(arc, p, Tolerance::LooseCoordinate);
    const double low = std::min(arc.startAngle, arc.endAngle);
    const double high = std::max(arc.startAngle, arc.endAngle);
    // The tolerance as an angle: a length along the arc divided by the radius.
    const double slack = tolerance / radius;
    if (std::fabs((high - low) - TwoPi) < slack) return true;
    // The angle brought into the turn that starts at the smaller end angle.
    double a = angle;
    while (a < low) a += TwoPi;
    while (a >= low + TwoPi) a -= TwoPi;
    // With a in [low, low + 2π), the point is on the arc up to high plus slack; the last line
    // accepts a point just short of low, which the wrap moved near low + 2π.
    if (a <= high + slack) return true;
    return std::fabs(a - low) < slack || std::fabs(a - (low + TwoPi)) < slack;
}
}  // namespace

// Returns the 1-based segment number i + 1, or -1 when the outline is empty or no segment holds
// the point.
int32_t FindOutlineSegmentAtPoint(const QV_Poly& outline, const API_Coord& point, double tolerance) {
    const int32_t n = outline.VertexCount();
    if (n == 0) return -1;
    for (int32_t i = 0; i < outline.CodeCount(); ++i) {
        const int32_t code = outline.codes[i];
        if (code < 0) {
            const API_Coord& a = outline.vertices[i];
            const API_Coord& b = outline.vertices[(i + 1) % n];
            // Near zero only when p lies nearly between a and b: a (0,0), b (4,0), p (2,0.1) gives
            // 2·√4.01 − 4 ≈ 0.005.
            if (Distance(a, point) + Distance(b, point) - Distance(a, b) < tolerance) return i + 1;
        } else if (code < outline.arcs.GetCount() && OnArc(outline.arcs[code], point, tolerance)) {
            return i + 1;
        }
    }
    return -1;
}

bool PointOnOrInsideOutline(const QV_Poly& outline, const API_Coord& point) {
    // A point on the boundary is settled here, before the interior test, which counts only a
    // result of 1 as inside.
    if (FindOutlineSegmentAtPoint(outline, point, Tolerance::Coordinate) > 0) return true;
    int32_t edge = 0;
    return PointInPolygon(outline, point.x, point.y, edge, Tolerance::Coordinate) == 1;
}
