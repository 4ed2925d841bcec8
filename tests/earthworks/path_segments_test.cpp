// Path polylines into straight and arc segments: arcs through three points on random circles, chained paths, and
// the paths that once read past their end or divided by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "earthworks/PathSegments.hpp"

namespace path_segments_test {

QV_List<QV_Coord3DLong> Path(std::initializer_list<QV_Coord3DLong> points) {
    QV_List<QV_Coord3DLong> list;
    for (const QV_Coord3DLong& p : points) list.Insert(p);
    return list;
}

TEST(PathSegments, ThreePointsOnACircleGiveItsCentreAndRadius) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> centre(-1e4, 1e4), radius(0.5, 500.0), angle(0.0, 2 * M_PI);
    for (int run = 0; run < 300; ++run) {
        const double cx = centre(rng), cy = centre(rng), r = radius(rng);
        const double a0 = angle(rng), a1 = a0 + 0.2 + angle(rng) / 3, a2 = a1 + 0.2 + angle(rng) / 3;
        auto at = [&](double a, int32_t code) {
            return QV_Coord3DLong{cx + r * std::cos(a), cy + r * std::sin(a), 5.0, code};
        };
        QV_List<PrimPoly> segs;
        PolylineToSegments(Path({at(a0, 0), at(a1, 2), at(a2, 0)}), segs);
        ASSERT_EQ(segs.GetCount(), 1) << run;
        EXPECT_EQ(segs[0].isLine, 0);
        EXPECT_NEAR(segs[0].centre.x, cx, 1e-6 * (1e4 + r)) << run;
        EXPECT_NEAR(segs[0].centre.y, cy, 1e-6 * (1e4 + r)) << run;
        EXPECT_NEAR(segs[0].radius, r, 1e-6 * (1e4 + r)) << run;
        EXPECT_DOUBLE_EQ(segs[0].mid.x, at(a1, 2).x);

        PolylineToSegments(Path({at(a0, 0), at(a1, 0), at(a2, 0)}), segs);
        ASSERT_EQ(segs.GetCount(), 2);
        EXPECT_TRUE(segs[0].isLine && segs[1].isLine);
        EXPECT_DOUBLE_EQ(segs[0].end.x, segs[1].begin.x);
    }
}

TEST(PathSegments, ChainedPathsJoinUpFromFirstToLastVertex) {
    const auto path =
        Path({{0, 0, 0, 0}, {10, 0, 0, 0}, {15, 5, 0, 2}, {20, 0, 0, 0}, {30, 0, 0, 0}, {35, -5, 0, 2}, {40, 0, 0, 0}});
    QV_List<PrimPoly> segs;
    PolylineToSegments(path, segs);
    ASSERT_EQ(segs.GetCount(), 4);
    EXPECT_EQ(segs[1].isLine, 0);
    EXPECT_EQ(segs[3].isLine, 0);
    EXPECT_NEAR(segs[1].centre.x, 15.0, 1e-12);
    EXPECT_NEAR(segs[1].radius, 5.0, 1e-12);
    for (int32_t i = 0; i + 1 < segs.GetCount(); ++i) EXPECT_EQ(segs[i].end.x, segs[i + 1].begin.x);
    EXPECT_EQ(segs[3].end.x, 40.0);

    PolylineToSegments(Path({{1, 1, 0, 0}}), segs);
    EXPECT_EQ(segs.GetCount(), 0);
    PolylineToSegments(QV_List<QV_Coord3DLong>(), segs);
    EXPECT_EQ(segs.GetCount(), 0);
}

TEST(PathSegments, AnArcMiddleOnTheLastVertexOrOnALineGivesStraightSegments) {
    QV_List<PrimPoly> segs;
    PolylineToSegments(Path({{0, 0, 0, 0}, {10, 0, 0, 0}, {15, 5, 0, 2}}), segs);  // no third arc point
    ASSERT_EQ(segs.GetCount(), 2);
    EXPECT_TRUE(segs[0].isLine && segs[1].isLine);
    EXPECT_EQ(segs[1].end.y, 5.0);

    for (double far : {0.0, 1e6}) {
        PolylineToSegments(Path({{far, far, 0, 0}, {far + 5, far + 5, 0, 2}, {far + 10, far + 10, 0, 0}}), segs);
        ASSERT_EQ(segs.GetCount(), 2) << far;
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(segs[i].isLine, 1);
            EXPECT_TRUE(std::isfinite(segs[i].radius) && std::isfinite(segs[i].centre.x));
        }
        EXPECT_EQ(segs[1].end.x, far + 10);
    }
    API_Coord c{7, 7};
    EXPECT_FALSE(CircleCentreThrough({0, 0}, {1, 1}, {2, 2}, c));
    EXPECT_EQ(c.x, 7.0);
}

// Clicks repeated at one place, anywhere along a path and in projected coordinates, are one point of it: what is left
// is the path with each run of repeats taken once, its codes kept, and its segments those of the path without them.
TEST(PathSegments, RepeatedClicksAreOnePoint) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int run = 0; run < 200; ++run) {
        const double x0 = 5e5 + unit(rng) * 1e5, y0 = 6.6e6 + unit(rng) * 1e5;
        QV_List<QV_Coord3DLong> distinct, repeated;
        const int n = 2 + int(unit(rng) * 8);
        for (int k = 0; k < n; ++k) {
            const QV_Coord3DLong p{x0 + 10.0 * k + unit(rng), y0 + 7.0 * unit(rng), 0.0, 0};
            distinct.Insert(p);
            repeated.Insert(p);
            // The same place again, up to three times, or within a hair of it.
            for (int again = int(unit(rng) * 4); again > 0; --again)
                repeated.Insert({p.x + (unit(rng) - 0.5) * 1e-8, p.y + (unit(rng) - 0.5) * 1e-8, 0.0, 0});
        }
        DropRepeatedPoints(repeated);
        ASSERT_EQ(repeated.GetCount(), distinct.GetCount()) << run;
        for (int k = 0; k < n; ++k) EXPECT_NEAR(repeated[k].x, distinct[k].x, 1e-7) << run;
        QV_List<PrimPoly> segments;
        PolylineToSegments(repeated, segments);
        ASSERT_EQ(segments.GetCount(), n - 1) << run;
        for (const PrimPoly& s : segments) EXPECT_GT(std::hypot(s.end.x - s.begin.x, s.end.y - s.begin.y), 1.0);
    }
    // All at one place: one point, no segment.
    QV_List<QV_Coord3DLong> one = Path({{3, 4, 0, 0}, {3, 4, 0, 0}, {3, 4, 0, 0}});
    DropRepeatedPoints(one);
    EXPECT_EQ(one.GetCount(), 1);
}

}  // namespace path_segments_test
