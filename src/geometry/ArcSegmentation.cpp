/*
 * Turns arcs into sequences of points and builds arcs from curve records. DivideRange cuts an arc
 * into n equal angular steps. AppendArcGridPoints puts its points on whole multiples of a step of
 * the form pi times a power of two, so the angles depend on the step and not on where the arc
 * starts. QV_Poly::SegmentArcs walks a polygon's edges and copies straight edges unchanged. For
 * each arc edge it appends grid points from the count that ArcSegmentCount gives, then puts the
 * source vertex back as the edge's last point. ArcFromCurveRecord and CircleFromCurveRecord read
 * three-point or radius records into a QV_Arc and return QV_Arc::Degenerate() whenever the input
 * cannot define one.
 */
#include "geometry/ArcSegmentation.hpp"

#include "foundation/Tolerances.hpp"

#include <cmath>

#include "geometry/QV_Poly.hpp"

namespace {

const double kTwoPi = 2.0 * M_PI;
// More segments than this for one arc only come from absurd radii; the cap keeps counts finite.

double AngleAbout(const API_Coord& centre, double x, double y) {
    // A point within LooseCoordinate of the centre has no usable direction, so it gets angle 0
    // instead of an atan2 of a tiny vector.
    if (std::fabs(x - centre.x) < Tolerance::LooseCoordinate && std::fabs(y - centre.y) < Tolerance::LooseCoordinate)
        return 0.0;
    return NormalizedAtan2(y - centre.y, x - centre.x);
}

API_Coord XY(const API_Coord3D& p) { return API_Coord{p.x, p.y}; }

}  // namespace

void DivideRange(const QV_Arc& arc, QV_List<API_Coord>& points, const int32_t& n) {
    points.Clear();
    const double sweep = arc.endAngle - arc.startAngle;
    // Space is reserved only while n + 1 stays a sane count; with n below 1 the list holds just
    // the start point.
    if (n >= 1 && n < (1 << 24)) QV_ReserveItems(points, n + 1);
    points.Insert(PointOnArc(arc, arc.startAngle), -1);
    if (n < 1) return;
    // The step is made positive and the sign of the sweep picks the direction. With start 0, end
    // pi/2 and n 2 the points are at 0, pi/4 and pi/2; the last one is start plus n steps, equal
    // to the end only up to rounding.
    const double step = std::fabs(sweep / n);
    for (int32_t k = 1; k <= n; ++k)
        points.Insert(PointOnArc(arc, sweep > 0 ? arc.startAngle + k * step : arc.startAngle - k * step), -1);
}

void AppendArcGridPoints(QV_Poly& target, const QV_Arc& arc, double maxStep) {
    const double sweep = arc.endAngle - arc.startAngle;
    double a = arc.startAngle, e = arc.endAngle;
    if (maxStep > 0.0 && std::isfinite(maxStep) && std::isfinite(a) && std::isfinite(e) && sweep != 0.0) {
        // pi 2^k with 2^k formed exactly in single precision.
        const int k = static_cast<int>(std::floor(std::log2(maxStep / M_PI)));
        const double g = M_PI * static_cast<double>(std::ldexp(1.0f, k));
        // Shifting both ends by the same whole turns keeps the sweep and the points but makes a
        // non-negative. The second check catches a shift that rounding left just below zero.
        if (a < 0.0) {
            const double turns = std::ceil(-a / kTwoPi);
            a += turns * kTwoPi;
            e += turns * kTwoPi;
            if (a < 0.0) {
                a += kTwoPi;
                e += kTwoPi;
            }
        }
        // Grid angles closer to the end than this would only give a zero-length last edge.
        const double endGap = Tolerance::Rounding * (1.0 + std::fabs(e));
        if (sweep > 0) {
            // The first index is the first multiple of g strictly after a, so a start angle lying
            // on the grid is not emitted again; the caller already holds the start vertex.
            for (double i = std::floor(a / g) + 1.0;; i += 1.0) {
                const double x = i * g;
                // The negated comparison also ends the loop when the bound is NaN.
                if (!(x < e - endGap)) break;
                const API_Coord p = PointOnArc(arc, x);
                target.vertices.Insert(p, -1);
                target.codes.Insert(-1, -1);
            }
        } else {
            // For a negative sweep the mirror walk runs from the first multiple strictly before a,
            // down towards e.
            for (double i = std::ceil(a / g) - 1.0;; i -= 1.0) {
                const double x = i * g;
                if (!(x > e + endGap)) break;
                const API_Coord p = PointOnArc(arc, x);
                target.vertices.Insert(p, -1);
                target.codes.Insert(-1, -1);
            }
        }
    }
    // e may have been shifted by whole turns, which gives the same point as the arc's own end
    // angle.
    const API_Coord end = PointOnArc(arc, e);
    target.vertices.Insert(end, -1);
    target.codes.Insert(-1, -1);
}

void QV_Poly::SegmentArcs(const QV_Poly& source, QV_Poly& target, int32_t count, double chordError) {
    // target.Clear() below would also empty an aliased source, so the work is done from a copy.
    if (&source == &target) {
        const QV_Poly copy(source);  // NOLINT(performance-unnecessary-copy-initialization): target is source
        SegmentArcs(copy, target, count, chordError);
        return;
    }
    target.Clear();
    const int32_t n = source.VertexCount();
    // A negative count, a negative or NaN chordError, or an empty source leaves target empty.
    if (count < 0 || !(chordError >= 0.0) || n == 0) return;
    const int32_t m = source.CodeCount();
    // Room for every point: a grid arc gets at most about twice its segment count.
    double expected = 1.0;
    for (int32_t i = 0; i < m; ++i) {
        const QV_Arc* arc = source.EdgeArc(i);
        expected += arc == nullptr
            ? 1.0
            : 2.0 * ArcSegmentCount(arc->radiusX, arc->endAngle - arc->startAngle, count, chordError) + 2.0;
    }
    // Past 1e8 the estimate is not reserved, which keeps the int32 cast in range.
    if (expected < 1e8) {
        QV_ReserveItems(target.vertices, static_cast<int32_t>(expected));
        QV_ReserveItems(target.codes, static_cast<int32_t>(expected));
    }
    target.vertices.Insert(source.vertices[0], -1);
    for (int32_t i = 0; i < m; ++i) {
        const API_Coord& next = source.vertices[source.EdgeEnd(i)];
        const QV_Arc* arc = source.EdgeArc(i);
        if (arc == nullptr) {
            target.vertices.Insert(next, -1);
            target.codes.Insert(-1, -1);
            continue;
        }
        const double sweep = arc->endAngle - arc->startAngle;
        const int32_t segments = ArcSegmentCount(arc->radiusX, sweep, count, chordError);
        // A step of |sweep| / segments bounds the grid spacing: a sweep of pi with 4 segments
        // gives pi/4, and points fall on multiples of pi/4.
        AppendArcGridPoints(target, *arc, std::fabs(sweep) / segments);
        // The outline's own vertex, not the arc's recomputed end, so neighbours still share it exactly.
        target.vertices[target.VertexCount() - 1] = next;
    }
    if (source.IsUsableRing() && target.VertexCount() > 1 && target.CodeCount() == target.VertexCount() - 1) {
        // Drop the repeat of vertex 0: its edge becomes the closing edge.
        target.vertices.SetSize(target.VertexCount() - 1);
    }
    // The vertices have changed, so the stored orientation is recomputed from them.
    target.UpdateClockwise();
}

QV_Arc ArcFromCurveRecord(const QV_List<API_Coord3D>& points, double radius, CurveArcForm form) {
    const int32_t count = points.GetCount();
    QV_Arc arc = QV_Arc::Degenerate();
    API_Coord centre;
    API_Coord p0, p1;
    double arcRadius;
    bool clockwise;
    // Every form other than ByRadius is read as start, middle and end points.
    const bool threePoint = form != CurveArcForm::ByRadius;
    if (threePoint) {
        if (count < 3) return arc;
        p0 = XY(points[0]);
        const API_Coord mid = XY(points[1]);
        p1 = XY(points[2]);
        // Collinear points have no circumcentre and give the degenerate arc.
        if (!Circumcentre(p0, mid, p1, centre)) return arc;
        arcRadius = std::hypot(p0.x - centre.x, p0.y - centre.y);
        // A positive cross product puts mid left of p0->p1, so the path p0, mid, p1 turns
        // clockwise: (-1,0), (0,1), (1,0) runs over the top.
        clockwise = (mid.y - p0.y) * (p1.x - p0.x) - (mid.x - p0.x) * (p1.y - p0.y) > 0;
    } else {
        if (count < 2) return arc;
        const double r = radius;
        // A zero, NaN or infinite radius gives the degenerate arc.
        if (!(r != 0.0) || !std::isfinite(r)) return arc;
        p0 = XY(points[0]);
        p1 = XY(points[count - 1]);
        const double dx = p1.x - p0.x, dy = p1.y - p0.y;
        const double chord = std::hypot(dx, dy);
        if (!(chord > 0.0)) return arc;
        const API_Coord m{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
        const double h = chord / 2;
        const double ar = std::fabs(r);
        if (std::fabs(h - ar) < Tolerance::Coordinate || ar < h) {
            // A radius below half the chord (rounded file values) cannot reach both points: the half circle.
            centre = m;
            arcRadius = std::fmax(ar, h);
        } else {
            const double d = std::sqrt(ar * ar - h * h);
            // With p0 (0,0), p1 (2,0) and r the square root of 2: h is 1 and d is 1, so the centre
            // is (1,1), to the left of the chord.
            const double side = r >= 0 ? 1.0 : -1.0;  // left of p0->p1 for r >= 0
            centre.x = m.x - side * d * dy / chord;
            centre.y = m.y + side * d * dx / chord;
            arcRadius = ar;
        }
        // In the radius form the sign alone decides the direction: a positive radius runs
        // clockwise.
        clockwise = r > 0;
    }
    const double as = AngleAbout(centre, p0.x, p0.y);
    const double ae = AngleAbout(centre, p1.x, p1.y);
    double startAngle = clockwise ? ae : as;
    double endAngle = clockwise ? as : ae;
    if (threePoint && endAngle < startAngle) endAngle += kTwoPi;
    // A sweep below Tolerance::Angle gives the degenerate arc instead of a zero-length arc.
    if (std::fabs(endAngle - startAngle) < Tolerance::Angle) return arc;
    arc.center = centre;
    arc.startAngle = startAngle;
    arc.endAngle = endAngle;
    arc.radiusX = arcRadius;
    arc.radiusY = arcRadius;
    return arc;
}

QV_Arc CircleFromCurveRecord(const QV_List<API_Coord3D>& points, double radius, CurveArcForm form) {
    QV_Arc arc = QV_Arc::Degenerate();
    const int32_t count = points.GetCount();
    API_Coord centre;
    double circleRadius;
    if (form == CurveArcForm::ByRadius) {
        // In the radius form the first point is the centre and the radius's sign is ignored.
        if (count < 1) return arc;
        centre = XY(points[0]);
        circleRadius = std::fabs(radius);
    } else {
        if (count < 3) return arc;
        const API_Coord p0 = XY(points[0]);
        if (!Circumcentre(p0, XY(points[1]), XY(points[2]), centre)) return arc;
        circleRadius = std::hypot(p0.x - centre.x, p0.y - centre.y);
    }
    // A zero, NaN or infinite radius, from either form, gives the degenerate arc.
    if (!(circleRadius > 0.0) || !std::isfinite(circleRadius)) return arc;
    arc.center = centre;
    arc.startAngle = 0.0;
    arc.endAngle = kTwoPi;
    arc.radiusX = circleRadius;
    arc.radiusY = circleRadius;
    return arc;
}
