// A terrain's solid seen as columns: what the columns a part leaves out hold is, exactly, what an integration over
// their triangles written here gives, on heights of both signs and far apart (the size of terrain whose loops run
// in ranges at once); solids of another form are refused.
#include "ProjectHost.hpp"
#include "RoughSurface.hpp"
#include "assembly/HostProject.hpp"
#include "model3d/ElementModels.hpp"
#include "model3d/ModelStore.hpp"
#include "model3d/TerrainColumns.hpp"

#include <gmpxx.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace terrain_columns_test {

class TerrainColumnsTest : public ProjectHostTest {
protected:
    // A mesh of k x k points 2 m apart, each height drawn from [low, high].
    void Terrain(int k, double low, double high, uint32_t seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> z(low, high);
        std::vector<API_Coord3D> points;
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) points.push_back({i * 2.0, j * 2.0, z(rng)});
        API_Guid mesh = {};
        ASSERT_EQ(Db().PlaceMeshFromPoints(points, 1, "", &mesh), NoError) << Db().LastRefusal();
        std::string why;
        base = host->Project().models.MeshSolidOf(mesh, &why);
        ASSERT_TRUE(base) << why;
        std::vector<LinkStep> none;
        ASSERT_TRUE(host->Project().models.MeshStepsOf(mesh, &none, &surfaceVertices, &why)) << why;
    }
    std::shared_ptr<const ModelBody> base;
    int32_t surfaceVertices = 0;
};

TEST_F(TerrainColumnsTest, TheColumnsLeftOutHoldWhatTheirTrianglesDo) {
    // 180,000 triangles, heights from -6 to 40 m: neighbours of both signs and many times apart.
    Terrain(301, -6.0, 40.0, 5);
    ASSERT_TRUE(base);
    const std::unique_ptr<TerrainColumns> columns = TerrainColumns::Of(base, surfaceVertices);
    ASSERT_TRUE(columns);
    // The top triangles in the solid's order, as the columns number them.
    std::vector<std::vector<int32_t>> tops;
    for (int32_t p = 1; p <= int32_t(base->pgons.size()); ++p) {
        const std::vector<int32_t> ring = base->PolygonVertices(p);
        if (ring.size() == 3 && ring[0] <= surfaceVertices && ring[1] <= surfaceVertices && ring[2] <= surfaceVertices)
            tops.push_back(ring);
    }
    const mpq_class floor(base->vertices[size_t(surfaceVertices)].z);
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> at(0.0, 600.0), size(1.0, 150.0);
    for (int round = 0; round < 3; ++round) {
        std::vector<PlanBox> boxes;
        for (int k = 0; k <= round; ++k) {
            const double x = at(rng), y = at(rng);
            boxes.push_back({x, y, x + size(rng), y + size(rng) / 10});
        }
        TerrainColumns::Part part;
        ASSERT_TRUE(columns->PartNear(boxes, TerrainColumns::Floor::Flat, &part));
        ASSERT_EQ(part.held.size(), tops.size());
        mpq_class expected = 0;
        size_t left = 0;
        for (size_t t = 0; t < tops.size(); ++t) {
            if (part.held[t]) continue;
            ++left;
            const ModelPoint &a = base->vertices[size_t(tops[t][0] - 1)], &b = base->vertices[size_t(tops[t][1] - 1)],
                             &c = base->vertices[size_t(tops[t][2] - 1)];
            const mpq_class twiceArea =
                (mpq_class(b.x) - a.x) * (mpq_class(c.y) - a.y) - (mpq_class(c.x) - a.x) * (mpq_class(b.y) - a.y);
            expected += twiceArea * (mpq_class(a.z) + b.z + c.z - 3 * floor);
        }
        expected /= 6;
        EXPECT_GT(left, tops.size() / 2);
        EXPECT_LT(left, tops.size());
        EXPECT_EQ(part.restVolume, expected) << "round " << round;
    }
}

TEST_F(TerrainColumnsTest, APartIsTheSameHoweverManyCoresTheProcessMayUse) {
    // The loops run in as many ranges as the usable cores give: one core, and all of them, make the same part.
    Terrain(301, -6.0, 40.0, 11);
    ASSERT_TRUE(base);
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> at(0.0, 600.0), size(1.0, 150.0);
    for (int round = 0; round < 4; ++round) {
        std::vector<PlanBox> boxes;
        for (int k = 0; k <= round; ++k) {
            const double x = at(rng), y = at(rng);
            boxes.push_back({x, y, x + size(rng), y + size(rng)});
        }
        TerrainColumns::Part parts[2];
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(sched_setaffinity(0, sizeof(cpu_set_t), pass == 0 ? &all : &one), 0);
            const std::unique_ptr<TerrainColumns> columns = TerrainColumns::Of(base, surfaceVertices);
            const bool made = columns && columns->PartNear(boxes, TerrainColumns::Floor::Flat, &parts[pass]);
            ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
            ASSERT_TRUE(made) << "round " << round;
        }
        EXPECT_EQ(parts[0].held, parts[1].held) << "round " << round;
        EXPECT_EQ(parts[0].polygons, parts[1].polygons) << "round " << round;
        EXPECT_EQ(parts[0].from, parts[1].from) << "round " << round;
        EXPECT_EQ(parts[0].restVolume, parts[1].restVolume) << "round " << round;
    }
}

TEST_F(TerrainColumnsTest, ASolidOfAnotherFormIsRefused) {
    Terrain(12, 10.0, 14.0, 1);
    ASSERT_TRUE(base);
    ASSERT_TRUE(TerrainColumns::Of(base, surfaceVertices));
    const auto refused = [&](const char* what, ModelBody body) {
        EXPECT_FALSE(TerrainColumns::Of(std::make_shared<const ModelBody>(std::move(body)), surfaceVertices)) << what;
    };
    // A triangle whose sides are listed out of turn: each edge is still run once each way.
    ModelBody shuffled = *base;
    const auto& pg = shuffled.pgons[0];
    std::swap(shuffled.pedges[size_t(pg.first)], shuffled.pedges[size_t(pg.first + 1)]);
    refused("sides out of turn", shuffled);
    // A side that belongs to no polygon, with no edge.
    ModelBody extra = *base;
    extra.pedges.push_back(0);
    refused("a side of no polygon", extra);
    // An edge to a vertex the body does not have.
    ModelBody far = *base;
    far.edges[0].second = int32_t(far.vertices.size()) + 5;
    refused("an edge to no vertex", far);
    // A top triangle turned over.
    ModelBody turned = *base;
    for (size_t p = 0; p < turned.pgons.size(); ++p) {
        const std::vector<int32_t> ring = turned.PolygonVertices(int32_t(p + 1));
        if (ring.size() != 3 || ring[0] > surfaceVertices || ring[1] > surfaceVertices || ring[2] > surfaceVertices)
            continue;
        turned.vertices[size_t(ring[0] - 1)].x = turned.vertices[size_t(ring[1] - 1)].x;
        turned.vertices[size_t(ring[0] - 1)].y = turned.vertices[size_t(ring[1] - 1)].y;
        break;
    }
    refused("a top triangle with no area", turned);
}

// The same solid with its last polygon (a floor triangle) listed first, sides and all: the top triangles keep their
// order, but no longer lead, so the columns are found by the check that takes polygons in any order.
ModelBody LastPolygonFirst(const ModelBody& b) {
    ModelBody out = b;
    out.pedges.clear();
    out.pgons.clear();
    std::vector<size_t> order = {b.pgons.size() - 1};
    for (size_t p = 0; p + 1 < b.pgons.size(); ++p) order.push_back(p);
    for (size_t p : order) {
        const int32_t first = int32_t(out.pedges.size()) + 1;
        for (int32_t k = b.pgons[p].first; k <= b.pgons[p].second; ++k) out.pedges.push_back(b.pedges[size_t(k - 1)]);
        out.pgons.push_back({first, int32_t(out.pedges.size())});
    }
    return out;
}

// Two columns that answer every question alike (or both none): which columns boxes take, their corners, the sides
// round them, what is left out, and the boundary of the part.
void ExpectSameColumns(const TerrainColumns* a, const TerrainColumns* b, std::mt19937* rng, const std::string& what) {
    ASSERT_EQ(a == nullptr, b == nullptr) << what;
    if (a == nullptr) return;
    std::uniform_real_distribution<double> at(-10.0, 110.0), size(0.5, 40.0);
    for (int round = 0; round < 3; ++round) {
        const double x = at(*rng), y = at(*rng);
        const std::vector<PlanBox> boxes = {{x, y, x + size(*rng), y + size(*rng)}};
        std::vector<char> heldA, heldB;
        const bool near = a->HeldNear(boxes, &heldA);
        ASSERT_EQ(near, b->HeldNear(boxes, &heldB)) << what;
        if (!near) continue;  // no column there
        ASSERT_EQ(heldA, heldB) << what;
        std::vector<char> usedA, usedB;
        EXPECT_EQ(a->RestTop(heldA, &usedA), b->RestTop(heldB, &usedB)) << what;
        EXPECT_EQ(usedA, usedB) << what;
        EXPECT_EQ(a->Corners(heldA), b->Corners(heldB)) << what;
        EXPECT_EQ(a->InnerSides(heldA), b->InnerSides(heldB)) << what;
        TerrainColumns::Part partA, partB;
        ASSERT_EQ(a->Boundary(heldA, 1, true, TerrainColumns::Floor::Copies, &partA),
                  b->Boundary(heldB, 1, true, TerrainColumns::Floor::Copies, &partB))
            << what;
        EXPECT_EQ(partA.polygons, partB.polygons) << what;
        EXPECT_EQ(partA.from, partB.from) << what;
        ASSERT_EQ(partA.points.size(), partB.points.size()) << what;
        EXPECT_TRUE(partA.points.empty() ||
                    std::memcmp(partA.points.data(), partB.points.data(), partA.points.size() * sizeof(ModelPoint)) ==
                        0)
            << what;
    }
}

TEST(TerrainColumnsOrder, ASolidInTheBuildersOrderHasTheColumnsOfAnyOrder) {
    // Rough surfaces with triangles taken out (holes, islands, corners where the surface touches itself), solids
    // built under them and spoilt at random: the columns, or none, whichever order the polygons come in.
    std::mt19937 rng(17);
    int made = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        Surface surface = rough_surface::RoughSurface(3 + int(rng() % 14), &rng);
        const size_t drop = rng() % 2 == 0 ? 0 : rng() % (surface.triangles.size() / 4 + 1);
        for (size_t d = 0; d < drop && surface.triangles.size() > 1; ++d)
            surface.triangles.erase(surface.triangles.begin() + std::ptrdiff_t(rng() % surface.triangles.size()));
        ModelBody body;
        std::string why;
        if (!BuildSolidBody(surface, -30.0, &body, &why)) continue;
        const int32_t sv = int32_t(surface.points.size());
        const std::string what = "round " + std::to_string(round);
        std::uniform_int_distribution<size_t> vertex(0, size_t(sv) - 1), side(0, body.pedges.size() - 1);
        switch (rng() % 10) {
            case 0: {  // two sides of a polygon out of turn
                const auto& pg = body.pgons[rng() % body.pgons.size()];
                std::swap(body.pedges[size_t(pg.first - 1)], body.pedges[size_t(pg.first)]);
                break;
            }
            case 1:  // an edge run twice the same way
                body.pedges[side(rng)] *= -1;
                break;
            case 2:  // a point moved onto another in plan
                body.vertices[vertex(rng)].x = body.vertices[vertex(rng)].x;
                break;
            case 3:  // a point down to the floor
                body.vertices[vertex(rng)].z = -30.0;
                break;
            case 4:  // a floor point off the floor
                body.vertices[size_t(sv) + rng() % (body.vertices.size() - size_t(sv))].z += 1.0;
                break;
            default: break;
        }
        const auto shared = std::make_shared<const ModelBody>(body);
        const std::unique_ptr<TerrainColumns> built = TerrainColumns::Of(shared, sv);
        const std::unique_ptr<TerrainColumns> any =
            TerrainColumns::Of(std::make_shared<const ModelBody>(LastPolygonFirst(body)), sv);
        ExpectSameColumns(built.get(), any.get(), &rng, what);
        // Given the surface's triangles (the host's hint for a mesh's uncut solid), or triangles that are not the
        // top's, the columns are the same; the surface's are taken as they are, others never.
        auto top = std::make_shared<std::vector<std::array<int32_t, 3>>>(surface.triangles);
        const bool spoilt = rng() % 3 == 0;
        if (spoilt) {
            std::array<int32_t, 3>& t = (*top)[rng() % top->size()];
            t[rng() % 3] = int32_t((size_t(t[0]) + 1 + rng() % (size_t(sv) - 1)) % size_t(sv));
        }
        const std::unique_ptr<TerrainColumns> given = TerrainColumns::Of(shared, sv, top);
        ExpectSameColumns(built.get(), given.get(), &rng, what + (spoilt ? ", spoilt triangles given" : ", given"));
        if (given) {
            EXPECT_EQ(given->TopTriangles() == top, !spoilt) << what;
        }
        (built ? made : refused) += 1;
    }
    // Both outcomes are met often.
    EXPECT_GT(made, 80) << refused;
    EXPECT_GT(refused, 80) << made;
}

TEST(TerrainColumnsOrder, AVertexWithTwoFansIsRefused) {
    // Two square fans round one point, one turned against the other, each with its own skirt and floor: every edge
    // is run once each way and every top triangle turns counter-clockwise, but the point's triangles go round it
    // twice, in two fans. One fan alone is a terrain.
    for (int fans = 1; fans <= 2; ++fans) {
        BodyBuilder b;
        const int32_t centre = b.AddVertex({0.0, 0.0, 5.0});
        std::vector<std::vector<int32_t>> rings;
        for (int f = 0; f < fans; ++f) {
            rings.emplace_back();
            for (int i = 0; i < 4; ++i) {
                const double angle = 3.14159265358979323846 * (0.5 * i + 0.25 * f);
                rings.back().push_back(b.AddVertex({3.0 * std::cos(angle), 3.0 * std::sin(angle), 5.0}));
            }
        }
        const int32_t surfaceVertices = b.VertexCount();
        std::vector<std::vector<int32_t>> floors;
        for (const auto& ring : rings) {
            floors.emplace_back();
            for (size_t i = 0; i < ring.size(); ++i) floors.back().push_back(b.AddVertex({0.0, 0.0, 0.0}));
        }
        for (const auto& ring : rings)
            for (size_t i = 0; i < 4; ++i) b.AddTriangle(centre, ring[i], ring[(i + 1) % 4]);
        for (size_t f = 0; f < rings.size(); ++f)
            for (size_t i = 0; i < 4; ++i)
                b.AddPolygon({rings[f][i], floors[f][i], floors[f][(i + 1) % 4], rings[f][(i + 1) % 4]});
        for (const auto& floor : floors) {
            b.AddTriangle(floor[0], floor[2], floor[1]);
            b.AddTriangle(floor[0], floor[3], floor[2]);
        }
        ModelBody body = b.Finish();
        for (size_t v = size_t(surfaceVertices); v < body.vertices.size(); ++v) {
            // Each floor point under its ring's point.
            const size_t f = (v - size_t(surfaceVertices)) / 4, i = (v - size_t(surfaceVertices)) % 4;
            body.vertices[v].x = body.vertices[size_t(rings[f][i] - 1)].x;
            body.vertices[v].y = body.vertices[size_t(rings[f][i] - 1)].y;
        }
        const bool one = TerrainColumns::Of(std::make_shared<const ModelBody>(body), surfaceVertices) != nullptr;
        const bool anyOrder =
            TerrainColumns::Of(std::make_shared<const ModelBody>(LastPolygonFirst(body)), surfaceVertices) != nullptr;
        EXPECT_EQ(one, fans == 1) << fans << " fan(s)";
        EXPECT_EQ(anyOrder, fans == 1) << fans << " fan(s)";
    }
}

// The columns of a surface's solid read from the surface are those of the body built from it: the same top, the same
// parts near boxes with the same points, the same volume left out and the same sides between, over lattices whole,
// with holes (some touching at a corner, where the border passes a point twice), with a triangle turned over and with
// heights of both signs; and none where the body has none.
TEST(SurfaceColumns, TheSurfaceGivesTheColumnsOfItsBody) {
    std::mt19937 rng(31);
    int made = 0, refused = 0;
    for (int round = 0; round < 12; ++round) {
        Surface surface = rough_surface::RoughSurface(8 + 4 * round, &rng);
        const int n = 8 + 4 * round;
        if (round % 3 != 0) {
            // Holes: a few squares' triangles taken out, some next to each other or to the border.
            std::uniform_int_distribution<int> square(0, n * n - 1);
            std::vector<char> out(size_t(n * n), 0);
            for (int k = 0; k < 1 + round / 2; ++k) out[size_t(square(rng))] = 1;
            std::vector<std::array<int32_t, 3>> kept;
            for (size_t t = 0; t < surface.triangles.size(); ++t)
                if (!out[t / 2]) kept.push_back(surface.triangles[t]);
            surface.triangles = std::move(kept);
        }
        if (round % 4 == 3) std::swap(surface.triangles[5][1], surface.triangles[5][2]);
        if (round % 5 == 4) surface.points.push_back({50.0, 50.0, 100.0});  // a point no triangle uses
        double zMin = 0.0, zMax = 0.0;
        surface.ZRange(&zMin, &zMax);
        std::string why;
        const std::shared_ptr<const SurfaceSolid> solid =
            SurfaceSolid::Make(std::make_shared<const Surface>(surface), zMin - 3.0, &why);
        ASSERT_TRUE(solid) << why;
        const std::unique_ptr<TerrainColumns> fromSurface = TerrainColumns::Of(solid);
        const std::shared_ptr<const ModelBody> body = solid->Body(&why);
        ASSERT_TRUE(body) << why;
        const std::unique_ptr<TerrainColumns> fromBody = TerrainColumns::Of(body, solid->SurfaceVertices());
        ASSERT_EQ(bool(fromSurface), bool(fromBody)) << "round " << round;
        if (!fromBody) {
            ++refused;
            continue;
        }
        ++made;
        ASSERT_EQ(*fromSurface->TopTriangles(), *fromBody->TopTriangles()) << "round " << round;
        std::uniform_real_distribution<double> at(-10.0, 100.0), size(0.5, 40.0);
        for (int k = 0; k < 6; ++k) {
            std::vector<PlanBox> boxes;
            for (int b = 0; b <= k % 3; ++b) {
                const double x = at(rng), y = at(rng);
                boxes.push_back({x, y, x + size(rng), y + size(rng) / 4});
            }
            TerrainColumns::Part a, b;
            const bool nearA = fromSurface->PartNear(boxes, TerrainColumns::Floor::Flat, &a);
            ASSERT_EQ(nearA, fromBody->PartNear(boxes, TerrainColumns::Floor::Flat, &b)) << "round " << round;
            if (!nearA) continue;
            EXPECT_EQ(a.held, b.held) << "round " << round;
            EXPECT_EQ(a.polygons, b.polygons) << "round " << round;
            EXPECT_EQ(a.from, b.from) << "round " << round;
            ASSERT_EQ(a.points.size(), b.points.size()) << "round " << round;
            for (size_t i = 0; i < a.points.size(); ++i)
                EXPECT_TRUE(a.points[i].x == b.points[i].x && a.points[i].y == b.points[i].y &&
                            a.points[i].z == b.points[i].z)
                    << "round " << round << " point " << i;
            EXPECT_EQ(a.restVolume, b.restVolume) << "round " << round;
            EXPECT_EQ(fromSurface->InnerSides(a.held), fromBody->InnerSides(b.held)) << "round " << round;
            std::vector<char> usedA, usedB;
            EXPECT_EQ(fromSurface->RestTop(a.held, &usedA), fromBody->RestTop(b.held, &usedB)) << "round " << round;
            EXPECT_EQ(usedA, usedB) << "round " << round;
        }
    }
    // Both kinds came: surfaces whose columns are taken, and surfaces refused.
    EXPECT_GT(made, 4);
    EXPECT_GT(refused, 0);
}

}  // namespace terrain_columns_test
