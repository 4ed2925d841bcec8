// What a changed top takes from and adds to a terrain's surface, against the heights sampled on a fine grid.
#include "model3d/SurfaceDifference.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace surface_difference_test {
// A height field on [0, 10]^2: an n x n grid of squares, each cut along a diagonal drawn at random.
struct Field {
    int n = 0;
    std::vector<double> z;     // (n + 1)^2 heights
    std::vector<bool> rising;  // per square: cut from (0,0) to (1,1), else from (1,0) to (0,1)
    double h() const { return 10.0 / n; }
    double Z(int i, int j) const { return z[size_t(j * (n + 1) + i)]; }
    double At(double x, double y) const {
        const int i = std::min(n - 1, int(x / h())), j = std::min(n - 1, int(y / h()));
        const double u = x / h() - i, v = y / h() - j;
        const double z00 = Z(i, j), z10 = Z(i + 1, j), z01 = Z(i, j + 1), z11 = Z(i + 1, j + 1);
        if (rising[size_t(j * n + i)])
            return u >= v ? z00 + u * (z10 - z00) + v * (z11 - z10) : z00 + v * (z01 - z00) + u * (z11 - z01);
        return u + v <= 1 ? z00 + u * (z10 - z00) + v * (z01 - z00)
                          : z11 + (1 - u) * (z01 - z11) + (1 - v) * (z10 - z11);
    }
    ModelPoint P(int i, int j) const { return {i * h(), j * h(), Z(i, j)}; }
    std::vector<std::array<ModelPoint, 3>> Faces() const {
        std::vector<std::array<ModelPoint, 3>> f;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const ModelPoint a = P(i, j), b = P(i + 1, j), c = P(i + 1, j + 1), d = P(i, j + 1);
                if (rising[size_t(j * n + i)])
                    f.push_back({a, b, c}), f.push_back({a, c, d});
                else
                    f.push_back({a, b, d}), f.push_back({b, c, d});
            }
        return f;
    }
};

// A field's faces as a surface, each face with its own three points.
Surface SurfaceOf(const Field& field) {
    Surface surface;
    for (const auto& f : field.Faces()) {
        const int32_t k = int32_t(surface.points.size());
        surface.points.insert(surface.points.end(), f.begin(), f.end());
        surface.triangles.push_back({k, k + 1, k + 2});
    }
    return surface;
}

Field RandomField(std::mt19937& random, int n, double spread) {
    Field f;
    f.n = n;
    std::uniform_real_distribution<double> height(-spread, spread);
    for (int k = 0; k < (n + 1) * (n + 1); ++k) f.z.push_back(height(random));
    for (int k = 0; k < n * n; ++k) f.rising.push_back(random() % 2 == 0);
    return f;
}

TEST(SurfaceDifferenceTest, WhatATopTakesAndAddsIsTheIntegralOfTheHeightsItLeavesAboveAndBelow) {
    std::mt19937 random(20261211);
    for (int trial = 0; trial < 12; ++trial) {
        const Field old = RandomField(random, 3 + trial % 5, 2.0);
        const Field top = RandomField(random, 2 + trial % 7, 2.0);
        const Surface surface = SurfaceOf(old);
        const SurfaceIndex index(surface);
        const SurfaceChange change = SurfaceDifference(top.Faces(), surface, index);
        // The midpoint rule on a grid much finer than either field's triangles.
        constexpr int kSamples = 800;
        const double cell = 10.0 / kSamples;
        double removed = 0.0, added = 0.0;
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i) {
                const double x = (i + 0.5) * cell, y = (j + 0.5) * cell;
                const double d = old.At(x, y) - top.At(x, y);
                (d > 0 ? removed : added) += std::abs(d) * cell * cell;
            }
        EXPECT_NEAR(change.removed, removed, 2e-3 * (removed + added)) << "trial " << trial;
        EXPECT_NEAR(change.added, added, 2e-3 * (removed + added)) << "trial " << trial;
    }
}

// Whether a plan point lies in a convex polygon given either way round (its border counts).
bool InPolygon(const std::vector<ModelPoint>& poly, double x, double y) {
    bool left = true, right = true;
    for (size_t i = 0; i < poly.size(); ++i) {
        const ModelPoint &a = poly[i], &b = poly[(i + 1) % poly.size()];
        const double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        left = left && c >= -1e-12, right = right && c <= 1e-12;
    }
    return left || right;
}

// Where a top lies lower than the old surface it is cut, where higher fill, and neither within a millimetre: every
// point sampled on a fine grid lies in the polygons of its side alone, each polygon's corners lie on the top, and the
// polygons of a side cover what it integrates, so no face shows the wrong side of where it crosses the old surface.
TEST(SurfaceDifferenceTest, TheCutAndTheFillAreWhereTheTopLiesLowerAndHigherSplitWhereTheyCross) {
    std::mt19937 random(20261215);
    for (int trial = 0; trial < 10; ++trial) {
        const Field old = RandomField(random, 3 + trial % 4, 2.0);
        // Few large faces over many small triangles, and the reverse: a face crosses the old surface often.
        const Field top = RandomField(random, trial % 2 == 0 ? 2 : 9, 2.0);
        const Surface surface = SurfaceOf(old);
        const SurfaceIndex index(surface);
        ChangedAreas areas;
        const SurfaceChange change = SurfaceDifference(top.Faces(), surface, index, &areas);
        const SurfaceChange alone = SurfaceDifference(top.Faces(), surface, index);
        EXPECT_EQ(change.removed, alone.removed);
        EXPECT_EQ(change.added, alone.added);
        ASSERT_FALSE(areas.cut.empty());
        ASSERT_FALSE(areas.fill.empty());

        double cutArea = 0.0, fillArea = 0.0;
        for (const auto* side : {&areas.cut, &areas.fill})
            for (const std::vector<ModelPoint>& poly : *side) {
                ASSERT_GE(poly.size(), 3u);
                double twice = 0.0;
                for (size_t i = 0; i < poly.size(); ++i) {
                    const ModelPoint &a = poly[i], &b = poly[(i + 1) % poly.size()];
                    twice += a.x * b.y - b.x * a.y;
                    EXPECT_NEAR(a.z, top.At(std::clamp(a.x, 0.0, 10.0), std::clamp(a.y, 0.0, 10.0)), 1e-9);
                }
                (side == &areas.cut ? cutArea : fillArea) += std::abs(twice) / 2;
            }
        constexpr int kSamples = 300;
        int cutSeen = 0, fillSeen = 0;
        double cutSampled = 0.0, fillSampled = 0.0;
        const double cell = 10.0 / kSamples;
        for (int j = 0; j < kSamples; ++j)
            for (int i = 0; i < kSamples; ++i) {
                const double x = (i + 0.5) * cell, y = (j + 0.5) * cell;
                const double d = old.At(x, y) - top.At(x, y);
                const auto in = [&](const std::vector<std::vector<ModelPoint>>& side) {
                    return std::any_of(side.begin(), side.end(),
                                       [&](const std::vector<ModelPoint>& p) { return InPolygon(p, x, y); });
                };
                const bool inCut = in(areas.cut), inFill = in(areas.fill);
                (d > 0 ? cutSampled : fillSampled) += cell * cell;
                if (std::abs(d) < 1e-2) continue;  // beside where they cross
                EXPECT_EQ(inCut, d > 0) << "trial " << trial << " at " << x << ", " << y << ": " << d;
                EXPECT_EQ(inFill, d < 0) << "trial " << trial << " at " << x << ", " << y << ": " << d;
                cutSeen += inCut ? 1 : 0, fillSeen += inFill ? 1 : 0;
            }
        EXPECT_GT(cutSeen, 0);
        EXPECT_GT(fillSeen, 0);
        EXPECT_NEAR(cutArea, cutSampled, 0.02 * 100.0) << "trial " << trial;
        EXPECT_NEAR(fillArea, fillSampled, 0.02 * 100.0) << "trial " << trial;
    }
}

// The pieces are integrated beside the search for the next faces' triangles on as many cores as the process may use
// (two), the sums taken in one order: on one core the same bits come out.
TEST(SurfaceDifferenceTest, TheSumsKeepTheirBitsOnOneCoreAndOnMany) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int one = 0;
    while (!CPU_ISSET(one, &all)) ++one;
    std::mt19937 random(20261213);
    for (int trial = 0; trial < 4; ++trial) {
        const Field old = RandomField(random, 50 + 7 * trial, 3.0);
        const Field top = RandomField(random, 40 + 5 * trial, 3.0);
        const Surface surface = SurfaceOf(old);
        const SurfaceIndex index(surface);
        const std::vector<std::array<ModelPoint, 3>> faces = top.Faces();
        const SurfaceChange many = SurfaceDifference(faces, surface, index);
        cpu_set_t single;
        CPU_ZERO(&single);
        CPU_SET(one, &single);
        ASSERT_EQ(sched_setaffinity(0, sizeof single, &single), 0);
        const SurfaceChange alone = SurfaceDifference(faces, surface, index);
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
        EXPECT_EQ(std::memcmp(&many.removed, &alone.removed, sizeof many.removed), 0) << "trial " << trial;
        EXPECT_EQ(std::memcmp(&many.added, &alone.added, sizeof many.added), 0) << "trial " << trial;
    }
}
}  // namespace surface_difference_test
