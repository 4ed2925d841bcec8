// The place cover never calls a point far that lies within the reach of a place, for places crowded, spread wide,
// far off or on one spot, and points beside them, between them and outside their box; points far from every place
// are mostly called far; a cover of no places calls every point far, and one of places too far apart to cover calls
// every point near.
#include "geometry/PlaceCover.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace place_cover_test {

struct P {
    double x, y;
};

PlaceCover CoverOf(const std::vector<P>& places, double reach) {
    return PlaceCover(
        places.size(), [&](size_t i, double& x, double& y) { x = places[i].x, y = places[i].y; }, reach);
}

bool NearAny(const std::vector<P>& places, double x, double y, double reach) {
    for (const P& p : places)
        if (std::fabs(p.x - x) < reach && std::fabs(p.y - y) < reach) return true;
    return false;
}

TEST(PlaceCoverTest, NeverCallsAPointWithinTheReachFar) {
    std::mt19937 rng(7);
    for (const double reach : {1e-7, 1e-3}) {
        for (const double offset : {0.0, 6.6e6}) {
            for (const double spread : {0.0, 100 * reach, 3e4}) {
                std::uniform_real_distribution<double> at(-spread, spread);
                std::vector<P> places;
                for (int i = 0; i < 500; ++i) places.push_back({offset + at(rng), offset - at(rng)});
                const PlaceCover cover = CoverOf(places, reach);
                std::uniform_real_distribution<double> beside(-1.5 * reach, 1.5 * reach);
                for (int n = 0; n < 20000; ++n) {
                    const P& p = places[rng() % places.size()];
                    const double x = p.x + beside(rng), y = p.y + beside(rng);
                    if (NearAny(places, x, y, reach)) {
                        EXPECT_TRUE(cover.MayBeNear(x, y)) << x << " " << y;
                    }
                }
                for (int n = 0; n < 2000; ++n) {
                    const double x = offset + 2 * at(rng), y = offset - 2 * at(rng);
                    if (NearAny(places, x, y, reach)) {
                        EXPECT_TRUE(cover.MayBeNear(x, y));
                    }
                }
            }
        }
    }
}

TEST(PlaceCoverTest, PointsFarFromAnOutlineAreMostlyCalledFar) {
    // The vertices of a square's sides, and points inside it.
    std::vector<P> places;
    for (int i = 0; i < 1000; ++i) {
        places.push_back({i * 30.0, 0.0});
        places.push_back({i * 30.0, 30000.0});
        places.push_back({0.0, i * 30.0});
        places.push_back({30000.0, i * 30.0});
    }
    const PlaceCover cover = CoverOf(places, 1e-7);
    int near = 0;
    for (int i = 1; i < 100; ++i)
        for (int j = 1; j < 100; ++j) near += cover.MayBeNear(i * 300.0 + 15.0, j * 300.0 + 15.0) ? 1 : 0;
    EXPECT_LT(near, 99 * 99 / 10);
    EXPECT_FALSE(cover.MayBeNear(-1000.0, 15000.0));
    EXPECT_FALSE(cover.MayBeNear(15000.0, 1e9));
    EXPECT_FALSE(cover.MayBeNear(HUGE_VAL, 0.0));
    EXPECT_TRUE(cover.MayBeNear(std::nan(""), 0.0));
}

TEST(PlaceCoverTest, NoPlacesAndPlacesTooFarApart) {
    const PlaceCover none = CoverOf({}, 1e-7);
    EXPECT_FALSE(none.MayBeNear(0.0, 0.0));
    const PlaceCover unbounded = CoverOf({{0.0, 0.0}, {std::nan(""), 1.0}}, 1e-7);
    EXPECT_TRUE(unbounded.MayBeNear(0.0, 0.0));
    EXPECT_FALSE(unbounded.MayBeNear(1.0, 1.0));
    const PlaceCover wide = CoverOf({{-1.7e308, 0.0}, {1.7e308, 0.0}}, 1e-7);
    EXPECT_TRUE(wide.MayBeNear(5.0, 5.0));
}

}  // namespace place_cover_test
