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

// Whether two convex polygons meet: no side of either has the other wholly on its outer side.
bool Meet(const std::vector<XY>& a, const std::vector<XY>& b) {
    for (const std::vector<XY>* p : {&a, &b}) {
        const std::vector<XY>& poly = *p;
        const std::vector<XY>& other = p == &a ? b : a;
        double turn = 0.0;
        for (size_t i = 0; i < poly.size(); ++i)
            turn +=
                poly[i].first * poly[(i + 1) % poly.size()].second - poly[(i + 1) % poly.size()].first * poly[i].second;
        for (size_t i = 0; i < poly.size(); ++i) {
            const XY &u = poly[i], &v = poly[(i + 1) % poly.size()];
            bool out = true;
            for (const XY& q : other) {
                const double side =
                    (v.first - u.first) * (q.second - u.second) - (v.second - u.second) * (q.first - u.first);
                out = out && (turn >= 0 ? side < 0 : side > 0);
            }
            if (out) return false;
        }
    }
    return true;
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
