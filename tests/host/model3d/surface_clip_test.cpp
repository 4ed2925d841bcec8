// A surface cut by a slab's footprint (a sampling square, a hole in a large box): what is left inside the hole
// covers it once, where a terrain edge passes a hair from one of its corners, far from the origin.
#include "model3d/SurfaceClip.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace surface_clip_test {

// Half the cross product: positive counter-clockwise.
double Area(const ModelPoint& a, const ModelPoint& b, const ModelPoint& c) {
    return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

// The kept triangles' plan area, each asked not to turn clockwise and to lie in the square (a sliver whose crossing
// rounds onto the line of its other corners keeps its place, no area, so that its neighbours' sides still meet).
double KeptArea(const Surface& kept, double x0, double y0, double side, const std::string& what) {
    double sum = 0.0;
    for (const auto& t : kept.triangles) {
        const ModelPoint &a = kept.points[size_t(t[0])], &b = kept.points[size_t(t[1])], &c = kept.points[size_t(t[2])];
        EXPECT_GE(Area(a, b, c), 0.0) << what;
        for (const ModelPoint* p : {&a, &b, &c}) {
            EXPECT_GE(p->x, x0 - 1e-9) << what;
            EXPECT_LE(p->x, x0 + side + 1e-9) << what;
            EXPECT_GE(p->y, y0 - 1e-9) << what;
            EXPECT_LE(p->y, y0 + side + 1e-9) << what;
        }
        sum += Area(a, b, c);
    }
    return sum;
}

std::vector<PlanRing> BoxWithHole(double x0, double y0, double side) {
    PlanRing outer, hole;
    outer.points = {{x0 + 350, y0 - 330, 0}, {x0 + 350, y0 + 370, 0}, {x0 - 350, y0 + 370, 0}, {x0 - 350, y0 - 330, 0}};
    hole.points = {{x0, y0 + side, 0}, {x0 + side, y0 + side, 0}, {x0 + side, y0, 0}, {x0, y0, 0}};
    return {outer, hole};
}

TEST(SurfaceClip, ASampleSquareBesideATerrainEdgeFarFromTheOriginIsCoveredOnce) {
    // A wall's sample square round a far-face point at 500000/6600000; the terrain edge from (146.23, 132.60) to
    // (154.63, 122.94) crosses its bottom and passes its top-left corner a hair away. Rounded as it was made, the
    // crossing near that corner took the square's top side out of the triangulation, and a triangle reaching past
    // it was left out with the piece of the square under it: the sample's solid was no longer closed.
    Surface s;
    s.points = {{500153.76000000001, 6600130.3399999999, 196.847},
                {500146.22999999998, 6600132.5999999996, 197.681},
                {500154.63, 6600122.9400000004, 196.095},
                {500142.65999999997, 6600120.9000000004, 196.617}};
    s.triangles = {{{0, 1, 2}}, {{3, 2, 1}}};
    const SurfaceIndex index(s);
    const double x0 = 500147.35917972546, y0 = 6600130.8014433151, side = 0.5;
    const Surface kept = SurfaceOutside(s, index, BoxWithHole(x0, y0, side));
    EXPECT_NEAR(KeptArea(kept, x0, y0, side, "the case"), side * side, 1e-9);
}

TEST(SurfaceClip, SquaresWhoseCornersLieAHairOffATerrainEdgeAreCoveredOnceWhereverTheyLie) {
    std::mt19937 rng(20261215);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double origins[][2] = {{0, 0}, {500000, 6600000}, {900000, 7900000}};
    for (int run = 0; run < 300; ++run) {
        const double ox = origins[run % 3][0], oy = origins[run % 3][1];
        // Two triangles on the edge p-q, the square's corner a hair off that edge, either side or on it.
        const double angle = 2.0 * M_PI * unit(rng);
        const ModelPoint corner{ox + 100 + 50 * unit(rng), oy + 100 + 50 * unit(rng), 0};
        const double hair = (unit(rng) - 0.5) * std::pow(10.0, -12.0 + 6.0 * unit(rng));
        const double dx = std::cos(angle), dy = std::sin(angle);
        const ModelPoint on{corner.x - hair * dy, corner.y + hair * dx, 0};
        const double back = 3 + 8 * unit(rng), ahead = 3 + 8 * unit(rng);
        Surface s;
        s.points = {{on.x - back * dx, on.y - back * dy, 100 + unit(rng)},
                    {on.x + ahead * dx, on.y + ahead * dy, 100 + unit(rng)},
                    {on.x - 8 * dy, on.y + 8 * dx, 100 + unit(rng)},
                    {on.x + 8 * dy, on.y - 8 * dx, 100 + unit(rng)}};
        s.triangles = {{{0, 1, 2}}, {{1, 0, 3}}};
        const SurfaceIndex index(s);
        // The square on one of its four corners.
        const double side = 0.5;
        const int which = run % 4;
        const double x0 = which % 2 == 0 ? corner.x : corner.x - side;
        const double y0 = which < 2 ? corner.y : corner.y - side;
        const Surface kept = SurfaceOutside(s, index, BoxWithHole(x0, y0, side));
        const std::string what = "run " + std::to_string(run) + " hair " + std::to_string(hair);
        EXPECT_NEAR(KeptArea(kept, x0, y0, side, what), side * side, 1e-9) << what;
    }
}

}  // namespace surface_clip_test
