// A solid's rounded volume from its close bound against the rounding of its exact volume, on solids the booleans
// made (their new points rational), near the origin and far from it, with a rest added; and the bounds against the exact volume.
#include "model3d/ExactSolid.hpp"
#include "model3d/SolidBooleans.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace solid_volume_test {

// A block over [x0, x1] x [y0, y1] from z0 up to a top whose four corners lie at the heights given (two triangles
// where they are not in one plane).
ModelBody Block(double x0, double x1, double y0, double y1, double z0, const double top[4]) {
    BodyBuilder b;
    std::vector<int32_t> v;
    // Corner k takes x1 when bit 0 is set, y1 when bit 1 is, and the top when bit 2 is, at top[k &
    // 3]; corner 6 (binary 110), for example, is (x0, y1, top[2]).
    for (int k = 0; k < 8; ++k)
        v.push_back(b.AddVertex({(k & 1) ? x1 : x0, (k & 2) ? y1 : y0, (k & 4) ? top[k & 3] : z0}));
    // Each face lists its corners counter-clockwise from outside: the bottom runs (x0,y0),
    // (x0,y1), (x1,y1), (x1,y0), clockwise seen from above, and the top {4, 5, 7, 6} runs
    // counter-clockwise seen from above.
    const int quads[6][4] = {{0, 2, 3, 1}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}, {4, 5, 7, 6}};
    for (const auto& f : quads) {
        // Each quad splits along its diagonal f[0]–f[2] into two triangles that keep the quad's
        // turn, so a top whose corners are not in one plane still gives plane faces; on the top
        // that diagonal joins corner 4 to corner 7.
        b.AddPolygon({v[size_t(f[0])], v[size_t(f[1])], v[size_t(f[2])]});
        b.AddPolygon({v[size_t(f[0])], v[size_t(f[2])], v[size_t(f[3])]});
    }
    return b.Finish();
}

// The generator's fixed seed gives the same 60 solids on every run, so a failing run number
// printed below names the same case each time.
TEST(SolidVolumeTest, TheBoundRoundsAsTheExactVolumeDoes) {
    std::mt19937 rng(1210);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Counts the runs whose result has at least one coordinate that a double does not hold
    // exactly.
    int rational = 0;
    for (int run = 0; run < 60; ++run) {
        // Near the origin, at survey coordinates, and far out.
        const double scale = run % 3 == 0 ? 1.0 : run % 3 == 1 ? 3e4 : 1e100;
        // The offsets are below one scale, so the two blocks sit at a random place within a square
        // one block wide.
        const double ox = scale * unit(rng), oy = scale * unit(rng);
        double topA[4], topB[4];
        // Heights from half a scale up to one scale, so a's top is always above its floor at 0.
        for (double& z : topA) z = scale * (0.5 + 0.5 * unit(rng));
        // b's floor is at 0.2 scale and its top at 0.3 scale or more, so b always has some height.
        for (double& z : topB) z = scale * (0.3 + unit(rng));
        ExactSolid a, b, out;
        ASSERT_TRUE(SolidFromBody(Block(ox, ox + scale, oy, oy + scale, 0.0, topA), &a));
        // Shifts from 0.2 up to 0.7 scale make b overlap a in plan over 0.3 to 0.8 scale in x and
        // in y, so the operation always cuts faces.
        const double dx = scale * (0.2 + 0.5 * unit(rng)), dy = scale * (0.2 + 0.5 * unit(rng));
        ASSERT_TRUE(SolidFromBody(Block(ox + dx, ox + dx + scale, oy + dy, oy + dy + scale, scale * 0.2, topB), &b));
        // The scale follows run % 3 and the operation run % 2, so every six runs cover each scale
        // with both union and difference.
        const SolidOperation op = run % 2 == 0 ? SolidOperation::Union : SolidOperation::Difference;
        ASSERT_TRUE(Combine(a, b, op, out)) << run;
        for (ExactSolid::Vertex_index v : out.vertices()) {
            const auto approx = CGAL::approx(out.point(v));
            // A coordinate whose interval has two different ends is one the double cannot hold;
            // the break counts the solid once and stops the search.
            if (approx.x().inf() != approx.x().sup() || approx.y().inf() != approx.y().sup() ||
                approx.z().inf() != approx.z().sup()) {
                ++rational;
                break;
            }
        }
        // The volume in the kernel's exact number type, the value every later check is compared
        // against.
        const ExactKernel::FT::ET exact = ExactVolume(out);
        // The bounds hold the exact volume, far closer than a rounding.
        const VolumeBounds bounds = VolumeBoundsOf(out);
        EXPECT_LE(bounds.low, exact) << run;
        EXPECT_GE(bounds.high, exact) << run;
        // A relative width of 1e-20 is far below a double's half unit in the last place (about
        // 1.1e-16), so the bound alone mostly decides the rounding.
        EXPECT_LT(bounds.high - bounds.low, abs(exact) * 1e-20) << run;
        // 123456789.25 is a double exactly; 1/3 and -0.1 are only the doubles nearest them, and
        // the check uses those doubles as given.
        for (const double rest : {0.0, 1.0 / 3.0, 123456789.25, -0.1}) {
            // Built from the double rest, so r is exactly that double's value and exact + r has no
            // other rounding in it.
            const ExactKernel::FT::ET r(rest);
            // The rounding taken from the bounds plus the rest must equal the rounding of the
            // exact sum, with the rest taken into account before rounding.
            EXPECT_EQ(RoundedVolumeOf(out, r), RoundedVolume(exact + r)) << run << " rest " << rest;
        }
        // A sum that is a double itself lies between two roundings' cells: its bound meets both (the exact volume
        // then decides).
        for (int step = -1; step <= 1; ++step) {
            // Step 0 is the rounded exact volume itself; steps -1 and +1 move it by a relative
            // 1e-15, a few units in the last place, and the sum rounds again to a double.
            const double near = RoundedVolume(exact) + step * std::abs(RoundedVolume(exact)) * 1e-15;
            // r is chosen so that exact + r equals near exactly: the true sum is a double, and its
            // rounding can only be near itself.
            const ExactKernel::FT::ET r = ExactKernel::FT::ET(near) - exact;
            EXPECT_EQ(RoundedVolumeOf(out, r), near) << run << " on " << near;
        }
    }
    // Most of the solids hold points the booleans made.
    EXPECT_GT(rational, 40);
}

// A wall's body as the host got it at 500000 / 6600000: segments glued face to face, the corners they share a
// rounding (two units in the last place) apart and numbered apart, joined by slivers.
const ModelPoint kWallPoints[] = {{500157.19704104587, 6600172.0976033919, 319.48400442560791},
                                  {500178.64491643943, 6600155.7919867877, 319.48400442560791},
                                  {500172.97089746222, 6600150.2361128889, 319.48400442560791},
                                  {500178.64491643943, 6600155.7919867877, 317.31543351082945},
                                  {500157.19704104587, 6600172.0976033919, 317.31543351082945},
                                  {500172.97089746222, 6600150.2361128889, 317.31543351082945},
                                  {500141.11923465133, 6600163.8617853671, 319.48400442560791},
                                  {500136.06096129306, 6600156.266743958, 319.48400442560791},
                                  {500141.11923465133, 6600163.8617853671, 317.31543351082945},
                                  {500136.06096129306, 6600156.266743958, 317.31543351082945},
                                  {500149.47614721954, 6600169.3977659065, 319.48400442560791},
                                  {500149.47614721954, 6600169.3977659065, 317.31543351082945},
                                  {500157.41159942001, 6600173.4545699321, 319.48400442560791},
                                  {500157.929395549, 6600173.0609185789, 319.48400442560791},
                                  {500157.41159942001, 6600173.4545699321, 318.48400442366989},
                                  {500157.929395549, 6600173.0609185789, 318.48400442318592},
                                  {500148.93395117484, 6600170.4901110213, 319.48400442560791},
                                  {500149.0767195411, 6600170.5400341768, 319.48400442560791},
                                  {500148.93395117484, 6600170.4901110213, 318.48400442560791},
                                  {500149.0767195411, 6600170.5400341768, 318.48400442511553},
                                  {500180.49247681722, 6600155.9074735045, 319.48400442560791},
                                  {500179.49153077975, 6600154.9273692816, 319.48400442560791},
                                  {500179.49153077975, 6600154.9273692816, 318.48400442373469},
                                  {500180.49247681722, 6600155.9074735045, 318.48400442407154},
                                  {500173.81751180254, 6600149.3714953829, 319.48400442560791},
                                  {500173.38003571332, 6600148.9431284722, 319.48400442560791},
                                  {500173.81751180254, 6600149.3714953829, 318.48400442412793},
                                  {500173.38003571332, 6600148.9431284722, 318.48400442353369},
                                  {500179.37727094442, 6600156.7553019747, 319.48400442560791},
                                  {500179.37727094442, 6600156.7553019747, 318.48400442417244},
                                  {500156.7976133693, 6600173.2398716602, 319.48400442560791},
                                  {500156.7976133693, 6600173.2398716602, 318.48400442299084},
                                  {500148.80786227435, 6600170.4065842759, 319.48400442560791},
                                  {500141.10669263266, 6600163.8807183355, 319.48400442560791},
                                  {500148.80786227435, 6600170.4065842759, 318.48400442453476},
                                  {500141.10669263266, 6600163.8807183355, 317.33736463136648},
                                  {500140.45094970427, 6600164.8706037365, 319.48400442560791},
                                  {500140.45094970427, 6600164.8706037365, 318.48400442531084},
                                  {500148.93395117484, 6600170.4901110195, 319.48400442560791},
                                  {500148.93395117484, 6600170.4901110195, 318.48400442394234},
                                  {500140.24740525521, 6600164.7357670851, 319.48400442560791},
                                  {500140.24740525521, 6600164.7357670851, 318.48400442552628},
                                  {500135.05379377678, 6600156.9375143107, 319.48400442560791},
                                  {500135.05379377678, 6600156.9375143107, 318.4840044239042},
                                  {500140.11206713505, 6600164.5325557198, 319.48400442560791},
                                  {500140.11206713505, 6600164.5325557198, 318.48400442458984},
                                  {500134.01327994093, 6600155.3751737457, 319.48400442560791},
                                  {500134.01327994093, 6600155.3751737457, 318.48400442518368},
                                  {500140.24740525521, 6600164.7357670832, 319.48400442560791},
                                  {500140.24740525521, 6600164.7357670832, 318.48400442447496},
                                  {500172.86866096035, 6600149.6103835553, 319.48400442560791},
                                  {500135.86583467573, 6600155.072489012, 319.48400442560791},
                                  {500172.86866096035, 6600149.6103835553, 317.92770570668227},
                                  {500135.86583467573, 6600155.072489012, 318.48400442465288},
                                  {500134.01327994093, 6600155.3751737438, 319.48400442560791},
                                  {500134.01327994093, 6600155.3751737438, 318.48400442498655},
                                  {500172.97089746222, 6600150.236112887, 319.48400442560791},
                                  {500172.97089746222, 6600150.236112887, 317.31543351173519},
                                  {500172.77577084489, 6600149.0418579429, 319.48400442560791},
                                  {500172.77577084489, 6600149.0418579429, 318.48400442388311},
                                  {500173.38003571332, 6600148.9431284703, 319.48400442560791},
                                  {500173.38003571332, 6600148.9431284703, 318.48400442496734}};
// Each ring lists numbers in kWallPoints, three or four to a face; the rings hold the segments and
// the slivers between them.
const std::vector<std::vector<int32_t>> kWallPolygons = {
    {2, 1, 0},        {5, 4, 3},        {7, 2, 6},        {9, 8, 5},        {10, 2, 0},       {11, 4, 5},
    {10, 6, 2},       {11, 5, 8},       {13, 12, 0},      {15, 4, 14},      {15, 14, 12, 13}, {17, 16, 10},
    {19, 11, 18},     {19, 18, 16, 17}, {18, 11, 10, 16}, {1, 21, 20},      {3, 23, 22},      {22, 23, 20, 21},
    {1, 2, 21},       {3, 22, 5},       {25, 24, 2},      {27, 5, 26},      {27, 26, 24, 25}, {5, 27, 25, 2},
    {21, 2, 24},      {22, 26, 5},      {26, 22, 21, 24}, {0, 1, 13},       {4, 15, 3},       {13, 1, 28},
    {15, 29, 3},      {29, 15, 13, 28}, {1, 20, 28},      {3, 29, 23},      {23, 29, 28, 20}, {10, 0, 30},
    {11, 31, 4},      {17, 10, 30},     {19, 31, 11},     {31, 19, 17, 30}, {30, 0, 12},      {31, 14, 4},
    {14, 31, 30, 12}, {33, 10, 32},     {35, 34, 11},     {36, 33, 32},     {37, 34, 35},     {34, 37, 36, 32},
    {32, 10, 38},     {34, 39, 11},     {11, 39, 38, 10}, {39, 34, 32, 38}, {33, 40, 6},      {35, 8, 41},
    {41, 8, 6, 40},   {10, 33, 6},      {11, 8, 35},      {36, 40, 33},     {37, 35, 41},     {37, 41, 40, 36},
    {7, 6, 42},       {9, 43, 8},       {42, 6, 44},      {43, 45, 8},      {45, 43, 42, 44}, {7, 42, 46},
    {9, 47, 43},      {43, 47, 46, 42}, {47, 9, 7, 46},   {6, 48, 44},      {8, 45, 49},      {8, 49, 48, 6},
    {49, 45, 44, 48}, {51, 50, 7},      {53, 9, 52},      {51, 7, 54},      {53, 55, 9},      {9, 55, 54, 7},
    {55, 53, 51, 54}, {56, 2, 7},       {57, 9, 5},       {57, 5, 2, 56},   {58, 50, 51},     {59, 53, 52},
    {53, 59, 58, 51}, {60, 56, 50},     {61, 52, 57},     {61, 57, 56, 60}, {58, 60, 50},     {59, 52, 61},
    {59, 61, 60, 58}, {7, 50, 56},      {9, 57, 52}};

// Gives the wall moved by (dx, dy) in plan; the heights are kept as they are.
ModelBody WallBody(double dx, double dy) {
    BodyBuilder b;
    std::vector<int32_t> v;
    // Builder vertices are added in kWallPoints' order, so v[k] is the vertex of point k.
    for (const ModelPoint& p : kWallPoints) v.push_back(b.AddVertex({p.x - dx, p.y - dy, p.z}));
    for (const std::vector<int32_t>& polygon : kWallPolygons) {
        std::vector<int32_t> ring;
        // Turns a ring's point numbers into builder vertex ids before the polygon is added.
        for (const int32_t k : polygon) ring.push_back(v[size_t(k)]);
        b.AddPolygon(ring);
    }
    return b.Finish();
}

TEST(SolidVolumeTest, AWallGluedFromPiecesARoundingApartIsTheSameSolidWhereverItLies) {
    // Moved by whole kilometres the coordinates subtract exactly: the same body, near the origin and far from it.
    ExactSolid far, near;
    ASSERT_TRUE(SolidFromBody(WallBody(0, 0), &far));
    ASSERT_TRUE(SolidFromBody(WallBody(500000, 6600000), &near));
    // A positive volume shows the wall still closes around solid material despite corners a
    // rounding apart.
    EXPECT_GT(RoundedVolume(ExactVolume(far)), 0.0);
    // Both solids must round to the same volume, so the answer does not depend on how large the
    // coordinates are.
    EXPECT_EQ(RoundedVolume(ExactVolume(far)), RoundedVolume(ExactVolume(near)));
}

}  // namespace solid_volume_test
