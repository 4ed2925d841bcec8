// Walls registered on a plateau's edges, measured by the cut the plateau takes from flat ground: a wall along its
// edges, open or closed, drawn on them or inside them by less than a wall's thickness, stops those edges' slopes,
// and one drawn farther inside stops nothing.
#include "AddOnParts.hpp"
#include "assembly/HostProject.hpp"
#include "model3d/EarthworkLinks.hpp"

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace walls_on_edges_test {

// Where the site lies (UTM-like).
constexpr double E0 = 512000.0, N0 = 6603000.0;

class WallsOnEdgesTest : public EarthworkLinkTest {
public:
    using EarthworkLinkTest::Measured;
    API_Guid FlatTerrain(double z) {
        std::vector<API_Coord3D> grid;
        for (double x = 0; x <= 200; x += 50)
            for (double y = 0; y <= 200; y += 50) grid.push_back({E0 + x, N0 + y, z});
        API_Guid mesh = {};
        EXPECT_EQ(Db().PlaceMeshFromPoints(grid, 1, "T" + std::to_string(++placed), &mesh), NoError);
        return mesh;
    }
    // A plateau's cut object at (E0 + 80, N0 + 90) with the walls' paths (in its own frame) as its obstacles.
    API_Guid Plateau(double a, double b, double level, double angle, const std::vector<std::vector<double>>& walls,
                     bool cut = true) {
        std::vector<std::vector<double>> counts;
        for (const std::vector<double>& w : walls) counts.push_back({double(w.size() / 3)});
        std::map<std::string, std::vector<std::vector<double>>> arrays = {
            {"perimetro_base", {{0, 0, 0, 0}, {a, 0, 0, 0}, {a, b, 0, 0}, {0, b, 0, 0}}}};
        if (!walls.empty()) arrays["nodi_ostacoli"] = counts, arrays["ostacolo"] = walls;
        return PlaceAddOnPart(Db(), host->Project().libraries, "VY_PLATEAU", {E0 + 80, N0 + 90}, 0.0, 1,
                              {{{"livello", level}, {cut ? "slope_angle_cut" : "slope_angle_fill", angle}},
                               arrays,
                               {{"operatore", cut ? u"cut" : u"fill"}}},
                              "P" + std::to_string(++placed));
    }
    int placed = 0;
};

TEST_F(WallsOnEdgesTest, AWallAlongEdgesStopsTheirSlopesWhetherOnThemOrInsideThemByLessThanItsThickness) {
    // On flat ground d above the level, a plateau a x b with slopes of run r cuts d (a b + (a + b) r + 4 r^2 / 3):
    // the platform, a prism of section d r / 2 along each edge and a pyramid r x r x d at each corner. A wall along an
    // edge of length L leaves out that edge's prism and the half of each corner pyramid beside the edge (the corner
    // is mitred), d (L r / 2 + r^2 / 3).
    std::mt19937 random(20261214);
    const auto U = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const double ground = 100.0;
    const API_Guid mesh = FlatTerrain(ground);
    for (int trial = 0; trial < 12; ++trial) {
        const double a = std::round(U(15, 40)), b = std::round(U(10, 30)), d = U(1, 4), angle = U(0.5, 1.1);
        const double r = d / std::tan(angle);
        // The walled edges: `count` of them from edge `first` on (4: a ring, its last point on its first); the wall's
        // line `inside` the edges (on them, within a wall's thickness, or beyond it).
        const int first = int(random() % 4), count = 1 + int(random() % 4);
        const int placement = trial % 3;
        const double inside = placement == 0 ? 0.0 : placement == 1 ? U(0.01, 0.45) : U(0.7, 2.0);
        const double cx[4] = {inside, a - inside, a - inside, inside}, cy[4] = {inside, inside, b - inside, b - inside};
        std::vector<double> path;
        for (int k = 0; k <= count; ++k) path.insert(path.end(), {cx[(first + k) % 4], cy[(first + k) % 4], ground});
        double expected = d * (a * b + (a + b) * r + 4 * r * r / 3);
        if (placement != 2)
            for (int k = 0; k < count; ++k) {
                const double length = (first + k) % 2 == 0 ? a : b;
                expected -= d * (length * r / 2 + r * r / 3);
            }
        const API_Guid cut = Plateau(a, b, ground - d, angle, {path});
        EXPECT_NEAR(Measured(mesh, cut, true), expected, 1e-6 * expected)
            << "trial " << trial << ": " << count << " edges from edge " << first << ", " << inside << " inside";
    }
}

// A ring e outside a plateau's edges (e under the slopes' run r) on flat ground d from its level: each edge keeps a
// band of section d e - t e^2 / 2 and each corner the mitred square out to the ring, d e^2 - 2 t e^3 / 3; the
// ring started at a corner or in the middle of a side.
void RingOutsideTheEdges(WallsOnEdgesTest& test, const API_Guid& mesh, double ground, bool cut, uint32_t seed) {
    std::mt19937 random(seed);
    const auto U = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int trial = 0; trial < 6; ++trial) {
        const double a = std::round(U(15, 40)), b = std::round(U(10, 30)), d = U(2, 4), angle = U(0.5, 0.9);
        const double t = std::tan(angle), r = d / t, e = U(0.2, 0.8) * r;
        const double cx[4] = {-e, a + e, a + e, -e}, cy[4] = {-e, -e, b + e, b + e};
        std::vector<double> path;
        const int first = int(random() % 4);
        const bool middle = trial % 2 == 0;
        if (middle)
            path.insert(path.end(),
                        {(cx[first] + cx[(first + 3) % 4]) / 2, (cy[first] + cy[(first + 3) % 4]) / 2, ground});
        for (int k = 0; k < 4; ++k) path.insert(path.end(), {cx[(first + k) % 4], cy[(first + k) % 4], ground});
        path.insert(path.end(), {path[0], path[1], path[2]});
        const double expected =
            d * a * b + 2 * (a + b) * (d * e - t * e * e / 2) + 4 * (d * e * e - 2 * t * e * e * e / 3);
        const API_Guid plateau = test.Plateau(a, b, cut ? ground - d : ground + d, angle, {path}, cut);
        const double measured = test.Measured(mesh, plateau, cut);
        EXPECT_NEAR(measured, expected, 1e-6 * expected)
            << (cut ? "cut" : "fill") << ", trial " << trial << ": from corner " << first
            << (middle ? " (its side's middle)" : "") << ", " << e << " outside";
    }
}

TEST_F(WallsOnEdgesTest, AWallRingOutsideACutsEdgesKeepsTheSlopesUpToItWhereverItsRingStarts) {
    RingOutsideTheEdges(*this, FlatTerrain(100.0), 100.0, true, 20261215);
}

// A fill's slopes held up by the ring stand over the ground at it: the body still reaches down into the ground.
TEST_F(WallsOnEdgesTest, AWallRingOutsideAFillsEdgesKeepsTheSlopesUpToIt) {
    RingOutsideTheEdges(*this, FlatTerrain(100.0), 100.0, false, 20261215);
}

}  // namespace walls_on_edges_test
