// A convex plan region clipped by a line through one of its corners: what is left holds no side a rounding long,
// whose direction would be noise and would leave the region's own inside on its wrong side.
#include "model3d/SlopeEnvelope.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace clip_region_test {

using XY = std::pair<double, double>;

// Where the regions lie: a slope's own frame near its object's origin, and a site's projected coordinates.
const XY kOrigins[] = {{0.0, 0.0}, {500000.0, 6600000.0}, {900000.0, 7900000.0}};

// A convex counter-clockwise polygon of `n` corners round (x, y).
std::vector<XY> Convex(std::mt19937& random, const XY& at, int n) {
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586), radius(0.3, 40.0);
    std::vector<double> turns(size_t(n), 0.0);
    for (double& t : turns) t = angle(random);
    std::sort(turns.begin(), turns.end());
    const double r = radius(random);
    std::vector<XY> region;
    for (const double t : turns) region.push_back({at.first + r * std::cos(t), at.second + r * std::sin(t)});
    return region;
}

TEST(ClipRegion, ALineThroughACornerLeavesNoSideARoundingLong) {
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), offset(-30.0, 30.0);
    std::uniform_int_distribution<int> corners(3, 6);
    int clipped = 0;
    for (const XY& origin : kOrigins)
        for (int trial = 0; trial < 4000; ++trial) {
            const XY at = {origin.first + offset(random), origin.second + offset(random)};
            const std::vector<XY> region = Convex(random, at, corners(random));
            const XY& p = region[size_t(trial) % region.size()];
            const double dx = unit(random), dy = unit(random);
            const double A = -dy, B = dx, C = -(A * p.first + B * p.second);
            const std::vector<XY> kept = ClipRegion(region, A, B, C);
            if (kept.empty()) continue;
            ++clipped;
            // The inside's middle, from the first corner (far from the origin, a sum of whole coordinates rounds).
            const XY& o = kept[0];
            double cx = 0.0, cy = 0.0;
            for (const XY& q : kept)
                cx += (q.first - o.first) / double(kept.size()), cy += (q.second - o.second) / double(kept.size());
            const std::string what = "trial " + std::to_string(trial) + " at " + std::to_string(origin.first);
            for (size_t i = 0; i < kept.size(); ++i) {
                const XY& a = kept[i];
                const XY& b = kept[(i + 1) % kept.size()];
                const double ex = b.first - a.first, ey = b.second - a.second;
                ASSERT_GT(std::hypot(ex, ey), 1e-9) << what << ": a side a rounding long";
                EXPECT_GT(ex * (cy - (a.second - o.second)) - ey * (cx - (a.first - o.first)), 0.0)
                    << what << ": the inside off a side";
            }
        }
    EXPECT_GT(clipped, 6000);
}

}  // namespace clip_region_test
