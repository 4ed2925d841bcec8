// The banded point-in-polygon test against the plain one, edge by edge, over many seeded outlines and points:
// inside, outside, on and near edges and vertices, level with vertices and horizontal edges, far from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "GeometryTestUtil.hpp"
#include "geometry/PolygonBands.hpp"
#include "geometry/PolygonTests.hpp"

namespace polygon_bands_test {

using namespace GeometryTest;

// A ring of n points: a star around (ox, oy), or (every other ring) points of a coarse lattice, which gives
// horizontal and vertical edges, repeated vertices and edges along one another.
QV_Poly RandomRing(std::mt19937& rng, double ox, double oy) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int n = 3 + int(rng() % 40);
    const bool lattice = rng() % 2 == 0;
    QV_List<API_Coord> points;
    for (int i = 0; i < n; ++i) {
        if (lattice) {
            points.Insert(P(ox + double(rng() % 6), oy + double(rng() % 6)));
        } else {
            const double angle = 2.0 * M_PI * (i + 0.8 * unit(rng)) / n, r = 1.0 + 9.0 * unit(rng);
            points.Insert(P(ox + r * std::cos(angle), oy + r * std::sin(angle)));
        }
    }
    QV_Poly poly;
    poly.SetFromCoords(points, true);
    return poly;
}

TEST(PolygonBands, AnswersAsThePlainTestEdgeForEdge) {
    std::mt19937 rng(20261213);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    size_t on = 0, in = 0, out = 0;
    for (int round = 0; round < 400; ++round) {
        const double ox = round % 3 == 0 ? 6.5e6 : 0.0, oy = round % 3 == 0 ? -3.2e5 : 0.0;
        const QV_Poly poly = RandomRing(rng, ox, oy);
        const double tolerance = round % 4 == 0 ? 1e-7 : round % 4 == 1 ? 0.05 : round % 4 == 2 ? 0.0 : -0.01;
        const PolygonBands bands(poly, tolerance);
        const int32_t n = poly.VertexCount();
        std::vector<API_Coord> points;
        for (int k = 0; k < 300; ++k) points.push_back(P(ox - 12.0 + 24.0 * unit(rng), oy - 12.0 + 24.0 * unit(rng)));
        const double t = std::fabs(tolerance);
        for (int32_t i = 0; i < n; ++i) {
            const API_Coord& a = poly.vertices[i];
            const API_Coord& b = poly.vertices[(i + 1) % n];
            for (const double f : {0.0, 0.5, 1.0, unit(rng)})
                for (const double dx : {0.0, -0.5 * t, 0.99 * t, -1.01 * t, 2.0 * t})
                    for (const double dy : {0.0, 0.5 * t, -0.99 * t, 1.01 * t, -2.0 * t})
                        points.push_back(P(a.x + f * (b.x - a.x) + dx, a.y + f * (b.y - a.y) + dy));
            points.push_back(P(ox - 20.0, a.y));  // level with a vertex, left of everything
        }
        for (const API_Coord& p : points) {
            int32_t plainEdge = -1, bandEdge = -1;
            const int32_t plain = PointInPolygon(poly, p.x, p.y, plainEdge, tolerance);
            ASSERT_EQ(bands.Where(p.x, p.y, bandEdge), plain) << round << " at " << p.x << ", " << p.y;
            ASSERT_EQ(bandEdge, plainEdge) << round << " at " << p.x << ", " << p.y;
            (plain == 0 ? on : plain > 0 ? in : out)++;
        }
    }
    // Every answer comes often.
    EXPECT_GT(on, 10000u);
    EXPECT_GT(in, 10000u);
    EXPECT_GT(out, 10000u);
}

TEST(PolygonBands, NoVerticesAndOddHeights) {
    int32_t edge = 7;
    EXPECT_EQ(PolygonBands(QV_Poly(), 1e-7).Where(0, 0, edge), -1);
    EXPECT_EQ(edge, 0);
    const double inf = INFINITY;
    for (const QV_Poly& poly :
         {Straight({P(0, 0), P(10, 0), P(10, inf), P(0, 10)}), Straight({P(0, 0), P(10, 0), P(10, NAN), P(0, 10)})}) {
        const PolygonBands bands(poly, 1e-7);
        for (double x = -1; x <= 11; x += 0.5)
            for (double y = -1; y <= 11; y += 0.5) {
                int32_t plainEdge = -1, bandEdge = -1;
                ASSERT_EQ(bands.Where(x, y, bandEdge), PointInPolygon(poly, x, y, plainEdge, 1e-7)) << x << " " << y;
                ASSERT_EQ(bandEdge, plainEdge);
            }
        int32_t plainEdge = -1, bandEdge = -1;
        EXPECT_EQ(bands.Where(5, NAN, bandEdge), PointInPolygon(poly, 5, NAN, plainEdge, 1e-7));
    }
}
}  // namespace polygon_bands_test
