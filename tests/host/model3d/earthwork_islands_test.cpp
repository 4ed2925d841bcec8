// Many earthworks on one creased terrain, computed on islands of its columns (the links whose columns lie apart
// apart from each other) against the whole solid computed anew: for 2 to 5 earthworks that overlap or lie apart,
// linked in random orders, the volumes are the same number, and so are those the calculation asks as it takes the
// links away; a link added costs its own island's operations alone; the same site moved far into projected
// coordinates gives the same volumes.
#include "ProjectHost.hpp"
#include "assembly/HostProject.hpp"
#include "model3d/EarthworkChain.hpp"
#include "model3d/ModelStore.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace earthwork_islands_test {

// A prism over a plan quadrilateral (counter-clockwise) from its bottom heights up to its top heights, its top and
// bottom cut in two triangles.
ModelBody Prism(const std::array<std::array<double, 2>, 4>& plan, const std::array<double, 4>& bottom,
                const std::array<double, 4>& top) {
    BodyBuilder b;
    std::array<int32_t, 4> lo{}, hi{};
    for (size_t i = 0; i < 4; ++i) {
        lo[i] = b.AddVertex({plan[i][0], plan[i][1], bottom[i]});
        hi[i] = b.AddVertex({plan[i][0], plan[i][1], top[i]});
    }
    b.AddTriangle(lo[0], lo[2], lo[1]);
    b.AddTriangle(lo[0], lo[3], lo[2]);
    b.AddTriangle(hi[0], hi[1], hi[2]);
    b.AddTriangle(hi[0], hi[2], hi[3]);
    for (size_t i = 0; i < 4; ++i) b.AddPolygon({lo[i], lo[(i + 1) % 4], hi[(i + 1) % 4], hi[i]});
    return b.Finish();
}

// Creased ground: a V valley along y = 100, ridges across it, a knoll, and some roughness.
double Ground(double x, double y, std::mt19937* rng) {
    std::uniform_real_distribution<double> rough(-0.4, 0.4);
    return 60.0 + 0.15 * std::abs(y - 100.0) + 4.0 * std::abs(std::sin(x / 23.0)) +
        6.0 * std::exp(-((x - 140) * (x - 140) + (y - 60) * (y - 60)) / 300.0) + rough(*rng);
}

// An earthwork as its links: a cut that takes all above a sloping underside, and a fill that joins a prism from
// below the ground up to its level, over a rotated rectangle round (cx, cy).
struct Earthwork {
    double cx, cy, length, width, angle, level, fall;
    bool cut, fill;
};

std::array<std::array<double, 2>, 4> PlanOf(const Earthwork& e, double grow, double ox, double oy) {
    const double c = std::cos(e.angle), s = std::sin(e.angle);
    const double l = e.length / 2 + grow, w = e.width / 2 + grow;
    std::array<std::array<double, 2>, 4> plan;
    const double corners[4][2] = {{-l, -w}, {l, -w}, {l, w}, {-l, w}};
    for (size_t i = 0; i < 4; ++i)
        plan[i] = {ox + e.cx + c * corners[i][0] - s * corners[i][1],
                   oy + e.cy + s * corners[i][0] + c * corners[i][1]};
    return plan;
}

std::vector<LinkStep> StepsOf(const Earthwork& e, double ox, double oy) {
    std::vector<LinkStep> steps;
    const std::array<std::array<double, 2>, 4> plan = PlanOf(e, 0.0, ox, oy);
    std::array<double, 4> level{}, deep{}, high{};
    for (size_t i = 0; i < 4; ++i) {
        level[i] = e.level + e.fall * (i == 1 || i == 2 ? 1.0 : -1.0);
        deep[i] = 20.0;
        high[i] = 120.0;
    }
    if (e.cut) {
        LinkStep cut;
        cut.operation = APISolid_SubtractUpwards;
        cut.bodies.push_back(Prism(plan, level, high));
        steps.push_back(std::move(cut));
    }
    if (e.fill) {
        LinkStep fill;
        fill.operation = APISolid_Add;
        // The fill spreads a little past the cut, as a slope's foot does.
        fill.bodies.push_back(Prism(PlanOf(e, 3.0, ox, oy), deep, level));
        steps.push_back(std::move(fill));
    }
    return steps;
}

class EarthworkIslandsTest : public ProjectHostTest {
protected:
    // The creased terrain of 21 x 21 jittered points over 200 x 200 m moved by (ox, oy): its solid.
    void PlaceTerrain(double ox, double oy, uint32_t seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> jitter(-3.0, 3.0);
        std::vector<API_Coord3D> points;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j) {
                const bool edge = i == 0 || j == 0 || i == 20 || j == 20;
                const double x = 10.0 * i + (edge ? 0.0 : jitter(rng)), y = 10.0 * j + (edge ? 0.0 : jitter(rng));
                points.push_back({ox + x, oy + y, Ground(x, y, &rng)});
            }
        API_Guid mesh = {};
        ASSERT_EQ(Db().PlaceMeshFromPoints(points, 1, "", &mesh), NoError) << Db().LastRefusal();
        ModelStore& models = host->Project().models;
        std::string why;
        base_ = models.MeshSolidOf(mesh, &why);
        std::vector<LinkStep> none;
        ASSERT_TRUE(base_) << why;
        ASSERT_TRUE(models.MeshStepsOf(mesh, &none, &surfaceVertices_, &why)) << why;
    }
    double Whole(const std::vector<LinkStep>& steps) {
        EarthworkChain whole;
        std::string why;
        EXPECT_EQ(whole.Run(base_, surfaceVertices_, steps, true, &why), NoError) << why;
        EXPECT_FALSE(whole.Partial());
        return whole.Volume();
    }
    std::shared_ptr<const ModelBody> base_;
    int32_t surfaceVertices_ = 0;
};

// Earthworks in clusters over the terrain: some overlap (their island is one), some lie apart.
std::vector<Earthwork> Drawn(std::mt19937* rng) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int count = 2 + int((*rng)() % 4);
    std::vector<Earthwork> works;
    for (int k = 0; k < count; ++k) {
        Earthwork e;
        // Half of them near an earlier one.
        if (k > 0 && unit(*rng) < 0.5) {
            const Earthwork& near = works[(*rng)() % works.size()];
            e.cx = near.cx + 20.0 * (unit(*rng) - 0.5);
            e.cy = near.cy + 20.0 * (unit(*rng) - 0.5);
        } else {
            e.cx = 30.0 + 140.0 * unit(*rng);
            e.cy = 30.0 + 140.0 * unit(*rng);
        }
        e.length = 15.0 + 40.0 * unit(*rng);
        e.width = 6.0 + 10.0 * unit(*rng);
        e.angle = 3.14159 * unit(*rng);
        e.level = 58.0 + 14.0 * unit(*rng);
        e.fall = 2.0 * (unit(*rng) - 0.5);
        const int kind = int((*rng)() % 3);
        e.cut = kind != 1;
        e.fill = kind != 0;
        works.push_back(e);
    }
    return works;
}

TEST_F(EarthworkIslandsTest, IslandsGiveWhatTheWholeSolidGivesForOverlappingEarthworksInAnyOrder) {
    ASSERT_NO_FATAL_FAILURE(PlaceTerrain(0.0, 0.0, 7));
    std::mt19937 rng(2024);
    int severalIslands = 0, joined = 0, cases = 0;
    for (int round = 0; round < 14; ++round) {
        const std::vector<Earthwork> works = Drawn(&rng);
        std::vector<LinkStep> steps;
        for (const Earthwork& e : works)
            for (LinkStep& s : StepsOf(e, 0.0, 0.0)) steps.push_back(std::move(s));
        // Links in random order, as a user edits and adds them.
        std::shuffle(steps.begin(), steps.end(), rng);
        EarthworkChain islands;
        std::string why;
        ASSERT_EQ(islands.Run(base_, surfaceVertices_, steps, false, &why), NoError) << why;
        ASSERT_TRUE(islands.Partial()) << "round " << round;
        EXPECT_TRUE(islands.Failures().empty()) << "round " << round;
        EXPECT_EQ(islands.Volume(), Whole(steps)) << "round " << round;
        severalIslands += islands.Islands() > 1 ? 1 : 0;
        joined += islands.Islands() < works.size() ? 1 : 0;
        ++cases;
        // The body read back bounds the same solid.
        ModelBody body;
        int32_t surface = 0;
        ASSERT_TRUE(islands.Body(&body, &surface, &why)) << why;
        EarthworkChain reread;
        ASSERT_EQ(reread.Run(std::make_shared<const ModelBody>(body), surface, {}, true, &why), NoError)
            << why << " round " << round << " islands " << islands.Islands() << " of " << works.size();
        EXPECT_EQ(reread.Volume(), islands.Volume()) << "round " << round;
        // As the calculation asks: the newest link taken away one at a time, and a link taken out from before the
        // last one; each from the kept islands, the same number as the whole computed anew.
        for (size_t m = steps.size(); m-- > 0;) {
            const std::vector<LinkStep> first(steps.begin(), steps.begin() + long(m));
            double volume = 0.0;
            bool partial = false;
            ASSERT_EQ(islands.VolumeOf(base_, surfaceVertices_, first, &volume, &partial, &why), NoError) << why;
            EXPECT_EQ(volume, Whole(first)) << "round " << round << ", " << m << " links";
            if (m >= 2) {
                std::vector<LinkStep> without(steps.begin(), steps.begin() + long(m + 1));
                without.erase(without.begin() + long(m - 2));
                ASSERT_EQ(islands.VolumeOf(base_, surfaceVertices_, without, &volume, &partial, &why), NoError) << why;
                EXPECT_EQ(volume, Whole(without)) << "round " << round << ", link " << m - 2 << " out";
            }
        }
    }
    EXPECT_EQ(cases, 14);
    EXPECT_GT(severalIslands, 3);
    EXPECT_GT(joined, 3);
}

TEST_F(EarthworkIslandsTest, ALinkAddedComputesItsOwnIslandAlone) {
    // Six earthworks apart, each a cut and a fill, added one after another: each run applies the two new steps
    // alone, the kept islands serving the others; the newest link taken away again costs no operation.
    ASSERT_NO_FATAL_FAILURE(PlaceTerrain(0.0, 0.0, 9));
    EarthworkChain chain;
    std::vector<LinkStep> steps;
    std::string why;
    for (int k = 0; k < 6; ++k) {
        // 70 m apart: their columns (10 m triangles round faces 20 m across) share no corner.
        Earthwork e{30.0 + 70.0 * (k % 3), 40.0 + 120.0 * (k / 3), 14.0, 6.0, 0.3 * k, 62.0 + k, 0.5, true, true};
        for (LinkStep& s : StepsOf(e, 0.0, 0.0)) steps.push_back(std::move(s));
        ASSERT_EQ(chain.Run(base_, surfaceVertices_, steps, false, &why), NoError) << why;
        EXPECT_EQ(chain.StepsApplied(), 2u) << "earthwork " << k;
        EXPECT_EQ(chain.Islands(), size_t(k + 1));
    }
    const double all = chain.Volume();
    EXPECT_EQ(all, Whole(steps));
    double volume = 0.0;
    bool partial = false;
    const std::vector<LinkStep> shorter(steps.begin(), steps.end() - 1);
    ASSERT_EQ(chain.VolumeOf(base_, surfaceVertices_, shorter, &volume, &partial, &why), NoError) << why;
    EXPECT_EQ(volume, Whole(shorter));
    ASSERT_EQ(chain.Run(base_, surfaceVertices_, shorter, false, &why), NoError) << why;
    EXPECT_EQ(chain.StepsApplied(), 0u);
    ASSERT_EQ(chain.Run(base_, surfaceVertices_, steps, false, &why), NoError) << why;
    EXPECT_EQ(chain.StepsApplied(), 0u);
    EXPECT_EQ(chain.Volume(), all);
}

TEST_F(EarthworkIslandsTest, ASiteMovedFarIntoProjectedCoordinatesGivesTheSameVolumes) {
    // The same terrain and earthworks at (0, 0) and moved by up to 10^7 m: the whole volume and what each link
    // takes or adds agree to 10^-6 of them.
    std::mt19937 rng(77);
    const std::vector<Earthwork> works = Drawn(&rng);
    const std::array<std::array<double, 2>, 4> offsets = {
        {{0.0, 0.0}, {500000.0, 6600000.0}, {900000.0, 7900000.0}, {10000000.0, 10000000.0}}};
    std::vector<std::vector<double>> volumes;
    for (const auto& [ox, oy] : offsets) {
        SCOPED_TRACE("offset " + std::to_string(ox) + " " + std::to_string(oy));
        ASSERT_NO_FATAL_FAILURE(PlaceTerrain(ox, oy, 5));
        std::vector<LinkStep> steps;
        for (const Earthwork& e : works)
            for (LinkStep& s : StepsOf(e, ox, oy)) steps.push_back(std::move(s));
        EarthworkChain chain;
        std::string why;
        std::vector<double> v;
        for (size_t m = 0; m <= steps.size(); ++m) {
            const std::vector<LinkStep> first(steps.begin(), steps.begin() + long(m));
            ASSERT_EQ(chain.Run(base_, surfaceVertices_, first, false, &why), NoError) << why;
            EXPECT_TRUE(chain.Failures().empty());
            v.push_back(chain.Volume());
        }
        volumes.push_back(v);
    }
    for (size_t k = 1; k < volumes.size(); ++k)
        for (size_t m = 0; m < volumes[0].size(); ++m) {
            EXPECT_NEAR(volumes[k][m], volumes[0][m], 1e-6 * volumes[0][m]) << "offset " << k << ", " << m << " links";
            if (m == 0) continue;
            const double change = volumes[0][m] - volumes[0][m - 1], moved = volumes[k][m] - volumes[k][m - 1];
            EXPECT_NEAR(moved, change, 1e-6 * std::abs(change) + 1e-6) << "offset " << k << ", link " << m;
        }
}

}  // namespace earthwork_islands_test
