// The volumes of examples/plateau_walls.script against an integration written apart from the product, from the
// definitions alone: a level platform over a plane, cut and fill slopes at their angles from each side (mitred at the
// corners, each side's slope covering the plan where it lies farthest out), and a wall's path leaving out what lies
// behind it as seen from where the slope comes from (the side, or the corner of a mitred corner). The example's
// plateau A has a wall round its north-east corner, 0.5 m off its north and east edges; its west and south edges keep
// their fill slopes. The calculation's figures for it must agree within 0.1 %.
#include "ScriptRunFixture.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace plateau_walls_volume_test {

// Plateau A in the example's local frame (the site's origin 500,000 / 6,600,000 taken off): its platform, level and
// slopes, the ground's plane west of the crease, and the wall's path.
constexpr double X0 = 40.0, X1 = 60.0, Y0 = 30.0, Y1 = 45.0;
constexpr double Level = 105.0;
const double CutRise = std::tan(M_PI / 3.0);   // 60 degrees
const double FillFall = std::tan(M_PI / 4.0);  // 45 degrees
constexpr double WallOff = 0.5;                // the path's distance from the north and east edges

double Ground(double x, double y) { return 105.0 + 0.09 * (x - 40.0) + 0.12 * (y - 45.0); }

// How far out of the platform the point lies by its farthest side (the mitred slopes' distance), and which side:
// 0 west, 1 east, 2 south, 3 north.
double Out(double x, double y, int* side) {
    const double d[4] = {X0 - x, x - X1, Y0 - y, y - Y1};
    *side = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] > d[*side]) *side = i;
    return d[*side];
}

// Whether the wall's path (0.5 m off the north edge, round the corner, down 0.5 m off the east edge, 0.5 m past the
// north-west and south-east corners' lines) hides the point from where its slope comes from. Beyond those corners
// the ground lies at the level, gently: no slope there cuts or fills, whatever hides it.
bool Hidden(double x, double y, int side, bool walled) {
    if (!walled) return false;
    const double pathY = Y1 + WallOff, pathX = X1 + WallOff;
    // The north slope seen from its edge, or beyond the east end from the north-east corner: the path runs across
    // both above the edge from x = 40 to the corner.
    if (side == 3 && x >= X0) return y > pathY;
    // The east slope seen from its edge, or beyond the north end from the corner.
    if (side == 1 && y >= Y0) return x > pathX;
    return false;
}

struct Volumes {
    double cut = 0.0;
    double fill = 0.0;
};

// The platform's part exactly: the ground is linear over it and meets the level on its diagonal from the north-west
// to the south-east corner, so the cut is the north-east triangle's and the fill the south-west one's, each its area
// times the height at its third corner over three.
Volumes Platform() {
    const double area = (X1 - X0) * (Y1 - Y0) / 2.0;
    return {area * (Ground(X1, Y1) - Level) / 3.0, area * (Level - Ground(X0, Y0)) / 3.0};
}

// The slopes' part by the midpoint rule on cells of `h` over the plan round the platform, as far out as the ground
// lies within 5 m of the level.
Volumes Slopes(double h, bool walled = true) {
    Volumes v;
    for (double x = X0 - 5.0 + h / 2.0; x < X1 + 5.0; x += h)
        for (double y = Y0 - 5.0 + h / 2.0; y < Y1 + 5.0; y += h) {
            int side = 0;
            const double d = Out(x, y, &side);
            if (d <= 0.0 || Hidden(x, y, side, walled)) continue;
            const double g = Ground(x, y);
            v.cut += std::max(0.0, g - (Level + CutRise * d)) * h * h;
            v.fill += std::max(0.0, (Level - FillFall * d) - g) * h * h;
        }
    return v;
}

using PlateauWallsVolumeTest = EmbeddedLibraryScriptFixture;

TEST_F(PlateauWallsVolumeTest, PlateauAMatchesAnIndependentIntegration) {
    const Volumes platform = Platform();
    const Volumes slopes = Slopes(0.01);
    // The rule itself is settled: halving the cells changes nothing that matters.
    const Volumes coarser = Slopes(0.02);
    ASSERT_NEAR(slopes.cut, coarser.cut, 1e-3);
    ASSERT_NEAR(slopes.fill, coarser.fill, 1e-3);
    const double cut = platform.cut + slopes.cut, fill = platform.fill + slopes.fill;
    // Without the wall the north and east slopes would cut more than the tolerance below tells apart.
    ASSERT_GT(Slopes(0.01, false).cut - slopes.cut, 5e-3 * cut);

    std::ifstream file(std::string(LODRAVIX_SOURCE_DIR) + "/examples/plateau_walls.script");
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    std::string script = text.str();
    const size_t release = script.rfind("\nrelease");
    ASSERT_NE(release, std::string::npos);
    // Plateau A's row (plateau B, the newer, comes first): its fill, then its cut removed.
    std::ostringstream checks;
    checks.precision(10);
    checks << "\nexpect param-cell CL quantita 2 1 " << fill << " " << 1e-3 * fill
           << "\nexpect param-cell CL quantita 2 2 " << -cut << " " << 1e-3 * cut;
    script.insert(release, checks.str());
    EXPECT_TRUE(Run(script)) << output;
}

}  // namespace plateau_walls_volume_test
