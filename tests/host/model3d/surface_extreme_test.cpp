// The surface's extreme over a convex region, as earthwork slopes ask it, against every triangle read one by one.
#include "model3d/SurfaceHeight.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace surface_extreme_test {
using XY = std::pair<double, double>;

// A jittered n x n lattice over [0, 100]^2, each square cut along a diagonal, heights rough.
Surface RoughSurface(int n, std::mt19937* rng) {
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

double Cross(const XY& o, const XY& a, const XY& b) {
    return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

// Whether a point lies in a convex polygon (either way round) or on its border.
bool InConvex(const std::vector<XY>& poly, const XY& p) {
    bool left = true, right = true;
    for (size_t i = 0; i < poly.size(); ++i) {
        const double c = Cross(poly[i], poly[(i + 1) % poly.size()], p);
        left = left && c >= 0;
        right = right && c <= 0;
    }
    return left || right;
}

// Whether two convex polygons meet: a corner of one in the other, or two sides crossing.
bool Meet(const std::vector<XY>& a, const std::vector<XY>& b) {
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

std::optional<double> EveryTriangle(const Surface& s, const std::vector<XY>& region, bool highest) {
    std::optional<double> best;
    for (const auto& t : s.triangles) {
        std::vector<XY> corners;
        double extreme = s.points[size_t(t[0])].z;
        for (int32_t v : t) {
            const ModelPoint& p = s.points[size_t(v)];
            corners.emplace_back(p.x, p.y);
            extreme = highest ? std::max(extreme, p.z) : std::min(extreme, p.z);
        }
        if (!Meet(corners, region)) continue;
        if (!best || (highest ? extreme > *best : extreme < *best)) best = extreme;
    }
    return best;
}

TEST(SurfaceExtreme, EveryRegionAgreesWithEveryTriangleRead) {
    std::mt19937 rng(20261213);
    const Surface surface = RoughSurface(90, &rng);
    const SurfaceIndex index(surface);
    std::uniform_real_distribution<double> centre(-20.0, 120.0), unit(0.0, 1.0);
    std::uniform_int_distribution<int> corners(3, 6);
    int met = 0;
    for (int k = 0; k < 400; ++k) {
        // Radii from a fraction of a triangle to past the whole surface.
        const double radius = std::pow(10.0, -1.0 + 3.2 * unit(rng));
        const double cx = centre(rng), cy = centre(rng);
        std::vector<double> angles(size_t(corners(rng)));
        for (double& a : angles) a = 2.0 * M_PI * unit(rng);
        std::sort(angles.begin(), angles.end());
        if (k % 2 == 1) std::reverse(angles.begin(), angles.end());
        std::vector<XY> region;
        for (double a : angles) region.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
        for (const bool highest : {true, false}) {
            const std::optional<double> expected = EveryTriangle(surface, region, highest);
            double z = 0.0;
            const bool found = SurfaceExtremeOver(surface, index, region, highest, &z);
            ASSERT_EQ(found, expected.has_value()) << "region " << k;
            if (found) {
                ASSERT_EQ(z, *expected) << "region " << k << (highest ? " highest" : " lowest");
                ++met;
            }
        }
    }
    // Most regions meet the surface, small and large alike.
    EXPECT_GT(met, 400);
}
}  // namespace surface_extreme_test
