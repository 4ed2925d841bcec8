/*
 * Samples an arc as 3D points at height 0. ArcToPointsFixed reuses DivideRange's equal steps.
 * ArcToPointsByRadius takes one segment count for large radii and another for small ones, and
 * places interior points on multiples of pi times a power of two between its exact start and end
 * points.
 */
#include "geometry/ArcToPoints.hpp"

#include "foundation/Tolerances.hpp"

#include "geometry/ArcSegmentation.hpp"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

API_Coord3D At(const QV_Arc& arc, double angle) {
    // Only radiusX is used, so both axes get the same radius.
    return API_Coord3D{arc.center.x + arc.radiusX * std::cos(angle), arc.center.y + arc.radiusX * std::sin(angle), 0.0};
}

}  // namespace

void ArcToPointsFixed(const QV_Arc& arc, QV_List<API_Coord3D>& points, int32_t segments) {
    points.Clear();
    QV_List<API_Coord> plan;
    DivideRange(arc, plan, segments);
    for (const API_Coord& c : plan) points.Insert(API_Coord3D{c.x, c.y, 0.0});
}

void ArcToPointsByRadius(const QV_Arc& arc, QV_List<API_Coord3D>& points, int32_t segments, int32_t smallSegments,
                         double smallRadius) {
    points.Clear();
    // Any count that is not positive, or a radius limit that is not positive, leaves the list
    // empty.
    if (segments <= 0 || smallSegments <= 0 || !(smallRadius > 0.0)) return;
    points.Insert(At(arc, arc.startAngle));
    int32_t n = arc.radiusX > smallRadius ? segments : smallSegments;
    // At least three segments are used, however small the given counts are.
    if (n < 3) n = 3;
    const double sweep = arc.endAngle - arc.startAngle;
    // A zero (or not finite) sweep has no step: log2 of 0 would give a step of 0 and no end.
    if (std::isfinite(sweep) && std::fabs(sweep) > Tolerance::Rounding) {
        // With a sweep of pi/2 and n 4, sweep/n/pi is 1/8 and log2 of it is -3, so the step is
        // pi/8 and a start of 0 gets points at pi/8, pi/4 and 3pi/8.
        const double step = Pi * std::pow(2.0, std::floor(std::log2(std::fabs(sweep) / n / Pi)));
        double start = arc.startAngle;
        while (start < 0.0) start += 2.0 * Pi;
        const double end = start + sweep;
        if (sweep > 0.0) {
            for (double k = std::floor(start / step) + 1.0; k * step < end - Tolerance::Rounding; k += 1.0)
                points.Insert(At(arc, k * step));
        } else {
            for (double k = std::ceil(start / step) - 1.0; k * step > end + Tolerance::Rounding; k -= 1.0)
                points.Insert(At(arc, k * step));
        }
    }
    points.Insert(At(arc, arc.endAngle));
}
