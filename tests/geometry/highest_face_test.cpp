// The highest face over a plan point: the top of a body's faces, as a terrain's final ground is read from its model.
#include <gtest/gtest.h>

#include "MemoryDriver.hpp"
#include "geometry/HighestFace.hpp"

#include <cmath>
#include <random>
#include <vector>

namespace highest_face_test {

void AddFace(QV_List<QV_Poly3D>& faces, std::initializer_list<API_Coord3D> ring, bool close = false) {
    QV_Poly3D face;
    for (const API_Coord3D& c : ring) face.points.Insert(c);
    if (close) face.points.Insert(*ring.begin());
    faces.Insert(face);
}

// A random surface of triangles over a grid at a projected position, under it a floor and around it a skirt: at any
// plan point over the grid the height is the surface's, the floor and the upright skirt never give theirs.
TEST(HighestFace, OverASurfaceWithFloorAndSkirtTheSurfaceIsTheTop) {
    std::mt19937 random(20260412u);
    std::uniform_real_distribution<double> height(80.0, 120.0), unit(0.0, 1.0);
    const double x0 = 512345.25, y0 = 6601234.5, side = 7.0;
    const int n = 12;
    std::vector<std::vector<double>> z(n + 1, std::vector<double>(n + 1));
    for (auto& row : z)
        for (double& v : row) v = height(random);
    const auto at = [&](int i, int j) { return API_Coord3D{x0 + i * side, y0 + j * side, z[size_t(i)][size_t(j)]}; };
    QV_List<QV_Poly3D> faces;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            AddFace(faces, {at(i, j), at(i + 1, j), at(i + 1, j + 1)}, (i + j) % 2 == 0);
            AddFace(faces, {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    const double floor = 10.0;
    AddFace(faces,
            {{x0, y0, floor},
             {x0, y0 + n * side, floor},
             {x0 + n * side, y0 + n * side, floor},
             {x0 + n * side, y0, floor}});
    for (int i = 0; i < n; ++i) {
        const API_Coord3D a = at(i, 0), b = at(i + 1, 0);
        AddFace(faces, {a, b, {b.x, b.y, floor}, {a.x, a.y, floor}});
    }
    const HighestFace top(faces);
    // The surface's own interpolation, cell by cell.
    const auto surface = [&](double u, double v) {
        const int i = std::min(n - 1, int(u)), j = std::min(n - 1, int(v));
        const double s = u - i, t = v - j;
        const double a = z[size_t(i)][size_t(j)], c = z[size_t(i + 1)][size_t(j + 1)];
        return s >= t ? a + s * (z[size_t(i + 1)][size_t(j)] - a) + t * (c - z[size_t(i + 1)][size_t(j)])
                      : a + t * (z[size_t(i)][size_t(j + 1)] - a) + s * (c - z[size_t(i)][size_t(j + 1)]);
    };
    for (int k = 0; k < 2000; ++k) {
        // Every tenth point a corner of the grid, where several faces and the skirt meet.
        const bool corner = k % 10 == 0;
        const double u = corner ? double(random() % (n + 1)) : unit(random) * n;
        const double v = corner ? double(random() % (n + 1)) : unit(random) * n;
        double h = 0;
        ASSERT_TRUE(top.HeightAt(x0 + u * side, y0 + v * side, &h)) << u << " " << v;
        EXPECT_NEAR(h, surface(u, v), 1e-6) << u << " " << v;
    }
    double h = 0;
    EXPECT_FALSE(top.HeightAt(x0 - 1.0, y0 + 3.0, &h));
    EXPECT_FALSE(top.HeightAt(x0 + 3.0, y0 + n * side + 1e-3, &h));
}

// An upright step and a thin layer over a lower face: the foot of the step and the point under the layer take the
// height above them; beside the step, within the tolerance of its edge, the edge's height.
TEST(HighestFace, AStepsFootAndAPointUnderALayerTakeTheHeightAboveThem) {
    const double x0 = 900000.0, y0 = 7900000.0;
    QV_List<QV_Poly3D> faces;
    // Low deck x 0..10 at 100, high ground x 10..20 at 105, the upright face between them at x 10.
    AddFace(faces, {{x0, y0, 100}, {x0 + 10, y0, 100}, {x0 + 10, y0 + 10, 100}, {x0, y0 + 10, 100}});
    AddFace(faces, {{x0 + 10, y0, 105}, {x0 + 20, y0, 105}, {x0 + 20, y0 + 10, 105}, {x0 + 10, y0 + 10, 105}});
    AddFace(faces, {{x0 + 10, y0, 100}, {x0 + 10, y0 + 10, 100}, {x0 + 10, y0 + 10, 105}, {x0 + 10, y0, 105}});
    // A layer 1.3 mm thick over part of the deck, rising steeply from it.
    AddFace(faces, {{x0 + 2, y0 + 2, 100.0013}, {x0 + 4, y0 + 2, 100.0013}, {x0 + 4, y0 + 4, 100.0013}});
    const HighestFace top(faces);
    double h = 0;
    ASSERT_TRUE(top.HeightAt(x0 + 10, y0 + 5, &h));
    EXPECT_DOUBLE_EQ(h, 105.0);
    ASSERT_TRUE(top.HeightAt(x0 + 10 - 5e-8, y0 + 5, &h));
    EXPECT_DOUBLE_EQ(h, 105.0);
    ASSERT_TRUE(top.HeightAt(x0 + 10 - 1e-4, y0 + 5, &h));
    EXPECT_DOUBLE_EQ(h, 100.0);
    ASSERT_TRUE(top.HeightAt(x0 + 3.5, y0 + 2.5, &h));
    EXPECT_NEAR(h, 100.0013, 1e-9);
    ASSERT_TRUE(top.HeightAt(x0 + 2.5, y0 + 3.5, &h));
    EXPECT_DOUBLE_EQ(h, 100.0);
}

TEST(HighestFace, UprightOrTooFewPointsGiveNoHeight) {
    QV_List<QV_Poly3D> faces;
    AddFace(faces, {{500000, 6600000, 0}, {500010, 6600000, 0}, {500010, 6600000, 5}});
    AddFace(faces, {{500000, 6600000, 1}, {500010, 6600010, 1}}, true);
    const HighestFace top(faces);
    double h = 0;
    EXPECT_FALSE(top.HeightAt(500005, 6600000, &h));
    EXPECT_FALSE(top.HeightAt(500005, 6600005, &h));
}

}  // namespace highest_face_test
