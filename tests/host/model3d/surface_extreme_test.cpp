// The surface's extreme over a convex region, as earthwork slopes ask it, against every triangle read one by one.
#include "RoughSurface.hpp"
#include "model3d/SurfaceExtremes.hpp"
#include "model3d/SurfaceHeight.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

namespace surface_extreme_test {
using rough_surface::Meet;
using rough_surface::RoughSurface;
using XY = std::pair<double, double>;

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
// The kept answers: regions asked again (to the bit, or moved by a bit), each way, in a mixed order, answer as
// the search does.
TEST(SurfaceExtreme, KeptAnswersAreTheSearchsAnswers) {
    std::mt19937 rng(20261214);
    const Surface surface = RoughSurface(60, &rng);
    const SurfaceIndex index(surface);
    std::uniform_real_distribution<double> centre(-20.0, 80.0), unit(0.0, 1.0);
    std::vector<std::vector<XY>> regions;
    for (int k = 0; k < 60; ++k) {
        const double radius = std::pow(10.0, -1.0 + 2.5 * unit(rng));
        const double cx = centre(rng), cy = centre(rng);
        std::vector<XY> region;
        for (double a : {0.3, 2.0, 4.1}) region.emplace_back(cx + radius * std::cos(a), cy + radius * std::sin(a));
        regions.push_back(region);
        // The same region but for the last bit of one corner: an answer of its own.
        region[1].first = std::nextafter(region[1].first, 1e9);
        regions.push_back(region);
    }
    const SurfaceExtremes extremes;
    int kept = 0;
    for (int k = 0; k < 1000; ++k) {
        const std::vector<XY>& region = regions[size_t(rng() % regions.size())];
        const bool highest = rng() % 2 == 0;
        double expected = -7.0, z = -7.0;
        const bool found = SurfaceExtremeOver(surface, index, region, highest, &expected);
        ASSERT_EQ(extremes.Over(surface, index, region, highest, &z), found) << k;
        ASSERT_EQ(z, expected) << k;  // untouched when none is found
        kept += found ? 1 : 0;
    }
    EXPECT_GT(kept, 500);
}
}  // namespace surface_extreme_test
