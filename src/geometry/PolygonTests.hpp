#pragma once
// Point, segment and polygon tests on outlines.
#include <cmath>
#include <cstdint>

#include "geometry/QV_Poly.hpp"

// Where (x, y) lies against the outline (always taken as closed, arcs as chords): 1 inside, 0 on the boundary
// (edge gets the 1-based number of the edge that reported it), -1 outside (edge 0).
int32_t PointInPolygon(const QV_Poly& poly, double x, double y, int32_t& edge, const double& tolerance);

// One edge A-B of that test: whether (x, y) lies on it, or the ray from (x, y) to +x crosses it, or neither.
// An edge matters only when y lies within [min(Ay, By) - tolerance, max(Ay, By) + tolerance].
enum class RayStep { None, Crosses, OnEdge };
// Inline: every point of a survey takes it for the edges level with it.
namespace polygon_tests {
// std::fmin and std::fmax, a NaN giving way to the other, without a call into the maths library per edge and point.
inline double Least(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : b < a ? b : a; }
inline double Most(double a, double b) { return std::isnan(a) ? b : std::isnan(b) ? a : b > a ? b : a; }
}  // namespace polygon_tests
inline RayStep PointInPolygonStep(const API_Coord& a, const API_Coord& b, double px, double py, double tolerance) {
    using polygon_tests::Least, polygon_tests::Most;
    const double t = std::fabs(tolerance);
    const double yLo = Least(a.y, b.y), yHi = Most(a.y, b.y);
    const double xLo = Least(a.x, b.x), xHi = Most(a.x, b.x);
    const bool horizontal = std::fabs(a.y - b.y) <= t;
    const bool vertical = std::fabs(a.x - b.x) <= t;
    if (py > yLo + t && py <= yHi + t && px <= xHi + t) {
        if (horizontal) return px >= xLo - t ? RayStep::OnEdge : RayStep::None;
        const double xi = a.x + (b.x - a.x) * (py - a.y) / (b.y - a.y);
        if (std::fabs(xi - px) < t) return RayStep::OnEdge;
        return vertical || xi + t >= px ? RayStep::Crosses : RayStep::None;
    }
    if (py <= yLo + t && std::fabs(py - yLo) < t) {
        const bool on = horizontal ? xLo - t <= px && px <= xHi + t
                                   : (std::fabs(px - a.x) < t && std::fabs(py - a.y) < t) ||
                (std::fabs(px - b.x) < t && std::fabs(py - b.y) < t);
        return on ? RayStep::OnEdge : RayStep::None;
    }
    return RayStep::None;
}

// How two rings lie: -1 invalid or apart, 0 crossing or touching, 1 B within A, 2 A within B. With a touch flag
// a touch does not end the test; the flag tells whether the rings touch.
int32_t GetPolygonRelation(const QV_Poly& a, const QV_Poly& b, const double& tolerance, uint8_t* touch = nullptr);
