// An earthwork body wherever the site lies: pieces that should meet, a few nanometres apart as their roundings leave
// them, give no two corners of the body's plan a few nanometres apart, which the solid made of it far from the origin
// would weld into a fold of its rim; the solid sweeps up and down whole.
#include "model3d/ExactSolid.hpp"
#include "model3d/SlopeEnvelope.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace envelope_body_points_test {

using XY = std::pair<double, double>;

// The model's positions of the frame the pieces are given in: near the origin, and a site's projected coordinates.
const XY kOrigins[] = {{0.0, 0.0}, {500000.0, 6600000.0}, {900000.0, 7900000.0}};

PlanePiece Piece(std::vector<XY> region, double a, double c, bool base) {
    PlanePiece p;
    p.region = std::move(region);
    p.a = a, p.c = c, p.base = base;
    return p;
}

// A level platform 20 m square and a cut's slope beside it along x, its corners at the platform's edge a few
// nanometres off it (up to `hair`), under a level ground 10 m up; 150 m from the frame's origin, as a site's
// earthworks lie from their object's.
constexpr double kAt = 150.0;

std::vector<PlanePiece> PlatformAndSlope(std::mt19937& random, double hair) {
    std::uniform_real_distribution<double> off(-hair, hair);
    const double x0 = kAt + 20.0 + std::abs(off(random)), y0 = kAt + off(random), y1 = kAt + 20.0 + off(random);
    const double a = kAt, b = kAt + 20.0, e = kAt + 30.0;
    return {Piece({{a, a}, {b, a}, {b, b}}, 0.0, 0.0, true), Piece({{a, a}, {b, b}, {a, b}}, 0.0, 0.0, true),
            Piece({{x0, y0}, {e, y0}, {e, y1}, {x0, y1}}, 0.5, -0.5 * (kAt + 20.0), false)};
}

EnvelopeGround LevelGround(const XY& origin) {
    EnvelopeGround g;
    const double lo = kAt - 50.0, hi = kAt + 80.0;
    PlanRing ring;
    ring.points = {{lo, lo, 10}, {hi, lo, 10}, {hi, hi, 10}, {lo, hi, 10}};
    g.outline = {ring};
    g.origin = std::max(std::abs(origin.first), std::abs(origin.second)) + hi;
    g.near = [lo, hi](double, double, double, double, const EnvelopeGround::Visit& visit) {
        visit({ModelPoint{lo, lo, 10}, ModelPoint{hi, lo, 10}, ModelPoint{hi, hi, 10}});
        visit({ModelPoint{lo, lo, 10}, ModelPoint{hi, hi, 10}, ModelPoint{lo, hi, 10}});
    };
    return g;
}

TEST(EnvelopeBody, PiecesARoundingApartLeaveNoCornersAHairApart) {
    std::mt19937 random(20261216);
    int built = 0;
    for (const XY& origin : kOrigins)
        for (int trial = 0; trial < 60; ++trial) {
            const std::string what = "trial " + std::to_string(trial) + " at " + std::to_string(origin.first);
            const EnvelopeGround ground = LevelGround(origin);
            ModelBody body;
            std::string why;
            ASSERT_TRUE(BuildEnvelopeBody(PlatformAndSlope(random, 6e-9), true, 1.0, &ground, &body, &why))
                << what << ": " << why;
            ASSERT_FALSE(body.vertices.empty()) << what;
            for (ModelPoint& p : body.vertices) p.x += origin.first, p.y += origin.second;
            for (size_t i = 0; i < body.vertices.size(); ++i)
                for (size_t j = i + 1; j < body.vertices.size(); ++j) {
                    const ModelPoint &p = body.vertices[i], &q = body.vertices[j];
                    const bool same = p.x == q.x && p.y == q.y;
                    const bool near = std::abs(p.x - q.x) < 1e-8 && std::abs(p.y - q.y) < 1e-8;
                    ASSERT_TRUE(same || !near) << what << ": corners " << i + 1 << " and " << j + 1 << " a hair apart";
                }
            ExactSolid solid, swept;
            ASSERT_TRUE(SolidFromBody(body, &solid)) << what;
            EXPECT_TRUE(Extruded(solid, Extrusion::Upward, 100.0, &swept)) << what;
            EXPECT_TRUE(Extruded(solid, Extrusion::Downward, -100.0, &swept)) << what;
            ++built;
        }
    EXPECT_EQ(built, 180);
}

}  // namespace envelope_body_points_test
