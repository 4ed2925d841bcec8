// A band round a ring (a retaining wall closed round a plateau, standing outside it): its inner face split at many
// points just past its corners, where the ground breaks, and its outer face at the points opposite them. The inner
// face is the shorter by its corners, so joined by their shares of the length alone, points past an inner corner
// met outer points short of theirs and the band folded over itself.
#include "model3d/ExactSolid.hpp"
#include "model3d/PathBand.hpp"
#include "model3d/SolidBooleans.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace path_band_test {

constexpr double kPi = 3.14159265358979323846;

// A convex ring of `corners` corners about (cx, cy), counter-clockwise, starting again in the middle of its first
// side (as a wall round a plateau does), its last point its first.
std::vector<ModelPoint> Ring(std::mt19937& rng, double cx, double cy, int corners) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<double> angles;
    for (int k = 0; k < corners; ++k) angles.push_back((k + 0.2 + 0.6 * u(rng)) * 2 * kPi / corners);
    // On an ellipse: convex.
    const double rx = 15 + 25 * u(rng), ry = 15 + 25 * u(rng);
    std::vector<ModelPoint> c;
    for (const double a : angles) c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a), 0.0});
    std::vector<ModelPoint> ring = {{(c[0].x + c[1].x) / 2, (c[0].y + c[1].y) / 2, 0.0}};
    for (int k = 1; k <= corners; ++k) ring.push_back(c[size_t(k % corners)]);
    ring.push_back(ring.front());
    return ring;
}

// The ring's sides split: points 1 cm to 1 m past each corner, and a few along each side.
std::vector<ModelPoint> Crowded(std::mt19937& rng, const std::vector<ModelPoint>& ring) {
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<ModelPoint> out;
    for (size_t k = 0; k + 1 < ring.size(); ++k) {
        const ModelPoint &a = ring[k], &b = ring[k + 1];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        std::vector<double> at = {0.0};
        if (k > 0)
            for (const double d : {0.01, 0.05, 0.2, 1.0}) at.push_back(d / l);
        for (int m = 0; m < 3; ++m) at.push_back(0.1 + 0.8 * u(rng));
        std::sort(at.begin(), at.end());
        for (const double t : at) out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0.0});
    }
    out.push_back(out.front());
    return out;
}

// Each point moved `d` square to the right of the side it starts (the last one, of the side it ends), and the
// outer ring's corners: the far face of a wall `d` thick standing right of the near one.
std::vector<ModelPoint> Opposite(const std::vector<ModelPoint>& near, const std::vector<ModelPoint>& ring, double d) {
    std::vector<ModelPoint> normals;
    std::string why;
    EXPECT_TRUE(MitredNormals(ring, &normals, &why)) << why;
    const std::vector<ModelPoint> corners = OffsetPath(ring, normals, -d, 0.0);
    std::vector<ModelPoint> out;
    size_t corner = 1;
    for (size_t k = 0; k + 1 < near.size(); ++k) {
        const ModelPoint &a = near[k], &b = near[k + 1];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        // Past a corner of the ring: the outer corner first.
        if (corner + 1 < ring.size() && std::hypot(a.x - ring[corner].x, a.y - ring[corner].y) < 1e-9)
            out.push_back(corners[corner++]);
        else
            out.push_back({a.x + d * (b.y - a.y) / l, a.y - d * (b.x - a.x) / l, 0.0});
    }
    out.push_back(out.front());
    return out;
}

std::vector<ModelPoint> Lifted(std::vector<ModelPoint> line, double dz) {
    for (ModelPoint& p : line) p.z = 100.0 + 0.05 * (p.x - line[0].x) + 0.03 * (p.y - line[0].y) + dz;
    return line;
}

TEST(PathBand, ARingBandSplitPastItsInnerCornersIsOneSolidThatMeetsItselfNowhere) {
    std::mt19937 rng(20261215u);
    for (int trial = 0; trial < 60; ++trial) {
        const double cx = trial % 2 == 0 ? 150.0 : 500150.0, cy = trial % 2 == 0 ? 150.0 : 6600150.0;
        const std::vector<ModelPoint> ring = Ring(rng, cx, cy, 3 + trial % 6);
        const std::vector<ModelPoint> inner = Crowded(rng, ring);
        const std::vector<ModelPoint> outer = Opposite(inner, ring, 0.5);
        // Seen along the ring (counter-clockwise), the inner face is on the left.
        const ModelBody body =
            BandBody(Lifted(inner, 3.0), Lifted(inner, 0.0), Lifted(outer, 3.0), Lifted(outer, 0.0), true);
        ExactSolid solid;
        ASSERT_TRUE(SolidFromBody(body, &solid)) << "trial " << trial << ": not closed";
        EXPECT_FALSE(SelfIntersects(solid)) << "trial " << trial << ": " << ring.size() - 2 << " corners, "
                                            << inner.size() << " inner points, " << outer.size() << " outer";
    }
}

}  // namespace path_band_test
