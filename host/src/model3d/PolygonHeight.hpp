#pragma once
// The height of a planar polygon over a plan point, as a question to the 3D model asks it of each face: the point
// in the polygon's plan (even-odd, its edges included), the height on the plane of its first three corners; none
// for a polygon seen edge-on. Whoever reads a face, from a body or from the solid it was read back from, gets the
// same bits from the same corners in the same order.
#include "model3d/ModelBody.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

// `corner(k)` gives corner k (from 0) of `n`; false when the point lies off the polygon or it stands upright.
template <typename Corner>
bool PolygonHeightAt(size_t n, const Corner& corner, double x, double y, double* h) {
    // Most faces lie off the point, told from their corners' plan box alone.
    bool left = true, right = true, below = true, above = true;
    for (size_t k = 0; k < n && (left || right || below || above); ++k) {
        const ModelPoint& c = corner(k);
        left = left && c.x < x, right = right && c.x > x, below = below && c.y < y, above = above && c.y > y;
    }
    if (left || right || below || above || n < 3) return false;
    bool inside = false, onEdge = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const ModelPoint& a = corner(i);
        const ModelPoint& c = corner(j);
        const double cross = (c.x - a.x) * (y - a.y) - (c.y - a.y) * (x - a.x);
        if (std::abs(cross) <= 1e-12 * (1.0 + std::abs(c.x - a.x) + std::abs(c.y - a.y)) && x >= std::min(a.x, c.x) &&
            x <= std::max(a.x, c.x) && y >= std::min(a.y, c.y) && y <= std::max(a.y, c.y))
            onEdge = true;
        if ((a.y > y) != (c.y > y) && x < (c.x - a.x) * (y - a.y) / (c.y - a.y) + a.x) inside = !inside;
    }
    if (!inside && !onEdge) return false;
    const ModelPoint& p0 = corner(0);
    const ModelPoint& p1 = corner(1);
    const ModelPoint& p2 = corner(2);
    const double nx = (p1.y - p0.y) * (p2.z - p0.z) - (p1.z - p0.z) * (p2.y - p0.y);
    const double ny = (p1.z - p0.z) * (p2.x - p0.x) - (p1.x - p0.x) * (p2.z - p0.z);
    const double nz = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
    if (std::abs(nz) <= 1e-12 * (std::abs(nx) + std::abs(ny) + std::abs(nz))) return false;
    *h = p0.z - (nx * (x - p0.x) + ny * (y - p0.y)) / nz;
    return true;
}
