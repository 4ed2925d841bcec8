// Earthworks where surveyors' data lies: the same bodies wherever the site is placed (projected coordinates up to
// 10^7 m), corridors on creased ground that build or say why, slopes that end at their first daylight (against an
// integration written here, on terrains whose every grid cell is planar, so that the test reads their height by
// interpolation), walls on an earthwork's edge that stop its slopes, a retaining wall's footprint kept in the
// ground, a deck lying on the ground that draws no daylight, and a new earthwork that rebuilds only the bodies
// near it.
#include "AddOnParts.hpp"
#include "assembly/HostProject.hpp"
#include "model3d/EarthworkLinks.hpp"
#include "model3d/ExactSolid.hpp"
#include "model3d/ModelStore.hpp"
#include "model3d/SolidBooleans.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace earthwork_sites_test {

using XY = std::pair<double, double>;
using Rows = std::vector<std::vector<double>>;

// The site at (0, 0) and at two projected positions (UTM-like, the second near 10^7 m).
const XY kSites[] = {{0.0, 0.0}, {500000.37, 6600000.81}, {900000.13, 7900000.59}};

// A terrain whose heights are f(i) + g(j) at the grid's points, planar over each cell: either diagonal gives the
// same surface, so its height anywhere is read by interpolation.
struct PlanarCells {
    double step = 10;
    std::vector<double> f, g;
    double At(double x, double y) const {
        const auto profile = [&](const std::vector<double>& p, double v) {
            const size_t i = std::min(size_t(std::max(v, 0.0) / step), p.size() - 2);
            return p[i] + (p[i + 1] - p[i]) * (v / step - double(i));
        };
        return profile(f, x) + profile(g, y);
    }
    double Side() const { return step * double(f.size() - 1); }
};

// Creased ground of five kinds over [0, 200]^2: a V valley, a ridge, a pit, a steep bank, or rough hills.
PlanarCells CreasedGround(int kind, std::mt19937* rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    PlanarCells t;
    const double g = 0.1 + 0.4 * u(*rng), c = 10.0 * std::round(6 + 8 * u(*rng));
    for (int i = 0; i <= 20; ++i) {
        const double x = 10.0 * i, rough = (u(*rng) - 0.5) * 2;
        switch (kind) {
            case 0: t.f.push_back(g * std::abs(x - c)); break;   // valley along y
            case 1: t.f.push_back(-g * std::abs(x - c)); break;  // ridge along y
            case 2: t.f.push_back(g * std::abs(x - c)); break;   // with g below, a pit
            case 3: t.f.push_back(x < c ? 0.0 : x < c + 10 ? 9.0 * g * 10 : 9.0 * g * 10 + rough); break;  // bank
            default: t.f.push_back((t.f.empty() ? 0.0 : t.f.back()) + rough * 2);
        }
        const double y = 10.0 * i;
        t.g.push_back(100 + (kind == 2 ? g * std::abs(y - c) : (u(*rng) - 0.5) * 1.5));
    }
    return t;
}

class EarthworkSitesTest : public EarthworkLinkTest {
protected:
    // The terrain over its grid, moved to `site`.
    API_Guid Terrain(const PlanarCells& t, const XY& site) {
        std::vector<API_Coord3D> grid;
        for (size_t i = 0; i < t.f.size(); ++i)
            for (size_t j = 0; j < t.g.size(); ++j)
                grid.push_back({site.first + t.step * double(i), site.second + t.step * double(j), t.f[i] + t.g[j]});
        API_Guid mesh = {};
        EXPECT_EQ(Db().PlaceMeshFromPoints(grid, 1, "T" + std::to_string(++placed), &mesh), NoError);
        return mesh;
    }
    API_Guid Earthwork(const std::string& part, const char16_t* role, const XY& at,
                       const std::map<std::string, double>& numbers, const std::map<std::string, Rows>& arrays) {
        return PlaceAddOnPart(Db(), host->Project().libraries, part, {at.first, at.second}, 0.0, 1,
                              {numbers, arrays, {{"operatore", role}}}, part + " " + std::to_string(++placed));
    }
    // The object's bodies on the mesh, each a closed solid that meets itself nowhere; the reason when it has none.
    std::string Sound(const API_Guid& mesh, const API_Guid& op, bool cut) {
        EXPECT_EQ(Link(mesh, op, cut ? APISolid_SubtractUpwards : APISolid_Add), NoError);
        std::string why, fault;
        const std::shared_ptr<const Model3D> model = host->Project().models.ModelOf(op, &why);
        if (!model) fault = "no model: " + why;
        if (model && !model->noBody.empty()) fault = model->noBody;
        for (size_t k = 0; model && fault.empty() && k < model->bodies.size(); ++k) {
            ExactSolid solid;
            if (!SolidFromBody(model->bodies[k], &solid))
                fault = "a body is not closed";
            else if (SelfIntersects(solid))
                fault = "a body crosses itself";
        }
        EXPECT_EQ(Unlink(mesh, op), NoError);
        return fault;
    }
    std::vector<std::vector<ModelPoint>> Daylight(const API_Guid& op) {
        std::vector<std::vector<ModelPoint>> lines;
        std::string why;
        EXPECT_TRUE(host->Project().models.DaylightOf(op, &lines, &why)) << why;
        return lines;
    }
    double HeightAt(const API_Guid& mesh, double x, double y) {
        double z = 0.0;
        std::string why;
        EXPECT_TRUE(host->Project().models.HeightAt(mesh, x, y, &z, &why)) << why;
        return z;
    }
    int placed = 0;
};

// A strip's edges (x, y, z rows relative to its left edge's start) along a centre line, `w` wide, at the heights
// `z(x, y)` of the plan point (relative to the site).
template <typename Z>
std::map<std::string, Rows> Edges(const std::vector<XY>& centre, double w, Z z, XY* origin) {
    const std::vector<XY> left = MitredOffset(centre, w / 2), right = MitredOffset(centre, -w / 2);
    *origin = left[0];
    Rows l, r;
    for (const XY& p : left) l.push_back({p.first - origin->first, p.second - origin->second, z(p.first, p.second)});
    for (const XY& p : right) r.push_back({p.first - origin->first, p.second - origin->second, z(p.first, p.second)});
    return {{"road_SX", l}, {"road_DX", r}};
}

// A random centre line of `n` points inside [30, 170]^2, bending by up to 120 degrees; empty when it leaves.
std::vector<XY> CentreLine(int n, std::mt19937* rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<XY> line = {{40 + 120 * u(*rng), 40 + 120 * u(*rng)}};
        double heading = 2 * std::acos(-1.0) * u(*rng);
        const double length = 140.0 / n;
        bool inside = true;
        for (int i = 1; i < n && inside; ++i) {
            if (i > 1) heading += (u(*rng) - 0.5) * 2 * (n > 8 ? 0.6 : 2.09);
            line.push_back(
                {line.back().first + length * std::cos(heading), line.back().second + length * std::sin(heading)});
            inside = line.back().first > 30 && line.back().first < 170 && line.back().second > 30 &&
                line.back().second < 170;
        }
        if (inside) return line;
    }
    return {};
}

double Length(const std::vector<std::vector<ModelPoint>>& lines) {
    double length = 0.0;
    for (const std::vector<ModelPoint>& line : lines)
        for (size_t k = 1; k < line.size(); ++k)
            length += std::hypot(line[k].x - line[k - 1].x, line[k].y - line[k - 1].y);
    return length;
}

// How far the points of `a` lie from the lines `b`, in plan or in height, at the worst.
double Apart(const std::vector<std::vector<ModelPoint>>& a, const std::vector<std::vector<ModelPoint>>& b) {
    double worst = 0.0;
    for (const std::vector<ModelPoint>& line : a)
        for (const ModelPoint& p : line) {
            double nearest = 1e300;
            for (const std::vector<ModelPoint>& other : b)
                for (size_t k = 1; k < other.size(); ++k) {
                    const ModelPoint &q = other[k - 1], &r = other[k];
                    const double dx = r.x - q.x, dy = r.y - q.y, len2 = dx * dx + dy * dy;
                    const double s = len2 > 0 ? std::clamp(((p.x - q.x) * dx + (p.y - q.y) * dy) / len2, 0.0, 1.0) : 0;
                    const double plan = std::hypot(p.x - q.x - s * dx, p.y - q.y - s * dy);
                    nearest = std::min(nearest, std::max(plan, std::abs(p.z - q.z - s * (r.z - q.z))));
                }
            worst = std::max(worst, nearest);
        }
    return worst;
}

TEST_F(EarthworkSitesTest, TheSameEarthworksMeasureAndMeetTheGroundAlikeWhereverTheSiteLies) {
    // Roads and railways of 2 to 16 points, level and draped, and plateaus (convex and not, level and sloped) on
    // creased ground, placed at (0, 0) and at projected positions: every volume within 1e-6 of it, every daylight
    // point within 1e-6 m.
    std::mt19937 rng(91);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const int points[] = {2, 3, 4, 6, 16};
    for (int round = 0; round < 10; ++round) {
        const PlanarCells ground = CreasedGround(round % 5, &rng);
        const bool plateau = round % 4 == 3, draped = round % 3 == 1;
        const std::string part = plateau ? (round % 8 == 7 ? "VY_SLOPED_PLATEAU" : "VY_PLATEAU")
                                         : (round % 2 == 0 ? "VY_RAILWAY" : "VY_ROAD");
        std::map<std::string, Rows> arrays;
        std::map<std::string, double> numbers;
        XY origin;
        if (plateau) {
            // An L or a convex quadrilateral round (100, 100).
            const std::vector<XY> outline = round % 8 == 7
                ? std::vector<XY>{{70, 70}, {130, 75}, {125, 125}, {75, 120}}
                : std::vector<XY>{{70, 70}, {130, 70}, {130, 100}, {100, 100}, {100, 130}, {70, 130}};
            origin = outline[0];
            Rows rows;
            for (const XY& p : outline) rows.push_back({p.first - origin.first, p.second - origin.second, 0, 0});
            arrays["perimetro_base"] = rows;
            numbers = {{"livello", ground.At(100, 100) + (u(rng) - 0.5) * 10},
                       {"slope_angle_cut", 0.5 + u(rng)},
                       {"slope_angle_fill", 0.5 + u(rng)},
                       {"slope", 0.04},
                       {"slope_direction", 1.0},
                       {"X_origo", 10},
                       {"Y_origo", 5}};
        } else {
            const std::vector<XY> centre = CentreLine(points[round % 5], &rng);
            ASSERT_FALSE(centre.empty());
            const double level = ground.At(centre[0].first, centre[0].second) + (u(rng) - 0.5) * 8;
            arrays = Edges(
                centre, 8, [&](double x, double y) { return draped ? ground.At(x, y) : level; }, &origin);
            for (const char* name : {"slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill"})
                numbers[name] = 0.6 + 0.6 * u(rng);
        }
        double baseCut = 0, baseFill = 0;
        std::vector<std::vector<ModelPoint>> baseDaylight;
        for (const XY& site : kSites) {
            SCOPED_TRACE(part + " round " + std::to_string(round) + " at " + std::to_string(site.first));
            const API_Guid mesh = Terrain(ground, site);
            const XY at = {site.first + origin.first, site.second + origin.second};
            const API_Guid cut = Earthwork(part, u"cut", at, numbers, arrays);
            const API_Guid fill = Earthwork(part, u"fill", at, numbers, arrays);
            const double measuredCut = Measured(mesh, cut, true), measuredFill = Measured(mesh, fill, false);
            EXPECT_EQ(Sound(mesh, cut, true), "");
            EXPECT_EQ(Sound(mesh, fill, false), "");
            ASSERT_EQ(Link(mesh, cut, APISolid_SubtractUpwards), NoError);
            std::vector<std::vector<ModelPoint>> daylight = Daylight(cut);
            for (std::vector<ModelPoint>& line : daylight)
                for (ModelPoint& p : line) p.x -= site.first, p.y -= site.second;
            if (site.first == 0.0) {
                baseCut = measuredCut, baseFill = measuredFill, baseDaylight = daylight;
                EXPECT_GT(measuredCut + measuredFill, 1.0);
                continue;
            }
            EXPECT_NEAR(measuredCut, baseCut, 1e-6 * baseCut + 1e-6);
            EXPECT_NEAR(measuredFill, baseFill, 1e-6 * baseFill + 1e-6);
            // The same lines, however the bodies' faces split them: each point lies on the other lines, at their
            // height there.
            EXPECT_NEAR(Length(daylight), Length(baseDaylight), 1e-6 * Length(baseDaylight));
            EXPECT_LT(Apart(daylight, baseDaylight), 1e-6);
            EXPECT_LT(Apart(baseDaylight, daylight), 1e-6);
        }
    }
}

// The cut (`cut`) or fill of a design surface over a grid of `h` cells, the part joined to its base (the cells
// `base` marks: the deck or platform) through cells where the ground stands above a cut's surface (below a fill's):
// what lies beyond the slopes' first daylight keeps its height.
template <typename Design, typename Base, typename Ground>
double JoinedVolume(double side, double h, bool cut, Design design, Base base, Ground ground) {
    const int n = int(side / h);
    std::vector<double> depth(size_t(n) * size_t(n), 0.0);
    std::vector<char> joined(depth.size(), 0), isBase(depth.size(), 0);
    std::vector<size_t> stack;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = (i + 0.5) * h, y = (j + 0.5) * h, z = design(x, y);
            if (!std::isfinite(z)) continue;
            const size_t k = size_t(i) * size_t(n) + size_t(j);
            depth[k] = cut ? ground(x, y) - z : z - ground(x, y);
            isBase[k] = base(x, y);
            if (isBase[k]) joined[k] = 1, stack.push_back(k);
        }
    while (!stack.empty()) {
        const size_t k = stack.back();
        stack.pop_back();
        const int i = int(k / size_t(n)), j = int(k % size_t(n));
        const int next[4][2] = {{i + 1, j}, {i - 1, j}, {i, j + 1}, {i, j - 1}};
        for (const auto& q : next) {
            if (q[0] < 0 || q[1] < 0 || q[0] >= n || q[1] >= n) continue;
            const size_t m = size_t(q[0]) * size_t(n) + size_t(q[1]);
            if (joined[m] || !(depth[m] > 0.0 || isBase[m])) continue;
            joined[m] = 1;
            stack.push_back(m);
        }
    }
    double volume = 0.0;
    for (size_t k = 0; k < depth.size(); ++k)
        if (joined[k]) volume += std::max(0.0, depth[k]) * h * h;
    return volume;
}

// The mitred distance from a convex counter-clockwise polygon: the largest distance outside any side's line.
double MitredDistance(const std::vector<XY>& poly, double x, double y) {
    double d = -1e300;
    for (size_t i = 0; i < poly.size(); ++i) {
        const XY &a = poly[i], &b = poly[(i + 1) % poly.size()];
        const double len = std::hypot(b.first - a.first, b.second - a.second);
        d = std::max(d, ((b.first - a.first) * (a.second - y) - (b.second - a.second) * (a.first - x)) / len);
    }
    return std::max(d, 0.0);
}

TEST_F(EarthworkSitesTest, CorridorsAndPlateausOnCreasedGroundBuildAndCutWhatJoinsThem) {
    // Valleys, ridges, pits, banks and rough hills: roads and railways of 2 to 8 points bending up to 120 degrees,
    // level and draped, build sound bodies or are refused for a reason the user can act on; plateaus and straight
    // roads cut and fill what an integration of their design surfaces, ended at the first daylight, gives.
    std::mt19937 rng(92);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const std::vector<std::string> reasons = {"rises more steeply than its slope", "turns back on itself",
                                              "edges cross each other"};
    int built = 0, refused = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const PlanarCells ground = CreasedGround(round % 5, &rng);
        const API_Guid mesh = Terrain(ground, {0, 0});
        const int kind = round % 4;  // 0, 1: bent corridor, 2: straight road, 3: plateau
        std::map<std::string, Rows> arrays;
        std::map<std::string, double> numbers;
        XY origin;
        std::string part = "VY_ROAD";
        double wantCut = -1, wantFill = -1;
        if (kind == 3) {
            part = "VY_PLATEAU";
            const double cx = 60 + 80 * u(rng), cy = 60 + 80 * u(rng), rx = 10 + 15 * u(rng), ry = 10 + 15 * u(rng);
            std::vector<XY> poly;
            for (int k = 0; k < 5; ++k)
                poly.push_back({cx + rx * std::cos(k * 1.2566 + 0.3), cy + ry * std::sin(k * 1.2566 + 0.3)});
            origin = poly[0];
            Rows rows;
            for (const XY& p : poly) rows.push_back({p.first - origin.first, p.second - origin.second, 0, 0});
            arrays["perimetro_base"] = rows;
            const double level = ground.At(cx, cy) + (u(rng) - 0.5) * 12, tc = 0.4 + 1.5 * u(rng), tf = 0.4 + u(rng);
            numbers = {{"livello", level}, {"slope_angle_cut", std::atan(tc)}, {"slope_angle_fill", std::atan(tf)}};
            const auto inside = [&](double x, double y) { return MitredDistance(poly, x, y) == 0.0; };
            wantCut = JoinedVolume(
                200, 0.25, true, [&](double x, double y) { return level + tc * MitredDistance(poly, x, y); }, inside,
                [&](double x, double y) { return ground.At(x, y); });
            wantFill = JoinedVolume(
                200, 0.25, false, [&](double x, double y) { return level - tf * MitredDistance(poly, x, y); }, inside,
                [&](double x, double y) { return ground.At(x, y); });
        } else {
            const std::vector<XY> centre = CentreLine(kind == 2 ? 2 : 2 + int(u(rng) * 7), &rng);
            ASSERT_FALSE(centre.empty());
            const bool draped = round % 3 == 0 && kind != 2;
            const double level = ground.At(centre[0].first, centre[0].second) + (u(rng) - 0.5) * 10, w = 8;
            part = round % 2 == 0 ? "VY_ROAD" : "VY_RAILWAY";
            arrays = Edges(
                centre, w, [&](double x, double y) { return draped ? ground.At(x, y) : level; }, &origin);
            const double t = 0.5 + 1.5 * u(rng);
            for (const char* name : {"slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill"})
                numbers[name] = std::atan(t);
            if (kind == 2) {
                // A level straight road: the deck, and beside it the slope t per metre from the nearer edge, out to
                // the upright ends.
                const double ux = centre[1].first - centre[0].first, uy = centre[1].second - centre[0].second;
                const double length = std::hypot(ux, uy);
                const auto along = [&](double x, double y) {
                    return ((x - centre[0].first) * ux + (y - centre[0].second) * uy) / length;
                };
                const auto across = [&](double x, double y) {
                    return std::abs((x - centre[0].first) * uy - (y - centre[0].second) * ux) / length;
                };
                const auto onDeck = [&](double x, double y) {
                    return along(x, y) >= 0 && along(x, y) <= length && across(x, y) <= w / 2;
                };
                for (const bool cut : {true, false}) {
                    const double v = JoinedVolume(
                        200, 0.25, cut,
                        [&](double x, double y) {
                            if (along(x, y) < 0 || along(x, y) > length) return std::nan("");
                            return level + (cut ? t : -t) * std::max(0.0, across(x, y) - w / 2);
                        },
                        onDeck, [&](double x, double y) { return ground.At(x, y); });
                    (cut ? wantCut : wantFill) = v;
                }
            }
        }
        const API_Guid cut = Earthwork(part, u"cut", origin, numbers, arrays);
        const API_Guid fill = Earthwork(part, u"fill", origin, numbers, arrays);
        bool sound = true;
        for (const API_Guid& op : {cut, fill}) {
            const std::string why = Sound(mesh, op, op == cut);
            bool actionable = why.empty();
            for (const std::string& r : reasons) actionable = actionable || why.find(r) != std::string::npos;
            EXPECT_TRUE(actionable) << part << ": " << why;
            (why.empty() ? built : refused) += 1;
            sound = sound && why.empty();
        }
        if (!sound) continue;
        const double measuredCut = Measured(mesh, cut, true), measuredFill = Measured(mesh, fill, false);
        if (wantCut >= 0) {
            EXPECT_NEAR(measuredCut, wantCut, 5e-3 * wantCut + 2.0) << part;
            EXPECT_NEAR(measuredFill, wantFill, 5e-3 * wantFill + 2.0) << part;
        }
        // Calculated on the terrain with both: the final ground against the original.
        ASSERT_EQ(Link(mesh, cut, APISolid_SubtractUpwards), NoError);
        ASSERT_EQ(Link(mesh, fill, APISolid_Add), NoError);
        double removed = 0, added = 0;
        std::string why;
        EXPECT_TRUE(host->Project().models.ChangesOf(mesh, &removed, &added, &why)) << part << ": " << why;
    }
    EXPECT_GT(built, 60);
}

TEST_F(EarthworkSitesTest, AKnollPastTheSlopesFirstDaylightKeepsItsHeight) {
    // A straight level road cut 5 m into flat ground with 25 degree slopes, a steep knoll (a ridge along it) 117 m
    // off its edge: the slope meets the ground 10.7 m out and passes 10.4 m under the knoll's top, but the knoll is
    // not joined to the road: the cut is the road's own, L (w d + d^2 / t), and the knoll keeps its top. At every
    // site.
    const double w = 8, d = 5, t = std::tan(25 * std::acos(-1.0) / 180), length = 100;
    PlanarCells ground;
    ground.step = 5;
    for (int i = 0; i <= 60; ++i) {
        const double x = 5.0 * i;
        // Along x: flat, then the knoll's ridge 117 m off the road's left edge (x = 58 + 117), 60 m high.
        ground.f.push_back(std::max(0.0, 60 - 6 * std::abs(x - 175)));
        ground.g.push_back(100);
    }
    for (const XY& site : kSites) {
        SCOPED_TRACE(site.first);
        const API_Guid mesh = Terrain(ground, site);
        // The road along y at x = 50 .. 58, its left edge on the knoll's side.
        const Rows left = {{0, 0, 100 - d}, {0, -length, 100 - d}}, right = {{-w, 0, 100 - d}, {-w, -length, 100 - d}};
        std::map<std::string, double> slopes;
        for (const char* name : {"slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill"})
            slopes[name] = std::atan(t);
        const API_Guid cut = Earthwork("VY_ROAD", u"cut", {site.first + 58, site.second + 250}, slopes,
                                       {{"road_SX", left}, {"road_DX", right}});
        EXPECT_NEAR(Measured(mesh, cut, true), length * (w * d + d * d / t), 1e-6 * length * w * d);
        ASSERT_EQ(Link(mesh, cut, APISolid_SubtractUpwards), NoError);
        EXPECT_NEAR(HeightAt(mesh, site.first + 175, site.second + 200), 160.0, 1e-9);
        EXPECT_NEAR(HeightAt(mesh, site.first + 58 + 0.5 * d / t, site.second + 200), 100 - d / 2, 1e-9);
        // Where the slopes meet the ground: along the road on both sides, none round the knoll.
        for (const std::vector<ModelPoint>& line : Daylight(cut))
            for (const ModelPoint& p : line) {
                const double x = p.x - site.first;
                EXPECT_TRUE(std::abs(x - (58 + d / t)) < 1e-6 || std::abs(x - (50 - d / t)) < 1e-6) << x;
            }
    }
}

TEST_F(EarthworkSitesTest, ADeckLyingOnTheGroundDrawsNoDaylight) {
    // Roads draped on tilted planes (their edges' heights the plane's): nothing cut or filled, and no daylight
    // scribbled along the deck.
    std::mt19937 rng(93);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int round = 0; round < 6; ++round) {
        PlanarCells plane;
        const double gx = (u(rng) - 0.5) * 0.4, gy = (u(rng) - 0.5) * 0.4;
        for (int i = 0; i <= 20; ++i) plane.f.push_back(gx * 10 * i), plane.g.push_back(100 + gy * 10 * i);
        const XY site = kSites[size_t(round % 3)];
        const API_Guid mesh = Terrain(plane, site);
        const std::vector<XY> centre = CentreLine(2 + round % 3, &rng);
        ASSERT_FALSE(centre.empty());
        XY origin;
        const auto edges = Edges(
            centre, 6, [&](double x, double y) { return plane.At(x, y); }, &origin);
        for (const char16_t* role : {u"cut", u"fill"}) {
            const API_Guid op =
                Earthwork("VY_ROAD", role, {site.first + origin.first, site.second + origin.second}, {}, edges);
            EXPECT_NEAR(Measured(mesh, op, role[0] == u'c'), 0.0, 1e-6) << round;
            ASSERT_EQ(Link(mesh, op, role[0] == u'c' ? APISolid_SubtractUpwards : APISolid_Add), NoError);
            EXPECT_TRUE(Daylight(op).empty()) << round;
            EXPECT_EQ(Unlink(mesh, op), NoError);
        }
    }
}

// Whether (x, y) lies inside the ring (its points in order, the last joined to the first) and farther than `margin`
// from its sides.
bool WellInside(const std::vector<XY>& ring, double x, double y, double margin) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const XY &p = ring[i], &q = ring[j];
        if ((p.second > y) != (q.second > y) &&
            x < p.first + (q.first - p.first) * (y - p.second) / (q.second - p.second))
            inside = !inside;
        const double dx = q.first - p.first, dy = q.second - p.second, len2 = dx * dx + dy * dy;
        const double s = len2 > 0 ? std::clamp(((x - p.first) * dx + (y - p.second) * dy) / len2, 0.0, 1.0) : 0;
        if (std::hypot(x - p.first - s * dx, y - p.second - s * dy) <= margin) return false;
    }
    return inside;
}

TEST_F(EarthworkSitesTest, ADeckDrapedOnCreasedGroundDrawsNoDaylightOnItself) {
    // Roads draped on creased and rough ground (their edges' points at the ground's heights, straight between them):
    // the deck leaves the ground between its points, but no daylight is drawn across the deck itself, only beside it.
    std::mt19937 rng(94);
    for (int round = 0; round < 6; ++round) {
        const PlanarCells ground = CreasedGround(round % 2 == 0 ? 0 : 4, &rng);
        const XY site = kSites[size_t(round % 3)];
        const API_Guid mesh = Terrain(ground, site);
        const std::vector<XY> centre = CentreLine(2 + round % 4, &rng);
        ASSERT_FALSE(centre.empty());
        XY origin;
        const auto edges = Edges(
            centre, 8, [&](double x, double y) { return ground.At(x, y); }, &origin);
        std::vector<XY> deck;
        for (const char* side : {"road_SX", "road_DX"}) {
            std::vector<XY> points;
            for (const std::vector<double>& r : edges.at(side))
                points.push_back({site.first + origin.first + r[0], site.second + origin.second + r[1]});
            if (std::string(side) == "road_DX") std::reverse(points.begin(), points.end());
            deck.insert(deck.end(), points.begin(), points.end());
        }
        for (const char16_t* role : {u"cut", u"fill"}) {
            const API_Guid op =
                Earthwork("VY_ROAD", role, {site.first + origin.first, site.second + origin.second}, {}, edges);
            ASSERT_EQ(Link(mesh, op, role[0] == u'c' ? APISolid_SubtractUpwards : APISolid_Add), NoError);
            int onDeck = 0;
            for (const std::vector<ModelPoint>& line : Daylight(op))
                for (size_t k = 1; k < line.size(); ++k)
                    onDeck += WellInside(deck, (line[k - 1].x + line[k].x) / 2, (line[k - 1].y + line[k].y) / 2, 0.01);
            EXPECT_EQ(onDeck, 0) << "round " << round;
            EXPECT_EQ(Unlink(mesh, op), NoError);
        }
    }
}

TEST_F(EarthworkSitesTest, WallsOnAnEarthworksEdgeStopItsSlopes) {
    // A plateau a x b cut d into flat ground, its slopes reaching r = d / t out: a wall drawn on its east side (2
    // points) takes off that side's slope, b d r / 2, with its mitred corners, t r^3 / 6 each; one round its
    // north-east corner, the east and the north slopes; one closed round it, every slope. A road cut into flat ground
    // with a wall on either edge keeps only the other side's slope.
    const double a = 40, b = 20, d = 3, t = 1.5, r = d / t;
    const double whole = d * (a * b + (a + b) * r + 4 * r * r / 3);
    const double east = b * d * r / 2 + t * r * r * r / 3, north = a * d * r / 2 + t * r * r * r / 3;
    const Rows rectangle = {{0, 0, 0, 0}, {a, 0, 0, 0}, {a, b, 0, 0}, {0, b, 0, 0}};
    struct Case {
        std::vector<double> path;  // x, y, z triples relative to the plateau's first corner
        double expected;
    };
    const Case cases[] = {
        {{a, 0, 0, a, b, 0}, whole - east},
        {{a, 0, 0, a, b, 0, 0, b, 0}, whole - east - north},
        {{0, 0, 0, a, 0, 0, a, b, 0, 0, b, 0, 0, 0, 0}, d * a * b},
    };
    PlanarCells flat;
    for (int i = 0; i <= 20; ++i) flat.f.push_back(0), flat.g.push_back(100);
    for (const XY& site : kSites) {
        const API_Guid mesh = Terrain(flat, site);
        for (const Case& c : cases) {
            const API_Guid cut = Earthwork("VY_PLATEAU", u"cut", {site.first + 80, site.second + 90},
                                           {{"livello", 100 - d}, {"slope_angle_cut", std::atan(t)}},
                                           {{"perimetro_base", rectangle},
                                            {"nodi_ostacoli", {{double(c.path.size() / 3)}}},
                                            {"ostacolo", {c.path}}});
            EXPECT_NEAR(Measured(mesh, cut, true), c.expected, 1e-6 * c.expected) << c.path.size() / 3 << " points";
        }
        const double w = 8, length = 60;
        const Rows left = {{0, 0, 100 - d}, {length, 0, 100 - d}}, right = {{0, -w, 100 - d}, {length, -w, 100 - d}};
        for (const double side : {0.0, -w}) {
            const API_Guid road = Earthwork("VY_ROAD", u"cut", {site.first + 60, site.second + 120},
                                            {{"slope_SX_cut", std::atan(t)}, {"slope_DX_cut", std::atan(t)}},
                                            {{"road_SX", left},
                                             {"road_DX", right},
                                             {"nodi_ostacoli", {{2}}},
                                             {"ostacolo", {{-10, side, 0, length + 10, side, 0}}}});
            EXPECT_NEAR(Measured(mesh, road, true), length * (w * d + d * r / 2), 1e-6 * length * w * d) << side;
        }
    }
}

TEST_F(EarthworkSitesTest, ASlopeEndsAtItsFirstDaylightOnTheGroundEarlierEarthworksLeave) {
    // On flat ground, a straight level road along y is made first: a cut d deep (or a fill d high) with slopes of
    // tangent t. Then a level plateau b x c beside it, h above the ground (a fill) or below it (a cut), its slopes of
    // tangent s meeting the ground at h / s, a little short of the road's slope: its own figure alone,
    // h (b c + (b + c) h / s + 4 h^2 / (3 s^2)). Its slope's plane, run on past that line, passes over the road's cut
    // (under its fill) beyond it: the road's ground there keeps its height.
    std::mt19937 rng(9101);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    PlanarCells flat;
    for (int i = 0; i <= 30; ++i) flat.f.push_back(0), flat.g.push_back(100);
    const double w = 8, length = 260, b = 30, c = 100;
    for (int round = 0; round < 3; ++round) {
        const bool fill = round != 1;  // the plateau's role; the road does the other
        const double d = 3 + 2 * u(rng), h = 2 + 3 * u(rng), t = std::tan((40 + 10 * u(rng)) * std::acos(-1.0) / 180);
        const double s = std::tan((16 + 6 * u(rng)) * std::acos(-1.0) / 180);
        // The gap between the plateau's daylight and the road's: narrow enough that the run-on plane crosses the
        // road's slope within the plateau's reach.
        const double gap = (0.2 + 0.3 * u(rng)) * d * (1 - s / t) / s;
        const double x0 = 58 + d / t + h / s + gap;
        const double road = length * (w * d + d * d / t),
                     plateau = h * (b * c + (b + c) * h / s + 4 * h * h / (3 * s * s));
        const XY site = kSites[size_t(round)];
        SCOPED_TRACE("round " + std::to_string(round) + (fill ? ", a fill" : ", a cut") + " beside the road");
        const API_Guid mesh = Terrain(flat, site);
        const double deck = fill ? 100 - d : 100 + d;
        const Rows left = {{0, 0, deck}, {0, -length, deck}}, right = {{-w, 0, deck}, {-w, -length, deck}};
        std::map<std::string, double> slopes;
        for (const char* name : {"slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill"})
            slopes[name] = std::atan(t);
        const API_Guid first = Earthwork("VY_ROAD", fill ? u"cut" : u"fill", {site.first + 58, site.second + 280},
                                         slopes, {{"road_SX", left}, {"road_DX", right}});
        EXPECT_NEAR(Measured(mesh, first, fill), road, 1e-6 * road);
        ASSERT_EQ(Link(mesh, first, fill ? APISolid_SubtractUpwards : APISolid_Add), NoError);
        const Rows rectangle = {{0, 0, 0, 0}, {b, 0, 0, 0}, {b, c, 0, 0}, {0, c, 0, 0}};
        const API_Guid second = Earthwork("VY_PLATEAU", fill ? u"fill" : u"cut", {site.first + x0, site.second + 100},
                                          {{"livello", fill ? 100 + h : 100 - h},
                                           {"slope_angle_cut", std::atan(s)},
                                           {"slope_angle_fill", std::atan(s)}},
                                          {{"perimetro_base", rectangle}});
        EXPECT_NEAR(Measured(mesh, second, !fill), plateau, 1e-6 * plateau);
        ASSERT_EQ(Link(mesh, second, fill ? APISolid_Add : APISolid_SubtractUpwards), NoError);
        // The road's slope near its foot, beside the plateau's middle, and the plateau's own slope halfway.
        const double onRoadSlope = 58 + 0.2 * d / t;
        EXPECT_NEAR(HeightAt(mesh, site.first + onRoadSlope, site.second + 150), fill ? 100 - 0.8 * d : 100 + 0.8 * d,
                    1e-9);
        EXPECT_NEAR(HeightAt(mesh, site.first + x0 - 0.5 * h / s, site.second + 150), fill ? 100 + h / 2 : 100 - h / 2,
                    1e-9);
    }
}

TEST_F(EarthworkSitesTest, ASlopeReachesNoGroundRoundWhatStandsInItsWay) {
    // On flat ground a level road cut d deep runs diagonally (slopes of tangent t); then a level plateau h above the
    // ground with slopes of tangent s, the road's cut passing under its west side. West of that side, over the road,
    // the plateau's slope stays above the road's floor out to (h + d) / s, but a point there whose steepest line back
    // to the side first crosses the untouched ground (where the slope meets it h / s out) is past its first
    // daylight: the road's floor keeps its height there, while the slope holds in the cut just beside the side.
    const double d = 4, w = 6, t = 1.5, h = 2, s = std::tan(15 * std::acos(-1.0) / 180), x0 = 150;
    PlanarCells flat;
    for (int i = 0; i <= 30; ++i) flat.f.push_back(0), flat.g.push_back(100);
    for (const XY& site : kSites) {
        SCOPED_TRACE(site.first);
        const API_Guid mesh = Terrain(flat, site);
        XY origin;
        const std::map<std::string, Rows> edges = Edges(
            {{x0 - 60, x0 - 60}, {x0 + 60, x0 + 60}}, w, [&](double, double) { return 100 - d; }, &origin);
        std::map<std::string, double> slopes;
        for (const char* name : {"slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill"})
            slopes[name] = std::atan(t);
        const API_Guid road =
            Earthwork("VY_ROAD", u"cut", {site.first + origin.first, site.second + origin.second}, slopes, edges);
        ASSERT_EQ(Link(mesh, road, APISolid_SubtractUpwards), NoError);
        const Rows rectangle = {{0, 0, 0, 0}, {30, 0, 0, 0}, {30, 80, 0, 0}, {0, 80, 0, 0}};
        const API_Guid plateau =
            Earthwork("VY_PLATEAU", u"fill", {site.first + x0, site.second + 100},
                      {{"livello", 100 + h}, {"slope_angle_cut", std::atan(s)}, {"slope_angle_fill", std::atan(s)}},
                      {{"perimetro_base", rectangle}});
        ASSERT_EQ(Link(mesh, plateau, APISolid_Add), NoError);
        // On the road's floor 19 m west of the side: the slope would stand at 100 + h - 19 s there.
        EXPECT_NEAR(HeightAt(mesh, site.first + x0 - 19, site.second + x0 - 19), 100 - d, 1e-9);
        // In the cut 2 m west of the side, its steepest line all over the road: the slope holds.
        EXPECT_NEAR(HeightAt(mesh, site.first + x0 - 2, site.second + x0 - 1), 100 + h - 2 * s, 1e-9);
        // The plateau's slope on the flat ground, halfway down.
        EXPECT_NEAR(HeightAt(mesh, site.first + x0 - 0.5 * h / s, site.second + 110), 100 + h / 2, 1e-9);
    }
}

TEST_F(EarthworkSitesTest, InAMitreASlopeRunsStraightFromItsCornerAndEndsAtItsFirstDaylight) {
    // A square plateau cut d deep into flat ground, slopes of tangent t meeting it r = d / t out; a ridge H high
    // along x, its south foot inside the north slope's daylight, so that its earth joins the cut there. Beyond the
    // north-east corner, east of the mitre, the surface is the east slope's plane, and the slope runs straight out
    // from the corner: a point p on the ridge's flank there whose line from the corner first crosses the flat
    // ground past r (where the slope stands over it) keeps its height, though the east plane's own steepest line
    // back to the mitre stays in the ridge's earth. Over the north slope the ridge is cut; in the corner, short of
    // r, the slope holds.
    std::mt19937 rng(20261216);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double step = 2, corner = 100;
    for (int round = 0; round < 4; ++round) {
        const double d = 3 + 2 * u(rng), t = 0.4 + 0.2 * u(rng), r = d / t;
        // The ridge's foot (a grid line) inside r, its crest 4 to 8 m past the foot.
        const double foot = step * std::floor((r - 1) / step), crest = foot + step * (2 + std::floor(3 * u(rng)));
        const double h = 12 + 6 * u(rng);
        PlanarCells ground;
        ground.step = step;
        for (int i = 0; i <= 100; ++i) {
            const double y = step * i - corner;
            ground.f.push_back(0);
            ground.g.push_back(100 + h * std::max(0.0, 1 - std::abs(y - crest) / (crest - foot)));
        }
        // p on the ridge's south flank, a quarter of the way up from its crest, east of the mitre: its line from
        // the corner lies on flat ground while its y is under the foot, above it past r.
        const double py = crest - 0.25 * (crest - foot), groundAtP = 100 + 0.75 * h;
        const double lo = std::max(py + 1, 1.25 * r * py / foot), hi = (groundAtP - 100 + d) / t - 1;
        ASSERT_LT(lo, hi) << "round " << round;
        const double px = lo + (hi - lo) * (0.25 + 0.5 * u(rng));
        const XY site = kSites[size_t(round) % std::size(kSites)];
        SCOPED_TRACE("round " + std::to_string(round) + " at " + std::to_string(site.first));
        const API_Guid mesh = Terrain(ground, site);
        const double b = 40;
        const Rows square = {{0, 0, 0, 0}, {b, 0, 0, 0}, {b, b, 0, 0}, {0, b, 0, 0}};
        const API_Guid plateau =
            Earthwork("VY_PLATEAU", u"cut", {site.first + corner - b, site.second + corner - b},
                      {{"livello", 100 - d}, {"slope_angle_cut", std::atan(t)}, {"slope_angle_fill", std::atan(t)}},
                      {{"perimetro_base", square}});
        ASSERT_EQ(Link(mesh, plateau, APISolid_SubtractUpwards), NoError);
        EXPECT_NEAR(HeightAt(mesh, site.first + corner + px, site.second + corner + py), groundAtP, 1e-6)
            << "p (" << px << ", " << py << ") past the corner, its slope " << 100 - d + t * px;
        // The ridge over the north slope, the same way up its flank: cut to the slope.
        EXPECT_NEAR(HeightAt(mesh, site.first + corner - b / 2, site.second + corner + py), 100 - d + t * py, 1e-6);
        // In the corner, east of the mitre and short of r: the east slope.
        EXPECT_NEAR(HeightAt(mesh, site.first + corner + 0.6 * r, site.second + corner + 0.3 * r), 100 - d + 0.6 * d,
                    1e-6);
    }
}

TEST_F(EarthworkSitesTest, ARetainingWallsFootprintStaysPartOfTheGround) {
    // A retaining wall on a road's edge, which the terrain subtracts downwards from: the ground under it is found
    // (no hole down to the floor), at its underside, and the volume the calculation takes from the final ground
    // counts the footprint as the rest of the cut.
    PlanarCells flat;
    for (int i = 0; i <= 20; ++i) flat.f.push_back(0), flat.g.push_back(100);
    const API_Guid mesh = Terrain(flat, {0, 0});
    const double length = 40, thickness = 0.5, d = 2;
    const Rows near = {{0, 0, 100 - d, 0}, {length, 0, 100 - d, 0}},
               far = {{0, thickness, 100 - d, 0}, {length, thickness, 100 - d, 0}};
    const API_Guid wall = PlaceAddOnPart(
        Db(), host->Project().libraries, "VY_RETAINING_WALL", {80, 100}, 0.0, 1,
        {{{"ZZYZX", 3.0}, {"original_mesh_level", 0.0}}, {{"perimetro_base_SX", far}, {"perimetro_base_DX", near}}, {}},
        "WALL");
    const double before = Volume(mesh);
    ASSERT_EQ(Link(mesh, wall, APISolid_SubtractDownwards), NoError);
    EXPECT_NEAR(HeightAt(mesh, 100, 100.25), 100 - d, 1e-9);
    EXPECT_NEAR(before - Volume(mesh), length * thickness * d, 1e-6);
    double removed = 0, added = 0;
    std::string why;
    ASSERT_TRUE(host->Project().models.ChangesOf(mesh, &removed, &added, &why)) << why;
    EXPECT_NEAR(removed, length * thickness * d, 1e-6);
    EXPECT_NEAR(added, 0.0, 1e-9);
}

// Whether two models are the same to the bit: their bodies, or the reason they have none.
bool SameModel(const Model3D& a, const Model3D& b) {
    if (a.noBody != b.noBody || a.bodies.size() != b.bodies.size()) return false;
    for (size_t k = 0; k < a.bodies.size(); ++k)
        if (!SameBody(a.bodies[k], b.bodies[k])) return false;
    return true;
}

// A random earthwork centred at (cx, cy) on `hills`: a plateau 20 to 40 m a side, or a level road of two vertices
// 2 x (halfBase .. halfBase + 20) m long, its slopes at atan(t) and its level within a few metres of the ground.
struct RandomEarthwork {
    std::string part = "VY_ROAD";
    std::map<std::string, Rows> arrays;
    std::map<std::string, double> numbers;
    XY origin;
};

RandomEarthwork MakeRandomEarthwork(const PlanarCells& hills, double cx, double cy, double t, bool plateau,
                                    double halfBase, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    RandomEarthwork e;
    if (plateau) {
        e.part = "VY_PLATEAU";
        const double b = 20 + 20 * u(rng), c = 20 + 20 * u(rng);
        e.origin = {cx - b / 2, cy - c / 2};
        e.arrays["perimetro_base"] = {{0, 0, 0, 0}, {b, 0, 0, 0}, {b, c, 0, 0}, {0, c, 0, 0}};
        e.numbers = {{"livello", hills.At(cx, cy) + (u(rng) - 0.5) * 6},
                     {"slope_angle_cut", std::atan(t)},
                     {"slope_angle_fill", std::atan(t)}};
        return e;
    }
    const double heading = 2 * std::acos(-1.0) * u(rng), half = halfBase + 20 * u(rng);
    const std::vector<XY> centre = {{cx - half * std::cos(heading), cy - half * std::sin(heading)},
                                    {cx + half * std::cos(heading), cy + half * std::sin(heading)}};
    const double level = hills.At(cx, cy) + (u(rng) - 0.5) * 4;
    e.arrays = Edges(
        centre, 8, [&](double, double) { return level; }, &e.origin);
    for (const char* name : {"slope_SX_cut", "slope_DX_cut", "slope_SX_fill", "slope_DX_fill"})
        e.numbers[name] = std::atan(t);
    return e;
}

TEST_F(EarthworkSitesTest, ANewEarthworkRebuildsOnlyTheBodiesNearItAndTheTerrainMeasuresAsAnew) {
    // On rough hills 600 m across at projected sites, short roads and plateaus placed one after another, each a cut
    // and a fill linked to the terrain: after each, every earthwork's bodies and the terrain's volume are those a
    // store that keeps nothing builds from scratch, and earthworks placed before, apart from the new one, keep the
    // models they had.
    std::mt19937 rng(4711);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    ModelStore& models = host->Project().models;
    int kept = 0, compared = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlanarCells hills;
        for (int i = 0; i <= 60; ++i) {
            hills.f.push_back(hills.f.empty() ? 0.0 : hills.f.back() + (u(rng) - 0.5) * 2);
            hills.g.push_back(100 + (u(rng) - 0.5) * 1.5);
        }
        const XY site = kSites[size_t(1 + round)];
        const API_Guid mesh = Terrain(hills, site);
        std::vector<API_Guid> placed;
        for (int k = 0; k < 7; ++k) {
            const double cx = 80 + 440 * u(rng), cy = 80 + 440 * u(rng), t = 0.6 + u(rng);
            const RandomEarthwork e = MakeRandomEarthwork(hills, cx, cy, t, k % 3 == 2, 20, rng);
            const XY at = {site.first + e.origin.first, site.second + e.origin.second};
            const API_Guid cut = Earthwork(e.part, u"cut", at, e.numbers, e.arrays);
            const API_Guid fill = Earthwork(e.part, u"fill", at, e.numbers, e.arrays);
            std::string why;
            std::vector<std::shared_ptr<const Model3D>> before;
            for (const API_Guid& op : placed) before.push_back(models.ModelOf(op, &why));
            ASSERT_EQ(Link(mesh, cut, APISolid_SubtractUpwards), NoError);
            ASSERT_EQ(Link(mesh, fill, APISolid_Add), NoError);
            placed.push_back(cut);
            placed.push_back(fill);
            ModelStore anew(Db(), &host->Project().libraries);
            for (size_t i = 0; i < placed.size(); ++i) {
                const std::shared_ptr<const Model3D> model = models.ModelOf(placed[i], &why);
                ASSERT_TRUE(model) << why;
                const std::shared_ptr<const Model3D> fresh = anew.ModelOf(placed[i], &why);
                ASSERT_TRUE(fresh) << why;
                EXPECT_TRUE(SameModel(*model, *fresh)) << "earthwork " << i / 2 << " of " << k;
                kept += i < before.size() && model == before[i] ? 1 : 0;
                compared += i < before.size() ? 1 : 0;
            }
            double volume = 0, fresh = 0;
            bool partial = false;
            ASSERT_TRUE(models.VolumeOf(mesh, &volume, &partial, &why)) << why;
            ASSERT_TRUE(anew.VolumeOf(mesh, &fresh, &partial, &why)) << why;
            EXPECT_EQ(volume, fresh) << "after earthwork " << k;
        }
    }
    // Most earthworks lie apart from the next: their models stay.
    EXPECT_GT(kept, compared / 3);
}

TEST_F(EarthworkSitesTest, AHeightOverTheTerrainAnsweredNearThePointIsTheOneItsWholeBodyGives) {
    // On rough hills at projected sites, roads and plateaus that overlap, each a cut and a fill linked to the
    // terrain: the height a question finds over points anywhere (inside the earthworks, on the grid's corners and
    // sides, where the cuts' walls meet the columns left out, off the terrain) without reading the terrain's body
    // back is the one the body read back whole gives, to the bit.
    std::mt19937 rng(9176);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    ModelStore& models = host->Project().models;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlanarCells hills;
        for (int i = 0; i <= 40; ++i) {
            hills.f.push_back(hills.f.empty() ? 0.0 : hills.f.back() + (u(rng) - 0.5) * 2);
            hills.g.push_back(100 + (u(rng) - 0.5) * 1.5);
        }
        const XY site = kSites[size_t(1 + round)];
        const API_Guid mesh = Terrain(hills, site);
        std::vector<XY> centres;
        for (int k = 0; k < 5; ++k) {
            // The first three each near the one before, so that their columns join; the others anywhere.
            const bool apart = k == 0 || k >= 3;
            const double cx =
                apart ? 80 + 240 * u(rng) : std::clamp(centres.back().first + (u(rng) - 0.5) * 80, 80.0, 320.0);
            const double cy =
                apart ? 80 + 240 * u(rng) : std::clamp(centres.back().second + (u(rng) - 0.5) * 80, 80.0, 320.0);
            centres.push_back({cx, cy});
            const double t = 0.6 + u(rng);
            const RandomEarthwork e = MakeRandomEarthwork(hills, cx, cy, t, k % 2 == 1, 30, rng);
            const XY at = {site.first + e.origin.first, site.second + e.origin.second};
            ASSERT_EQ(Link(mesh, Earthwork(e.part, u"cut", at, e.numbers, e.arrays), APISolid_SubtractUpwards),
                      NoError);
            ASSERT_EQ(Link(mesh, Earthwork(e.part, u"fill", at, e.numbers, e.arrays), APISolid_Add), NoError);
        }
        // Random points, the grid's corners and the middles of its sides near the earthworks, and points off it.
        std::vector<XY> points;
        for (int i = 0; i < 300; ++i) points.push_back({-5 + 410 * u(rng), -5 + 410 * u(rng)});
        for (const XY& c : centres)
            for (int i = 0; i < 60; ++i) {
                const double x = 10 * std::round((c.first + (u(rng) - 0.5) * 100) / 10),
                             y = 10 * std::round((c.second + (u(rng) - 0.5) * 100) / 10);
                points.push_back({x, y});
                points.push_back({x + 5, y});
                points.push_back({x + 5, y + 5});
                points.push_back({x + (u(rng) - 0.5) * 20, y + (u(rng) - 0.5) * 20});
            }
        const int reads = models.BodyReads();
        std::vector<std::pair<bool, double>> near;
        std::string why;
        for (const XY& p : points) {
            double z = 0.0;
            const bool found = models.HeightAt(mesh, site.first + p.first, site.second + p.second, &z, &why);
            near.push_back({found, found ? z : 0.0});
        }
        EXPECT_EQ(models.BodyReads(), reads) << "a height question read the terrain's body back";
        ModelStore whole(Db(), &host->Project().libraries);
        ASSERT_TRUE(whole.ModelOf(mesh, &why)) << why;
        int found = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            double z = 0.0;
            const bool at =
                whole.HeightAt(mesh, site.first + points[i].first, site.second + points[i].second, &z, &why);
            ASSERT_EQ(near[i].first, at) << "at " << points[i].first << ", " << points[i].second;
            if (at) {
                EXPECT_EQ(std::memcmp(&near[i].second, &z, sizeof z), 0) << near[i].second << " against " << z;
            }
            found += at ? 1 : 0;
        }
        EXPECT_GT(found, int(points.size()) * 9 / 10);
    }
}

}  // namespace earthwork_sites_test
