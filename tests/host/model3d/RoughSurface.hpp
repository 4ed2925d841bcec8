#pragma once
// A rough height field over [0, 100]^2 and a plain test of whether two convex plan polygons meet: what the surface
// index's searches are held against.
#include "model3d/Surface.hpp"

#include <random>
#include <utility>
#include <vector>

namespace rough_surface {
using XY = std::pair<double, double>;

// A jittered n x n lattice over [0, 100]^2, each square cut along a diagonal, heights rough.
inline Surface RoughSurface(int n, std::mt19937* rng) {
    std::uniform_real_distribution<double> jitter(-0.3, 0.3), height(-20.0, 20.0);
    Surface s;
    const double h = 100.0 / n;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const bool border = i == 0 || j == 0 || i == n || j == n;
            s.points.push_back({(i + (border ? 0.0 : jitter(*rng))) * h, (j + (border ? 0.0 : jitter(*rng))) * h,
                                height(*rng) + 0.5 * i});
        }
    const auto at = [n](int i, int j) { return int32_t(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            s.triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            s.triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    return s;
}

inline double Cross(const XY& o, const XY& a, const XY& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

// Whether a point lies in a convex polygon (either way round) or on its border.
inline bool InConvex(const std::vector<XY>& poly, const XY& p) {
    bool left = true, right = true;
    for (size_t i = 0; i < poly.size(); ++i) {
        const double c = Cross(poly[i], poly[(i + 1) % poly.size()], p);
        left = left && c >= 0;
        right = right && c <= 0;
    }
    return left || right;
}

// Whether two convex polygons meet: a corner of one in the other, or two sides crossing.
inline bool Meet(const std::vector<XY>& a, const std::vector<XY>& b) {
    for (const XY& p : a)
        if (InConvex(b, p)) return true;
    for (const XY& p : b)
        if (InConvex(a, p)) return true;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) {
            const XY &p = a[i], &q = a[(i + 1) % a.size()], &r = b[j], &s = b[(j + 1) % b.size()];
            if (Cross(p, q, r) * Cross(p, q, s) < 0 && Cross(r, s, p) * Cross(r, s, q) < 0) return true;
        }
    return false;
}
}  // namespace rough_surface
