// A large surface's index, built in ranges at once, finds what a single walk's would: every triangle whose box
// meets a search box, once; a cell's triangles in their order; and blocks whose extremes hold every triangle in
// them. The triangles come shuffled, so that each range's triangles lie all over the surface.
#include "RoughSurface.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace surface_index_ranges_test {

PlanBox BoxOf(const Surface& s, size_t t) {
    PlanBox b = {1e300, 1e300, -1e300, -1e300};
    for (const int32_t v : s.triangles[t]) {
        const ModelPoint& p = s.points[size_t(v)];
        b = {std::min(b.xMin, p.x), std::min(b.yMin, p.y), std::max(b.xMax, p.x), std::max(b.yMax, p.y)};
    }
    return b;
}

TEST(SurfaceIndexRanges, LargeSurfaceFindsEveryTriangleOnceInOrderWithItsBlocksExtremes) {
    std::mt19937 rng(20261213);
    Surface surface = rough_surface::RoughSurface(370, &rng);  // 273 800 triangles: two ranges or more
    std::shuffle(surface.triangles.begin(), surface.triangles.end(), rng);
    const SurfaceIndex index(surface);
    std::uniform_real_distribution<double> place(-5.0, 105.0), size(0.0, 4.0);
    for (int k = 0; k < 150; ++k) {
        const double x = place(rng), y = place(rng);
        const PlanBox box = k % 3 == 0 ? PlanBox{x, y, x, y} : PlanBox{x, y, x + size(rng), y + size(rng)};
        std::vector<int32_t> seen;
        index.ForTrianglesNear(box, [&](size_t t) { seen.push_back(int32_t(t)); });
        // A box of one place lies in one cell: its triangles in their order.
        if (box.xMin == box.xMax && box.yMin == box.yMax) {
            ASSERT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "search " << k;
        }
        std::vector<int32_t> once = seen;
        std::sort(once.begin(), once.end());
        ASSERT_TRUE(std::adjacent_find(once.begin(), once.end()) == once.end()) << "search " << k;
        double highest = -1e300, lowest = 1e300;
        for (size_t t = 0; t < surface.triangles.size(); ++t) {
            if (!BoxOf(surface, t).Meets(box)) continue;
            ASSERT_TRUE(std::binary_search(once.begin(), once.end(), int32_t(t)))
                << "search " << k << ", triangle " << t;
            for (const int32_t v : surface.triangles[t]) {
                highest = std::max(highest, surface.points[size_t(v)].z);
                lowest = std::min(lowest, surface.points[size_t(v)].z);
            }
        }
        if (once.empty()) continue;
        // The first block taken holds the highest (lowest) corner of what meets the box, or one beyond it, and each
        // block's extreme holds every triangle taken with it.
        for (const bool high : {true, false}) {
            bool first = true;
            double extreme = 0, blockExtreme = 0;
            index.ForTrianglesNearByHeight(
                box, high,
                [&](double e) {
                    if (first) extreme = e;
                    first = false;
                    blockExtreme = e;
                    return false;
                },
                [&](size_t t) {
                    for (const int32_t v : surface.triangles[t]) {
                        const double z = surface.points[size_t(v)].z;
                        ASSERT_TRUE(high ? z <= blockExtreme : z >= blockExtreme) << "search " << k << ", " << t;
                    }
                });
            if (high)
                ASSERT_GE(extreme, highest) << "search " << k;
            else
                ASSERT_LE(extreme, lowest) << "search " << k;
        }
    }
}

}  // namespace surface_index_ranges_test
