/*
 * Builds and measures circular and elliptical arcs, and tests two segments for crossing. An arc
 * comes either from three points, with the circumcentre as its centre, or from two end points and
 * a signed sweep. Both builders start from the degenerate arc and return it unchanged when no
 * single circle fits, so a caller detects failure by the arc's shape, not by a status. The start
 * angle is kept in [0, 2pi), while the end angle may leave that range so that endAngle -
 * startAngle is the signed sweep that Length, PointOnArc and ArcSegmentCount use.
 */
#include "geometry/QV_Arc.hpp"

#include "foundation/Tolerances.hpp"

#include <cmath>

namespace {

const double kTwoPi = 2.0 * M_PI;
// Segment counts are capped so a tiny chord error cannot ask for an endless division.
const int32_t kMaxArcSegments = 1 << 20;

// A point within Tolerance::Angle of the centre on both axes has no direction, so it gets 0
// instead of atan2's answer for a tiny offset.
double AngleAbout(const API_Coord& centre, const API_Coord& p) {
    if (std::fabs(p.x - centre.x) < Tolerance::Angle && std::fabs(p.y - centre.y) < Tolerance::Angle) return 0.0;
    return NormalizedAtan2(p.y - centre.y, p.x - centre.x);
}

double Distance(const API_Coord& a, const API_Coord& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// Maps atan2's range (-pi, pi] onto [0, 2pi): for example, atan2(-1, 0) = -pi/2 becomes 3pi/2.
double NormalizedAtan2(double y, double x) {
    double a = std::atan2(y, x);
    if (a < 0.0) a += kTwoPi;
    // A tiny negative angle rounds up to exactly 2pi.
    if (a >= kTwoPi) a = 0.0;
    return a;
}

// This arc is the failure result of both builders below.
QV_Arc QV_Arc::Degenerate() {
    QV_Arc arc{};
    arc.axisRatio = 1.0;
    return arc;
}

bool Circumcentre(const API_Coord& p1, const API_Coord& p2, const API_Coord& p3, API_Coord& centre) {
    // Worked relative to p1: the same centre, without the cancellation of squared large coordinates.
    const double ax = p2.x - p1.x, ay = p2.y - p1.y;
    const double bx = p3.x - p1.x, by = p3.y - p1.y;
    const double a2 = ax * ax + ay * ay;
    const double b2 = bx * bx + by * by;
    const double cross = ax * by - ay * bx;
    // cross is |a||b| times the sine of the angle between the two chords, so the test refuses
    // nearly collinear or coinciding points at any scale; because it is written negated, a NaN
    // also fails.
    if (!(std::fabs(cross) > Tolerance::Rounding * std::sqrt(a2) * std::sqrt(b2))) return false;
    // Example: p1 (0,0), p2 (2,0) and p3 (0,2) give a2 = b2 = 4 and cross = 4, so ux = uy = 1 and
    // the centre is (1,1).
    const double ux = 0.5 * (by * a2 - ay * b2) / cross;
    const double uy = 0.5 * (ax * b2 - bx * a2) / cross;
    if (!std::isfinite(ux) || !std::isfinite(uy)) return false;
    centre.x = p1.x + ux;
    centre.y = p1.y + uy;
    return true;
}

QV_Arc QV_Arc::FromThreePoints(const API_Coord& start, const API_Coord& end, const API_Coord& through,
                               const uint8_t* direction) {
    QV_Arc arc = Degenerate();
    API_Coord centre;
    if (!Circumcentre(start, through, end, centre)) return arc;
    const double radius = Distance(centre, start);
    double startAngle = AngleAbout(centre, start);
    double endAngle = AngleAbout(centre, end);
    // Equal start and end angles mean the ends coincide, which leaves a sweep of either zero or a
    // full turn, so the degenerate arc is returned.
    if (std::fabs(endAngle - startAngle) < Tolerance::Angle) return arc;

    arc.center = centre;
    // With no direction given, the sweep is chosen so that the through point lies on it. Example:
    // centre (0,0), start (1,0) at 0, end (0,1) at pi/2 and through (-1,0) at pi; pi lies outside
    // [0, pi/2], so endAngle becomes -3pi/2 and the negative sweep passes through pi.
    if (direction == nullptr) {
        const double a = AngleAbout(centre, through);
        if (endAngle > startAngle) {
            if (a < startAngle || a > endAngle) endAngle -= kTwoPi;
        } else {
            if (a < endAngle || a > startAngle) endAngle += kTwoPi;
        }
    } else if (*direction == 1) {
        if (endAngle > startAngle) endAngle -= kTwoPi;
    } else if (*direction == 0) {
        if (startAngle > endAngle) endAngle += kTwoPi;
    }
    arc.startAngle = startAngle;
    arc.endAngle = endAngle;
    arc.radiusX = radius;
    arc.radiusY = radius;
    arc.axisRatio = 1.0;
    arc.rotation = 0.0;
    return arc;
}

QV_Arc QV_Arc::FromEndPointsAndAngle(const API_Coord& start, const API_Coord& end, const double& angle) {
    QV_Arc arc = Degenerate();
    const double phi = angle;
    if (!(std::fabs(phi) >= Tolerance::Angle))  // also refuses NaN
        return arc;
    // Coinciding end points leave the circle's size open.
    if (start.x == end.x && start.y == end.y) return arc;
    API_Coord centre;
    // The centre lies on the chord's perpendicular bisector, offset from the midpoint by half the
    // chord times cot(phi/2). Example: start (1,0), end (0,1) and phi pi/2 give k = 1 and centre
    // (0,0). A half turn uses the midpoint directly, which avoids the tangent of pi/2.
    if (std::fabs(std::fabs(phi) - M_PI) >= Tolerance::Angle) {
        const double k = 1.0 / std::tan(phi / 2.0);
        centre.x = ((start.x + end.x) - (end.y - start.y) * k) / 2.0;
        centre.y = ((start.y + end.y) + (end.x - start.x) * k) / 2.0;
    } else {
        centre.x = (start.x + end.x) / 2.0;
        centre.y = (start.y + end.y) / 2.0;
    }
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return arc;
    const double radius = Distance(centre, start);
    arc.center = centre;
    arc.startAngle = AngleAbout(centre, start);
    arc.endAngle = arc.startAngle + phi;
    arc.radiusX = radius;
    arc.radiusY = radius;
    return arc;
}

double QV_Arc::AngleOfPoint(const QV_Arc& arc, const API_Coord& point, double tolerance) {
    const double t = std::fabs(tolerance);
    if (std::fabs(point.x - arc.center.x) < t && std::fabs(point.y - arc.center.y) < t) return 0.0;
    return NormalizedAtan2(point.y - arc.center.y, point.x - arc.center.x);
}

// A circular arc gives |sweep| times its radius exactly. Any other arc uses |sweep| times the root
// mean square of the two radii: radii 3 and 1 with a sweep of pi give pi times sqrt(5).
double QV_Arc::Length(const QV_Arc& arc) {
    const double sweep = arc.endAngle - arc.startAngle;
    if (arc.axisRatio == 1.0) return std::fabs(sweep * arc.radiusX);
    return std::fabs(sweep) * std::sqrt((arc.radiusX * arc.radiusX + arc.radiusY * arc.radiusY) / 2.0);
}

namespace {

// Where an end point (px, py) lies against segment (x1, y1)-(x2, y2): its cross product, whether it lies on the
// line (within e) and whether it then lies within the segment's range.
struct EndPlacement {
    double d;
    bool onLine;
    bool onSegment;
};

// d is the segment length times the signed distance of the point, so the tolerance e on it scales
// with the segment's length. The range check uses y for a segment no wider than e, and x
// otherwise.
EndPlacement PlaceEnd(double x1, double y1, double x2, double y2, double px, double py, double e) {
    EndPlacement p;
    p.d = (py - y1) * (x2 - x1) - (px - x1) * (y2 - y1);
    p.onLine = std::fabs(p.d) < e;
    p.onSegment = false;
    if (p.onLine) {
        if (std::fabs(x2 - x1) <= e) {
            const double lo = std::fmin(y1, y2), hi = std::fmax(y1, y2);
            p.onSegment = py >= lo - e && py <= hi + Tolerance::Coordinate;
        } else {
            const double lo = std::fmin(x1, x2), hi = std::fmax(x1, x2);
            p.onSegment = px >= lo - e && px <= hi + Tolerance::Coordinate;
        }
    }
    return p;
}

}  // namespace

// Returns 2 when an end of either segment lies on the other, 1 for a proper crossing and 0
// otherwise. B's ends are placed against A first, and the test ends at 0 when they lie on one
// side. Example: A (0,0)-(2,0) and B (1,-1)-(1,1) give d = -2 and 2 both ways, products of -4, so
// the result is 1.
int32_t TestSegmentCrossing(double xA1, double yA1, double xA2, double yA2, double xB1, double yB1, double xB2,
                            double yB2, const double& tolerance) {
    const double e = std::fabs(tolerance);
    const EndPlacement b1 = PlaceEnd(xA1, yA1, xA2, yA2, xB1, yB1, e);
    const EndPlacement b2 = PlaceEnd(xA1, yA1, xA2, yA2, xB2, yB2, e);
    if (b1.onSegment || b2.onSegment) return 2;
    if (b1.onLine && b2.onLine) return 0;
    if (b1.d * b2.d >= e * e) return 0;
    const EndPlacement a1 = PlaceEnd(xB1, yB1, xB2, yB2, xA1, yA1, e);
    const EndPlacement a2 = PlaceEnd(xB1, yB1, xB2, yB2, xA2, yA2, e);
    if (a1.onSegment || a2.onSegment) return 2;
    if (a1.onLine && a2.onLine) return 0;
    return a1.d * a2.d < e * e ? 1 : 0;
}

// Samples the ellipse at a parameter angle, then rotates the point about the centre; a rotation
// below FineAngle is skipped.
API_Coord PointOnArc(const QV_Arc& arc, double angle) {
    API_Coord p{arc.center.x + arc.radiusX * std::cos(angle), arc.center.y + arc.radiusY * std::sin(angle)};
    if (std::fabs(arc.rotation) >= Tolerance::FineAngle) {
        const double c = std::cos(arc.rotation), s = std::sin(arc.rotation);
        const double dx = p.x - arc.center.x, dy = p.y - arc.center.y;
        p.x = c * dx - s * dy + arc.center.x;
        p.y = s * dx + c * dy + arc.center.y;
    }
    return p;
}

// With 0 < chordError <= radius, half is half the angle whose chord lies chordError inside the
// arc. Example: radius 1 and error 0.001 give half ≈ 0.0447, so a quarter turn needs floor(17.56)
// + 1 = 18 segments. An error above the radius gives 3, and a non-positive error uses count.
// Results are clamped to [3, 2^20].
int32_t ArcSegmentCount(double radius, double sweep, int32_t count, double chordError) {
    double n;
    if (chordError > 0.0 && chordError <= radius) {
        const double half = std::acos(1.0 - chordError / radius);
        // half is 0 when chordError / radius is too small to change 1.0; that case gives the cap.
        n = half > 0.0 ? std::floor(std::fabs(sweep) / (2.0 * half)) + 1.0 : static_cast<double>(kMaxArcSegments);
    } else if (chordError > 0.0) {
        n = 3.0;
    } else {
        n = count;
    }
    if (!(n >= 3.0)) return 3;
    if (n > kMaxArcSegments) return kMaxArcSegments;
    return static_cast<int32_t>(n);
}
