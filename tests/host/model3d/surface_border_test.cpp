// A surface's border is the sides a plain count of undirected sides finds run once, each as its triangle runs it,
// over many surfaces made at random: whole, with holes (some touching at a corner), triangles turned over or given
// twice, a triangle with a side from a point to itself, points no triangle uses, a point with many sides (a fan), a
// triangle to a point the surface lacks, and the points numbered in any order.
#include "model3d/SurfaceBorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace surface_border_test {

using Sides = std::vector<std::pair<int32_t, int32_t>>;

// The sides whose two points no other side joins, as their triangles run them, sorted.
Sides PlainBorder(const Surface& s) {
    std::map<std::pair<int32_t, int32_t>, int> uses;
    for (const auto& t : s.triangles)
        for (size_t k = 0; k < 3; ++k) ++uses[std::minmax(t[k], t[(k + 1) % 3])];
    Sides out;
    for (const auto& t : s.triangles)
        for (size_t k = 0; k < 3; ++k)
            if (uses[std::minmax(t[k], t[(k + 1) % 3])] == 1) out.push_back({t[k], t[(k + 1) % 3]});
    std::sort(out.begin(), out.end());
    return out;
}

// A lattice of quads, each cut along a diagonal picked at random, some left out (holes, some meeting at a corner);
// then at times triangles turned over or given twice, a side from a point to itself, a fan of many sides round a
// point, points no triangle uses; the points numbered in a random order.
Surface RandomSurface(std::mt19937* rng) {
    std::uniform_int_distribution<int> side(1, 14), percent(0, 99);
    const int m = side(*rng), n = side(*rng);
    const int holes = percent(*rng) < 30 ? 0 : percent(*rng) % 40;
    Surface s;
    const auto at = [m](int i, int j) { return int32_t(j * (m + 1) + i); };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= m; ++i) s.points.push_back({double(i), double(j), 0.0});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i) {
            if (percent(*rng) < holes) continue;
            const int32_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            if (percent(*rng) < 50) {
                s.triangles.push_back({a, b, c});
                s.triangles.push_back({a, c, d});
            } else {
                s.triangles.push_back({a, b, d});
                s.triangles.push_back({b, c, d});
            }
        }
    // Two holes that touch at a corner only.
    if (m >= 3 && n >= 3 && percent(*rng) < 30) {
        const int i = 1 + percent(*rng) % (m - 2), j = 1 + percent(*rng) % (n - 2);
        const auto inQuad = [&](const std::array<int32_t, 3>& t, int qi, int qj) {
            return std::all_of(t.begin(), t.end(), [&](int32_t v) {
                const int vi = v % (m + 1), vj = v / (m + 1);
                return vi >= qi && vi <= qi + 1 && vj >= qj && vj <= qj + 1;
            });
        };
        s.triangles.erase(std::remove_if(s.triangles.begin(), s.triangles.end(),
                                         [&](const auto& t) { return inQuad(t, i - 1, j - 1) || inQuad(t, i, j); }),
                          s.triangles.end());
    }
    if (!s.triangles.empty()) {
        std::uniform_int_distribution<size_t> any(0, s.triangles.size() - 1);
        if (percent(*rng) < 40)
            for (int k = percent(*rng) % 4; k >= 0; --k) {
                auto& t = s.triangles[any(*rng)];
                std::swap(t[1], t[2]);
            }
        if (percent(*rng) < 25) {
            std::array<int32_t, 3> t = s.triangles[any(*rng)];
            if (percent(*rng) < 50) std::swap(t[0], t[1]);
            s.triangles.push_back(t);
        }
        if (percent(*rng) < 10) {
            const std::array<int32_t, 3> t = s.triangles[any(*rng)];
            s.triangles.push_back({t[0], t[0], t[1]});
        }
    }
    // A fan: a point with up to a hundred triangles round it, closed or open.
    if (percent(*rng) < 40) {
        const int32_t centre = int32_t(s.points.size());
        const int spokes = 3 + percent(*rng);
        s.points.push_back({-10.0, -10.0, 0.0});
        for (int k = 0; k < spokes; ++k) s.points.push_back({-10.0 + k, -9.0, 0.0});
        const int closed = percent(*rng) < 50 ? 1 : 0;
        for (int k = 0; k + 1 - closed < spokes; ++k)
            s.triangles.push_back({centre, centre + 1 + k, centre + 1 + (k + 1) % spokes});
    }
    for (int k = percent(*rng) % 4; k > 0; --k) s.points.push_back({-20.0, double(k), 0.0});
    // Numbered anew: a fan's point may come first, and sides run up and down in any mix.
    std::vector<int32_t> order(s.points.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), *rng);
    Surface out;
    out.points.resize(s.points.size());
    for (size_t v = 0; v < order.size(); ++v) out.points[size_t(order[v])] = s.points[v];
    for (const auto& t : s.triangles)
        out.triangles.push_back({order[size_t(t[0])], order[size_t(t[1])], order[size_t(t[2])]});
    // At times a triangle to a point the surface does not have.
    if (!out.triangles.empty() && percent(*rng) < 3) {
        const std::array<int32_t, 3> t = out.triangles[0];
        out.triangles.push_back({t[0], t[1], int32_t(out.points.size())});
    }
    std::shuffle(out.triangles.begin(), out.triangles.end(), *rng);
    return out;
}

TEST(SurfaceBorderTest, IsTheSidesAPlainCountFindsRunOnce) {
    std::mt19937 rng(17);
    for (int round = 0; round < 2000; ++round) {
        const Surface s = RandomSurface(&rng);
        Sides border = {{-1, -1}};  // what was there goes
        SurfaceBorder(s, &border);
        std::sort(border.begin(), border.end());
        ASSERT_EQ(border, PlainBorder(s))
            << "round " << round << ", " << s.points.size() << " points, " << s.triangles.size() << " triangles";
    }
}

}  // namespace surface_border_test
