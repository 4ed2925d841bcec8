// A mesh's surface numbers its points as the caller gave them: the outline's first, then the level points, then
// the level lines', each only when a triangle uses it, and the triangles name them so: together they cover the
// outline exactly, whether every point is used or some are left out (outside, or on an outline point).
#include "model3d/PlanTriangulation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace mesh_surface_numbering_test {

// Checks that the surface's triangles cover the square [0, side]^2 once: each counter-clockwise, every point used,
// their areas adding up to the square's.
void ExpectCoversTheSquare(const Surface& surface, double side, int round) {
    std::vector<int> uses(surface.points.size(), 0);
    double area = 0.0;
    for (const auto& t : surface.triangles) {
        for (const int32_t v : t) {
            ASSERT_TRUE(v >= 0 && size_t(v) < surface.points.size()) << round;
            ++uses[size_t(v)];
        }
        const ModelPoint &a = surface.points[size_t(t[0])], &b = surface.points[size_t(t[1])],
                         &c = surface.points[size_t(t[2])];
        const double twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(twice, 0.0) << round;
        area += twice / 2.0;
    }
    for (const int u : uses) ASSERT_GT(u, 0) << round << ": a point no triangle uses";
    EXPECT_NEAR(area, side * side, 1e-6) << round;
}

TEST(MeshSurfaceNumbering, PointsKeepTheCallersOrderAndTrianglesTheirCorners) {
    std::mt19937 rng(20261213);
    for (int round = 0; round < 60; ++round) {
        const double side = 100.0;
        const int perSide = 1 + int(rng() % 6);
        std::uniform_real_distribution<double> height(-5.0, 5.0), inside(1.0, side - 1.0), around(-20.0, side + 20.0);
        // A square ring, counter-clockwise, with points along its sides.
        PlanRing ring;
        const double corners[4][2] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < perSide; ++k) {
                const double f = double(k) / perSide;
                const double x = corners[c][0] + f * (corners[(c + 1) % 4][0] - corners[c][0]);
                const double y = corners[c][1] + f * (corners[(c + 1) % 4][1] - corners[c][1]);
                ring.points.push_back({x, y, height(rng)});
            }
        // Level points: all inside in even rounds (every one a corner), else some outside and some on the ring's
        // points (the ring's point wins).
        std::vector<ModelPoint> level;
        const int count = 5 + int(rng() % 200);
        for (int i = 0; i < count; ++i) {
            const bool odd = round % 2 == 1;
            if (odd && i % 7 == 3) {
                const ModelPoint& on = ring.points[rng() % ring.points.size()];
                level.push_back({on.x, on.y, height(rng)});
            } else {
                level.push_back({odd ? around(rng) : inside(rng), odd ? around(rng) : inside(rng), height(rng)});
            }
        }
        std::vector<std::vector<ModelPoint>> lines;
        if (round % 3 == 0) lines.push_back({{10.5, 20.25, 1.0}, {50.5, 60.75, 2.0}, {80.25, 30.5, 3.0}});

        Surface surface;
        std::string why;
        ASSERT_TRUE(TriangulateMeshSurface({ring}, level, lines, &surface, &why)) << round << ": " << why;

        // The caller's order: each surface point is the next of the ring, level or line points it matches.
        std::vector<ModelPoint> given = ring.points;
        given.insert(given.end(), level.begin(), level.end());
        for (const auto& line : lines) given.insert(given.end(), line.begin(), line.end());
        size_t at = 0;
        for (const ModelPoint& p : surface.points) {
            while (at < given.size() && !(given[at].x == p.x && given[at].y == p.y && given[at].z == p.z)) ++at;
            ASSERT_LT(at, given.size()) << round << ": a point out of the caller's order";
            ++at;
        }
        // Every point used, every level point strictly inside present, and the triangles cover the square.
        ExpectCoversTheSquare(surface, side, round);
        std::map<std::pair<double, double>, double> kept;
        for (const ModelPoint& p : surface.points) kept[{p.x, p.y}] = p.z;
        for (const ModelPoint& p : level)
            if (p.x > 0 && p.x < side && p.y > 0 && p.y < side) {
                const auto found = kept.find({p.x, p.y});
                ASSERT_NE(found, kept.end()) << round << ": a level point inside is missing";
                EXPECT_EQ(found->second, p.z) << round;
            }
        for (const ModelPoint& p : ring.points) EXPECT_EQ((kept[{p.x, p.y}]), p.z) << round << ": the ring's height";
    }
}

// Level lines that cross one another add their crossings as points: a surface can then have more than two triangles
// for each point given. Whatever the crossings, the triangles cover the outline exactly and each once: all
// counter-clockwise, their area the square's, and as many as a triangulated polygon has (twice its points, less those
// on its border, less two).
TEST(MeshSurfaceNumbering, CrossingLevelLinesKeepTheSurfaceWhole) {
    std::mt19937 rng(20261214);
    const double side = 100.0;
    std::uniform_real_distribution<double> height(-5.0, 5.0), inside(1.0, side - 1.0), unit(0.0, 1.0);
    int manyCrossings = 0;
    for (int round = 0; round < 80; ++round) {
        PlanRing ring;
        ring.points = {{0, 0, height(rng)}, {side, 0, height(rng)}, {side, side, height(rng)}, {0, side, height(rng)}};
        std::vector<ModelPoint> level;
        const int count = int(rng() % (round % 2 == 0 ? 4 : 300));
        for (int i = 0; i < count; ++i) level.push_back({inside(rng), inside(rng), height(rng)});
        // Lines across the square, and short ones up it that each cross one of them: every crossing lies between two
        // points of a line that crosses nothing else, where its height is found.
        std::vector<double> across(1 + rng() % 5);
        for (double& y : across) y = inside(rng);
        std::sort(across.begin(), across.end());
        std::vector<std::vector<ModelPoint>> lines;
        for (const double y : across) lines.push_back({{2.0, y, height(rng)}, {98.0, y, height(rng)}});
        for (int k = 0, n = int(rng() % 8); k < n; ++k) {
            const size_t h = rng() % across.size();
            const double below = h == 0 ? 1.0 : (across[h - 1] + across[h]) / 2;
            const double above = h + 1 == across.size() ? side - 1.0 : (across[h] + across[h + 1]) / 2;
            const double x = 3.0 + 94.0 * unit(rng);
            lines.push_back({{x, below, height(rng)}, {x, above, height(rng)}});
        }

        Surface surface;
        std::string why;
        ASSERT_TRUE(TriangulateMeshSurface({ring}, level, lines, &surface, &why)) << round << ": " << why;

        size_t given = ring.points.size() + level.size();
        for (const auto& line : lines) given += line.size();
        manyCrossings += surface.triangles.size() > 2 * given ? 1 : 0;
        ExpectCoversTheSquare(surface, side, round);
        size_t onBorder = 0;
        for (const ModelPoint& p : surface.points)
            onBorder += p.x == 0.0 || p.x == side || p.y == 0.0 || p.y == side ? 1 : 0;
        EXPECT_EQ(surface.triangles.size(), 2 * surface.points.size() - onBorder - 2) << round;
    }
    // Both kinds were met: surfaces with more triangles than twice the points given, and the others.
    EXPECT_GT(manyCrossings, 0);
    EXPECT_LT(manyCrossings, 80);
}

}  // namespace mesh_surface_numbering_test
