// The booleans give the same mesh for the same solids whatever ran before: another heap, other exact values asked
// for on the way, the operands elsewhere in memory. The plan picture and every later operation follow the mesh, so
// a run taken back must leave the next action the faces it had without it.
#include "model3d/BoxBody.hpp"
#include "model3d/ExactSolid.hpp"
#include "model3d/SolidBooleans.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <type_traits>
#include <utility>
#include <vector>

namespace solid_booleans_test {

// A terrain's solid: a grid of n x n cells of `cell` metres, its top at the heights `z` gives, down to `floor`.
ModelBody GridSolid(int n, double cell, double floor, const std::vector<double>& z) {
    BodyBuilder b;
    const auto at = [n](int i, int j) { return size_t(j * (n + 1) + i); };
    std::vector<int32_t> top, bottom;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            top.push_back(b.AddVertex({i * cell, j * cell, z[at(i, j)]}));
            bottom.push_back(b.AddVertex({i * cell, j * cell, floor}));
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int32_t a = top[at(i, j)], c = top[at(i + 1, j)], d = top[at(i + 1, j + 1)], e = top[at(i, j + 1)];
            b.AddTriangle(a, c, d);
            b.AddTriangle(a, d, e);
            const int32_t p = bottom[at(i, j)], q = bottom[at(i + 1, j)], r = bottom[at(i + 1, j + 1)],
                          s = bottom[at(i, j + 1)];
            b.AddTriangle(p, r, q);
            b.AddTriangle(p, s, r);
        }
    // The sides, each cell's edge a quad down to the floor, counter-clockwise from outside.
    for (int k = 0; k < n; ++k) {
        const auto side = [&](size_t u, size_t v) {
            b.AddTriangle(top[u], bottom[u], bottom[v]);
            b.AddTriangle(top[u], bottom[v], top[v]);
        };
        side(at(k + 1, 0), at(k, 0));
        side(at(n, k + 1), at(n, k));
        side(at(k, n), at(k + 1, n));
        side(at(0, k), at(0, k + 1));
    }
    return b.Finish();
}

using box_body::Box;

// The mesh as a comparable value: its points exactly and its faces by point number.
using ExactValue = std::decay_t<decltype(CGAL::exact(std::declval<const ExactPoint&>()))>;
struct MeshValue {
    std::vector<ExactValue> points;
    std::vector<std::vector<size_t>> faces;
    bool operator==(const MeshValue& o) const { return points == o.points && faces == o.faces; }
};
MeshValue ValueOf(const ExactSolid& m) {
    MeshValue out;
    std::vector<size_t> number(m.number_of_vertices() + m.number_of_removed_vertices());
    for (const auto v : m.vertices()) {
        number[size_t(v)] = out.points.size();
        out.points.push_back(CGAL::exact(m.point(v)));
    }
    for (const auto f : m.faces()) {
        out.faces.emplace_back();
        for (const auto v : m.vertices_around_face(m.halfedge(f))) out.faces.back().push_back(number[size_t(v)]);
    }
    return out;
}

// A road cut through the terrain and a plateau filled on it, as the earthworks link them: each operation on the
// last one's result, its made points among the next one's input. `history` puts something else before each
// operation: 0 nothing, 1 a heap full of holes, 2 the exact values of the last result asked for, 3 the operands
// allocated the other way round.
MeshValue Chain(const ModelBody& terrain, const ModelBody& road, const ModelBody& plateau, int history) {
    std::vector<void*> holes;
    std::mt19937 rng{unsigned(history)};
    const auto disturb = [&](const ExactSolid& last) {
        if (history == 1) {
            for (int i = 0; i < 300; ++i) holes.push_back(std::malloc(size_t(64 + rng() % 200000)));
            for (size_t i = 0; i < holes.size(); i += 2) {
                std::free(holes[i]);
                holes[i] = nullptr;
            }
        }
        if (history == 2)
            for (const auto v : last.vertices())
                if (rng() % 3 == 0) CGAL::exact(last.point(v));
    };
    std::unique_ptr<ExactSolid> t, r, p;
    if (history == 3) {
        p = std::make_unique<ExactSolid>();
        r = std::make_unique<ExactSolid>();
        t = std::make_unique<ExactSolid>();
    } else {
        t = std::make_unique<ExactSolid>();
        r = std::make_unique<ExactSolid>();
        p = std::make_unique<ExactSolid>();
    }
    EXPECT_TRUE(SolidFromBody(terrain, t.get()));
    EXPECT_TRUE(SolidFromBody(road, r.get()));
    EXPECT_TRUE(SolidFromBody(plateau, p.get()));
    ExactSolid cut;
    disturb(*t);
    EXPECT_TRUE(Combine(*t, *r, SolidOperation::Difference, cut));
    disturb(cut);
    ExactSolid filled;
    EXPECT_TRUE(Combine(cut, *p, SolidOperation::Union, filled));
    disturb(filled);
    ExactSolid trimmed;
    EXPECT_TRUE(Combine(filled, *r, SolidOperation::Difference, trimmed));
    for (void* h : holes) std::free(h);
    return ValueOf(trimmed);
}

TEST(SolidBooleansTest, TheSameSolidsGiveTheSameMeshWhateverRanBefore) {
    std::mt19937 rng(1212);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int run = 0; run < 6; ++run) {
        const int n = 8;
        const double cell = 2.0;
        std::vector<double> z;
        for (int k = 0; k < (n + 1) * (n + 1); ++k) z.push_back(10.0 + 0.5 * std::round(4.0 * unit(rng)));
        const ModelBody terrain = GridSolid(n, cell, 0.0, z);
        // Edges on the grid's lines and through its points, and a level on the grid's heights: the ties CGAL
        // breaks by order.
        const double x0 = cell * double(1 + run % 3), y0 = cell * double(run % 2);
        const ModelBody road = Box(x0, x0 + 3 * cell, y0 - 1.0, y0 + 5 * cell, 10.5, 12.0);
        const ModelBody plateau = Box(cell * 2, cell * 6, cell * 3, cell * 7, 9.0, 11.0);
        const MeshValue plain = Chain(terrain, road, plateau, 0);
        ASSERT_FALSE(plain.faces.empty());
        for (int history = 1; history <= 3; ++history)
            EXPECT_TRUE(Chain(terrain, road, plateau, history) == plain) << "run " << run << ", history " << history;
    }
}

}  // namespace solid_booleans_test
