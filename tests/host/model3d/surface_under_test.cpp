// The triangles under a face, as the surface's difference sums them: those a walk over the face's plan box meets,
// in its order, less only those that lie clear of the face.
#include "RoughSurface.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace surface_under_test {
using rough_surface::Meet;
using XY = std::pair<double, double>;

TEST(SurfaceUnder, EveryFaceFindsWhatMeetsItInTheBoxWalksOrder) {
    std::mt19937 rng(20261213);
    const Surface surface = rough_surface::RoughSurface(80, &rng);
    const SurfaceIndex index(surface);
    std::uniform_real_distribution<double> place(-10.0, 110.0), unit(0.0, 1.0);
    size_t found = 0, walked = 0;
    for (int k = 0; k < 600; ++k) {
        // Small, large, long and thin faces, some reaching off the surface, either way round.
        const XY a = {place(rng), place(rng)};
        const double length = std::pow(10.0, -1.0 + 3.0 * unit(rng)), angle = 2.0 * M_PI * unit(rng);
        const XY b = {a.first + length * std::cos(angle), a.second + length * std::sin(angle)};
        const double width = length * std::pow(10.0, -3.0 * unit(rng)) * (k % 2 == 0 ? 1.0 : -1.0);
        const XY c = {(a.first + b.first) / 2 - width * std::sin(angle),
                      (a.second + b.second) / 2 + width * std::cos(angle)};
        const std::array<XY, 3> face = {a, b, c};
        std::vector<int32_t> walk;
        const PlanBox box = {std::min({a.first, b.first, c.first}), std::min({a.second, b.second, c.second}),
                             std::max({a.first, b.first, c.first}), std::max({a.second, b.second, c.second})};
        index.ForTrianglesNear(box, [&](size_t t) { walk.push_back(int32_t(t)); });
        const std::vector<int32_t> under = index.TrianglesUnder(face);
        // In the walk's order: each found triangle comes later in the walk than the one before it.
        size_t at = 0;
        for (const int32_t t : under) {
            while (at < walk.size() && walk[at] != t) ++at;
            ASSERT_LT(at, walk.size()) << "face " << k << ": triangle " << t << " out of the walk's order";
            ++at;
        }
        // Nothing that meets the face is left out.
        for (const int32_t t : walk) {
            std::vector<XY> corners;
            for (const int32_t v : surface.triangles[size_t(t)])
                corners.emplace_back(surface.points[size_t(v)].x, surface.points[size_t(v)].y);
            if (!Meet(corners, {a, b, c})) continue;
            ASSERT_NE(std::find(under.begin(), under.end(), t), under.end()) << "face " << k << ": " << t;
        }
        // With a filter: the same triangles less those it leaves out, in the same order.
        const auto keep = [k](size_t t) { return (t * 2654435761u + size_t(k)) % 3 != 0; };
        std::vector<int32_t> kept;
        for (const int32_t t : under)
            if (keep(size_t(t))) kept.push_back(t);
        ASSERT_EQ(index.TrianglesUnder(face, keep), kept) << "face " << k;
        found += under.size();
        walked += walk.size();
    }
    // The faces' boxes hold many more triangles than lie under the faces.
    EXPECT_GT(found, 1000u);
    EXPECT_LT(2 * found, walked);
}
}  // namespace surface_under_test
