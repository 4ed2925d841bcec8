// The host's 3D model through the module's wrappers: meshes, slabs and given bodies, the downward subtraction of a
// slab from a mesh, its numbering of bodies, polygons, polygon edges, edges and vertices, and how it follows the
// project's changes.
#include "ProjectHost.hpp"
#include "model3d/ElementModels.hpp"
#include "model3d/ModelBody.hpp"
#include "model3d/ModelStore.hpp"
#include "model3d/PlanTriangulation.hpp"
#include "model3d/SideRows.hpp"
#include "assembly/HostProject.hpp"
#include "script/ScriptRunner.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>

namespace model3d_test {

struct ReadBody {
    std::vector<API_VertType> vertices;
    std::vector<std::vector<int32_t>> polygons;  // vertex numbers from 1
};

class Model3DTest : public ProjectHostTest {
protected:
    // The element's model as the module reads it; every polygon's edges must join up into a ring.
    std::vector<ReadBody> Read(const API_Guid& guid) {
        std::vector<ReadBody> bodies;
        API_Elem_Head head = {};
        head.guid = guid;
        API_ElemInfo3D info;
        EXPECT_EQ(ACAPI_Element_Get3DInfo(head, &info), NoError);
        for (int32_t b = info.firstBody; b <= info.lastBody; ++b) {
            API_Component3D c = {};
            c.header = {API_BodyID, b};
            EXPECT_EQ(ACAPI_3D_GetComponent(&c), NoError);
            const API_BodyType body = c.body;
            ReadBody out;
            for (int32_t v = 1; v <= body.vertexCount; ++v) {
                c.header = {API_VertID, v};
                EXPECT_EQ(ACAPI_3D_GetComponent(&c), NoError);
                out.vertices.push_back(c.vert);
            }
            for (int32_t p = 1; p <= body.polygonCount; ++p) {
                c.header = {API_PgonID, p};
                EXPECT_EQ(ACAPI_3D_GetComponent(&c), NoError);
                const API_PgonType pg = c.pgon;
                std::vector<int32_t> ring;
                int32_t previousEnd = 0;
                for (int32_t k = pg.firstPedg; k <= pg.lastPedg; ++k) {
                    c.header = {API_PedgID, k};
                    EXPECT_EQ(ACAPI_3D_GetComponent(&c), NoError);
                    const int32_t e = c.pedg.edgeIndex;
                    c.header = {API_EdgeID, std::abs(e)};
                    EXPECT_EQ(ACAPI_3D_GetComponent(&c), NoError);
                    const int32_t from = e > 0 ? c.edge.firstVertex : c.edge.secondVertex;
                    const int32_t to = e > 0 ? c.edge.secondVertex : c.edge.firstVertex;
                    if (previousEnd != 0) {
                        EXPECT_EQ(from, previousEnd);
                    }
                    ring.push_back(from);
                    previousEnd = to;
                }
                EXPECT_EQ(previousEnd, ring.front());
                out.polygons.push_back(ring);
            }
            bodies.push_back(out);
        }
        return bodies;
    }

    API_Guid MeshThrough(const std::vector<API_Coord3D>& points, const std::string& name = "") {
        API_Guid g = {};
        EXPECT_EQ(Db().PlaceMeshFromPoints(points, 1, name, &g), NoError) << Db().LastRefusal();
        return g;
    }

    // A slab far around everything with the holes given (each a ring in plan), as the module's cutting slab.
    API_Guid CuttingSlab(const std::vector<std::vector<API_Coord>>& holes, double top = 1e4) {
        API_Element e = {};
        e.header.typeID = API_SlabID;
        EXPECT_EQ(Db().GetDefaults(&e, nullptr), NoError);
        e.slab.level = top;
        e.slab.thickness = 2e4;
        StoredMemo memo;
        memo.coords = std::vector<API_Coord>{{0, 0}, {-1e4, -1e4}, {-1e4, 1e4}, {1e4, 1e4}, {1e4, -1e4}, {-1e4, -1e4}};
        memo.pends = std::vector<int32_t>{0, 5};
        for (const auto& hole : holes) {
            for (const API_Coord& c : hole) memo.coords->push_back(c);
            memo.coords->push_back(hole.front());
            memo.pends->push_back(int32_t(memo.coords->size() - 1));
        }
        e.slab.poly.nCoords = int32_t(memo.coords->size() - 1);
        e.slab.poly.nSubPolys = int32_t(memo.pends->size() - 1);
        EXPECT_EQ(Db().PlaceElement(&e, memo, "", "Place Slab"), NoError) << Db().LastRefusal();
        return e.header.guid;
    }
    GSErrCode Link(const API_Guid& target, const API_Guid& op, uint32_t operation = APISolid_SubtractDownwards) {
        return Command([&] { return ACAPI_Element_SolidLink_Create(target, op, operation, 1); });
    }
    GSErrCode Unlink(const API_Guid& target, const API_Guid& op) {
        return Command([&] { return ACAPI_Element_SolidLink_Remove(target, op); });
    }

    // The lowest z of a body: its floor.
    static double Floor(const ReadBody& b) {
        double z = b.vertices.at(0).z;
        for (const API_VertType& v : b.vertices) z = std::min(z, v.z);
        return z;
    }
    // Plan area of the polygons none of whose vertices lies on the floor: the top.
    static double TopArea(const ReadBody& b) {
        const double floor = Floor(b);
        double area = 0.0;
        for (const auto& ring : b.polygons) {
            bool top = true;
            for (int32_t v : ring) top = top && b.vertices[size_t(v - 1)].z > floor + 1e-7;
            if (!top) continue;
            for (size_t i = 0; i < ring.size(); ++i) {
                const API_VertType& p = b.vertices[size_t(ring[i] - 1)];
                const API_VertType& q = b.vertices[size_t(ring[(i + 1) % ring.size()] - 1)];
                area += (p.x * q.y - q.x * p.y) / 2.0;
            }
        }
        return area;
    }
};

TEST_F(Model3DTest, SampledHeightsOfPlanarMeshesLieOnThePlane) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int plane = 0; plane < 3; ++plane) {
        const double a = 100.0 * unit(rng), b = unit(rng) - 0.5, c = 2.0 * unit(rng) - 1.0;
        const auto z = [&](double x, double y) { return a + b * x + c * y; };
        std::vector<API_Coord3D> points;
        for (int i = 0; i < 200; ++i) {
            const double x = 300.0 * unit(rng), y = 200.0 * unit(rng);
            points.push_back({x, y, z(x, y)});
        }
        const API_Guid mesh = MeshThrough(points);
        for (int s = 0; s < 15; ++s) {
            // A sample square's corner somewhere inside the points' spread.
            const double x = 50.0 + 200.0 * unit(rng), y = 50.0 + 100.0 * unit(rng);
            const API_Guid slab = CuttingSlab({{{x, y}, {x + 0.5, y}, {x + 0.5, y - 0.5}, {x, y - 0.5}}});
            ASSERT_EQ(Link(mesh, slab), NoError);
            const std::vector<ReadBody> bodies = Read(mesh);
            ASSERT_EQ(bodies.size(), 1u);
            const ReadBody& body = bodies[0];
            const double floor = Floor(body);
            int corners = 0;
            for (const API_VertType& v : body.vertices) {
                if (v.z <= floor + 1e-7) continue;
                EXPECT_NEAR(v.z, z(v.x, v.y), 1e-9);
                EXPECT_TRUE(v.x >= x - 1e-9 && v.x <= x + 0.5 + 1e-9 && v.y >= y - 0.5 - 1e-9 && v.y <= y + 1e-9);
                corners += v.x == x && v.y == y;
            }
            EXPECT_EQ(corners, 1);
            EXPECT_NEAR(TopArea(body), 0.25, 1e-9);
            // The floor has the last vertex of the body (which a reader may drop).
            EXPECT_EQ(body.vertices.back().z, floor);
            ASSERT_EQ(Unlink(mesh, slab), NoError);
        }
    }
}

TEST_F(Model3DTest, DownwardSubtractionKeepsExactlyThePartInsideTheHoles) {
    // A tilted plane over the rectangle 0..100 x 0..60 on a grid, with a ridge that breaks it.
    std::vector<API_Coord3D> points;
    const auto z = [](double x, double y) { return 10.0 + 0.1 * x - 0.05 * y; };
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 6; ++j) points.push_back({i * 10.0, j * 10.0, z(i * 10.0, j * 10.0)});
    const API_Guid mesh = MeshThrough(points, "M");
    const std::vector<ReadBody> whole = Read(mesh);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_NEAR(TopArea(whole[0]), 6000.0, 1e-6);
    EXPECT_EQ(whole[0].vertices.size(), 77u + 32u);  // the grid points, then the floor under the border
    EXPECT_EQ(whole[0].polygons.size(), 120u + 32u + 30u);

    // An L-shaped hole cut across grid lines, and a square hole that reaches past the mesh's edge.
    const std::vector<API_Coord> ell = {{13.3, 7.1},  {47.9, 7.1},  {47.9, 21.7},
                                        {27.2, 21.7}, {27.2, 44.4}, {13.3, 44.4}};
    const std::vector<API_Coord> over = {{90.0, 50.0}, {120.0, 50.0}, {120.0, 80.0}, {90.0, 80.0}};
    const API_Guid slab = CuttingSlab({ell, over});
    ASSERT_EQ(Link(mesh, slab), NoError);
    const std::vector<ReadBody> cut = Read(mesh);
    ASSERT_EQ(cut.size(), 1u);
    const double ellArea = 34.6 * 14.6 + 13.9 * 22.7;
    EXPECT_NEAR(TopArea(cut[0]), ellArea + 10.0 * 10.0, 1e-6);
    const double floor = Floor(cut[0]);
    EXPECT_EQ(floor, Floor(whole[0]));  // the skirt keeps its depth
    for (const API_VertType& v : cut[0].vertices) {
        const bool inEll = v.x >= 13.3 - 1e-9 && v.x <= 47.9 + 1e-9 && v.y >= 7.1 - 1e-9 && v.y <= 44.4 + 1e-9 &&
            !(v.x > 27.2 + 1e-9 && v.y > 21.7 + 1e-9);
        const bool inOver = v.x >= 90.0 - 1e-9 && v.x <= 100.0 + 1e-9 && v.y >= 50.0 - 1e-9 && v.y <= 60.0 + 1e-9;
        EXPECT_TRUE(inEll || inOver) << v.x << " " << v.y;
        if (v.z > floor) {
            EXPECT_NEAR(v.z, z(v.x, v.y), 1e-9);
        }
    }
    // The 'CABO' box follows the cut model.
    API_Element e = {};
    e.header.guid = mesh;
    API_Box3D box = {};
    ASSERT_EQ(ACAPI_Database(APIDb_CalcBoundsID, &e, &box), NoError);
    EXPECT_NEAR(box.xMin, 13.3, 1e-12);
    EXPECT_NEAR(box.xMax, 100.0, 1e-12);
    EXPECT_NEAR(box.zMax, z(100.0, 50.0), 1e-9);
    // The box is the surface's: the skirt and floor are left out.
    double lowest = 1e9;
    for (const API_VertType& v : cut[0].vertices)
        if (v.z > floor) lowest = std::min(lowest, v.z);
    EXPECT_EQ(box.zMin, lowest);

    // A hole beside the mesh leaves nothing: no body, and still an answer.
    ASSERT_EQ(Unlink(mesh, slab), NoError);
    const API_Guid away = CuttingSlab({{{500, 500}, {501, 500}, {501, 501}}});
    ASSERT_EQ(Link(mesh, away), NoError);
    EXPECT_TRUE(Read(mesh).empty());
    // A slab whose top lies below the mesh's top takes what lies under it: outside the hole only the terrain above
    // the slab's top is left, inside it the whole column.
    ASSERT_EQ(Unlink(mesh, away), NoError);
    const API_Guid low = CuttingSlab({{{20, 20}, {30, 20}, {30, 30}}}, 12.0);
    ASSERT_EQ(Link(mesh, low), NoError);
    API_Elem_Head head = {};
    head.guid = mesh;
    API_ElemInfo3D info;
    ASSERT_EQ(ACAPI_Element_Get3DInfo(head, &info), NoError);
    ModelStore& models = host->Project().models;
    std::string why;
    double at = 0.0;
    ASSERT_TRUE(models.HeightAt(mesh, 28.0, 22.0, &at, &why)) << why;
    EXPECT_NEAR(at, z(28.0, 22.0), 1e-9);
    ASSERT_TRUE(models.HeightAt(mesh, 90.0, 10.0, &at, &why)) << why;
    EXPECT_NEAR(at, z(90.0, 10.0), 1e-9);
    EXPECT_FALSE(models.HeightAt(mesh, 5.0, 50.0, &at, &why));
    for (const ReadBody& b : Read(mesh))
        for (const API_VertType& v : b.vertices) {
            const bool inHole = v.y >= 20.0 - 1e-9 && v.x <= 30.0 + 1e-9 && v.y <= v.x + 1e-9;
            if (!inHole) {
                EXPECT_GE(v.z, 12.0 - 1e-9) << v.x << " " << v.y;
            }
        }
}

// The box asked first (as the contour lines do after a terrain is built) builds the surface the model then reuses.
TEST_F(Model3DTest, TheSurfaceBuiltForTheBoxIsTheOneTheModelReuses) {
    const API_Guid mesh = MeshThrough({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}, {20, 20, 8}}, "M");
    ModelStore& models = host->Project().models;
    API_Box3D box = {};
    ASSERT_TRUE(models.Bounds(mesh, &box));
    EXPECT_EQ(box.zMax, 8.0);
    const int builds = models.SurfaceBuilds();
    EXPECT_EQ(Read(mesh)[0].vertices.size(), 5u + 4u);
    EXPECT_EQ(models.SurfaceBuilds(), builds);
}

TEST_F(Model3DTest, ModelFollowsChangesAndUndoAndIsBuiltOncePerState) {
    const std::vector<API_Coord3D> square = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}, {20, 20, 8}};
    const API_Guid mesh = MeshThrough(square, "M");
    ModelStore& models = host->Project().models;
    const auto top = [&]() {
        std::string why;
        double z = 0.0;
        EXPECT_TRUE(models.HeightAt(mesh, 20, 30, &z, &why)) << why;
        return z;
    };
    EXPECT_DOUBLE_EQ(top(), 4.0);
    EXPECT_EQ(Read(mesh)[0].vertices.size(), 5u + 4u);
    const int builds = models.SurfaceBuilds();
    Read(mesh);
    top();
    EXPECT_EQ(models.SurfaceBuilds(), builds);

    // A ridge through the middle: a level line becomes triangle edges.
    ASSERT_EQ(Db().AddMeshLevelLine(mesh, {{20, 0, 2}, {20, 40, 2}}), NoError);
    EXPECT_DOUBLE_EQ(top(), 2.0 + (8.0 - 2.0) * 0.5);
    EXPECT_EQ(Read(mesh)[0].vertices.size(), 7u + 6u);
    // The module moves the mesh up; then the user undoes it, then the ridge.
    ASSERT_EQ(Command([&] {
                  API_Element e = {}, mask = {};
                  e.header.guid = mesh;
                  EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
                  e.mesh.level = 100.0;
                  std::memset(&mask.mesh.level, 0xFF, sizeof mask.mesh.level);
                  return ACAPI_Element_Change(&e, &mask, nullptr, 0);
              }),
              NoError);
    EXPECT_DOUBLE_EQ(top(), 105.0);
    ASSERT_TRUE(Db().Undo());
    EXPECT_DOUBLE_EQ(top(), 5.0);
    ASSERT_TRUE(Db().Undo());
    EXPECT_DOUBLE_EQ(top(), 4.0);
    EXPECT_EQ(Read(mesh)[0].vertices.size(), 5u + 4u);
    // A body number read before a change belongs to a model that is gone.
    API_Elem_Head head = {};
    head.guid = mesh;
    API_ElemInfo3D info;
    ASSERT_EQ(ACAPI_Element_Get3DInfo(head, &info), NoError);
    ASSERT_EQ(Db().AddMeshLevelLine(mesh, {{10, 10, 1}, {30, 10, 1}}), NoError);
    API_Component3D c = {};
    c.header = {API_BodyID, info.firstBody};
    EXPECT_EQ(ACAPI_3D_GetComponent(&c), APIERR_BADINDEX);
    c.header = {API_VertID, 1};
    Read(mesh);
    EXPECT_EQ(ACAPI_3D_GetComponent(&c), NoError);
    c.header = {API_VertID, 10000};
    EXPECT_EQ(ACAPI_3D_GetComponent(&c), APIERR_BADINDEX);
}

TEST_F(Model3DTest, SlabPrismsAndObjectBodiesThatAdd) {
    // A slab with a hole: top and bottom triangulated around the hole, a side face per edge.
    const API_Guid slab = CuttingSlab({{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}}, 3.0);
    const std::vector<ReadBody> s = Read(slab);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].vertices.size(), 16u);
    EXPECT_EQ(s[0].polygons.size(), 8u + 8u + 8u);
    double zMin = 1e9, zMax = -1e9;
    for (const API_VertType& v : s[0].vertices) {
        zMin = std::min(zMin, v.z);
        zMax = std::max(zMax, v.z);
    }
    EXPECT_EQ(zMax, 3.0);
    EXPECT_EQ(zMin, 3.0 - 2e4);

    // An object has the body it was given; a mesh it is added to is joined with it into one body, the box's top
    // over the terrain, no point listed twice.
    const API_Guid object = PlaceObject(API_ObjectID, libA, "O");
    StoredBody box;
    box.vertices = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, {1, 1, 5}, {2, 1, 5}, {2, 2, 5}, {1, 2, 5}};
    box.polygons = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
    ASSERT_EQ(Db().GiveBodies(object, {box}), NoError);
    EXPECT_EQ(Read(object)[0].polygons[1], (std::vector<int32_t>{5, 6, 7, 8}));
    const API_Guid mesh = PlaceMesh("M");
    ASSERT_EQ(Link(mesh, object, APISolid_Add), NoError);
    const std::vector<ReadBody> m = Read(mesh);
    ASSERT_EQ(m.size(), 1u);
    std::map<std::array<double, 3>, int> seen;
    for (const API_VertType& v : m[0].vertices) {
        const std::array<double, 3> key = {v.x, v.y, v.z};
        EXPECT_EQ(++seen[key], 1) << v.x << " " << v.y << " " << v.z;
    }
    ModelStore& models = host->Project().models;
    std::string why;
    double z = 0.0;
    ASSERT_TRUE(models.HeightAt(mesh, 1.5, 1.5, &z, &why)) << why;
    EXPECT_EQ(z, 5.0);
    // The body moves with the object.
    ASSERT_EQ(Command([&] {
                  API_Element e = {}, mask = {};
                  e.header.guid = object;
                  EXPECT_EQ(ACAPI_Element_Get(&e), NoError);
                  e.object.pos.x += 10.0;
                  std::memset(&mask.object.pos, 0xFF, sizeof mask.object.pos);
                  return ACAPI_Element_Change(&e, &mask, nullptr, 0);
              }),
              NoError);
    ASSERT_TRUE(models.HeightAt(mesh, 11.5, 1.5, &z, &why)) << why;
    EXPECT_EQ(z, 5.0);
    ASSERT_TRUE(models.HeightAt(mesh, 1.5, 1.5, &z, &why)) << why;
    EXPECT_LT(z, 2.0);
    // Elements without a body have no 3D model.
    API_Elem_Head head = {};
    head.guid = PlaceHotspot("H");
    API_ElemInfo3D info;
    EXPECT_EQ(ACAPI_Element_Get3DInfo(head, &info), APIERR_GENERAL);
}

TEST_F(Model3DTest, ProgressWindowIsRecorded) {
    GS::UniString title("Lodravix"), phase("No Title");
    int16_t phases = 1;
    int32_t maximum = 10, value = 3;
    EXPECT_EQ(ACAPI_Interface(APIIo_SetProcessValueID, &value), APIERR_GENERAL);
    ASSERT_EQ(ACAPI_Interface(APIIo_InitProcessWindowID, &title, &phases), NoError);
    ASSERT_EQ(ACAPI_Interface(APIIo_SetNextProcessPhaseID, &phase, &maximum), NoError);
    ASSERT_EQ(ACAPI_Interface(APIIo_SetProcessValueID, &value), NoError);
    const ModuleSession::ProgressWindow& w = host->Session().progress;
    EXPECT_TRUE(w.open);
    EXPECT_EQ(w.title, "Lodravix");
    EXPECT_EQ(w.phaseText, "No Title");
    EXPECT_EQ(w.maximum, 10);
    EXPECT_EQ(w.value, 3);
    ASSERT_EQ(ACAPI_Interface(APIIo_CloseProcessWindowID), NoError);
    EXPECT_FALSE(w.open);
    EXPECT_EQ(w.closed, 1);
}

TEST_F(Model3DTest, PointFilesWithBadLinesAreRefusedByLine) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"1 2 3\n4 5 x\n", "line 2: 'x' is not a number"},
        {"1 2 3\n\n# a comment\n4 5\n", "line 4: a point has three numbers"},
        {"1 2 3\n1e999 0 0\n", "line 2: '1e999' is not a number"},
        {"0 0 1\n1 1 1\n2 2 1\n", "the points enclose no area"},
    };
    for (const auto& [text, message] : files) {
        std::ofstream(UserFile("points.xyz")) << text;
        std::ostringstream out;
        ScriptRunner runner(*host, out);
        EXPECT_FALSE(runner.RunText("mesh-points M \"" + UserFile("points.xyz") + "\"\n", "bad.script"));
        EXPECT_NE(out.str().find(message), std::string::npos) << out.str();
    }
    // Through the project: a level point that is not a number leaves the mesh without a model, and says why.
    const API_Guid mesh = MeshThrough({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {2, 2, 1}});
    Db().FindMutable(mesh)->memo.Mutable().meshLevelCoords->at(0).c.z = std::nan("");
    std::string why;
    EXPECT_FALSE(host->Project().models.ModelOf(mesh, &why));
    EXPECT_EQ(why, "level point 1 is not a number");
}

// Sides fall into the same group exactly when they are equal, whether vertex numbers are dense (bucketed) or
// spread wide (sorted).
// Sides kept in rows find the value their first meeting gave, whether their low vertex's row holds them or, past
// its eight, the map; a side never met is not found. Held against a map of every side met, low vertices with few
// and with many high ones.
TEST(SideRows, FindsWhatTheFirstMeetingKept) {
    std::mt19937 random(23);
    for (int round = 0; round < 30; ++round) {
        const int32_t range = 1 + int32_t(random() % 40), spread = 1 + int32_t(random() % 30);
        SideRows rows{size_t(range)};
        std::map<std::pair<int32_t, int32_t>, int32_t> kept;
        for (int32_t k = 0; k < 600; ++k) {
            const int32_t low = int32_t(random() % uint32_t(range)), high = low + int32_t(random() % uint32_t(spread));
            if (random() % 4 == 0) {
                const int32_t* found = rows.Found(low, high);
                const auto it = kept.find({low, high});
                ASSERT_EQ(found != nullptr, it != kept.end()) << "round " << round;
                if (found != nullptr) {
                    EXPECT_EQ(*found, it->second) << "round " << round;
                }
                continue;
            }
            bool added = false;
            int32_t& value = rows.Find(low, high, k, &added);
            const auto [it, fresh] = kept.try_emplace({low, high}, k);
            ASSERT_EQ(added, fresh) << "round " << round << " side " << low << "-" << high;
            ASSERT_EQ(value, it->second) << "round " << round;
            // What is kept can change, as the builder's signs do.
            if (random() % 3 == 0) it->second = value = -value - 1;
        }
        for (const auto& [side, value] : kept) {
            const int32_t* found = rows.Found(side.first, side.second);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, value);
        }
        EXPECT_EQ(rows.Range(), size_t(range));
    }
}

// Rows for a survey's vertices, emptied in ranges on the usable cores, start empty everywhere: no side is found
// before it is met, whatever its vertices (vertex 0 too), in every part of the range; each one met is found again.
TEST(SideRows, ALargeTableStartsEmptyInEveryRange) {
    std::mt19937 random(31);
    for (const int32_t range : {1 << 18, 300007}) {
        SideRows rows{size_t(range)};
        std::map<std::pair<int32_t, int32_t>, int32_t> kept;
        for (int32_t k = 0; k < 20000; ++k) {
            const int32_t low = int32_t(random() % uint32_t(range));
            const int32_t high = k % 3 == 0 ? 0 : k % 3 == 1 ? low : low + int32_t(random() % 1000);
            const int32_t* found = rows.Found(low, high);
            const auto it = kept.find({low, high});
            ASSERT_EQ(found != nullptr, it != kept.end()) << "range " << range << " side " << low << "-" << high;
            if (found != nullptr || random() % 2 == 0) continue;
            bool added = false;
            EXPECT_EQ(rows.Find(low, high, k, &added), k);
            EXPECT_TRUE(added);
            kept[{low, high}] = k;
        }
        for (const auto& [side, value] : kept) {
            const int32_t* found = rows.Found(side.first, side.second);
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, value);
        }
    }
}

TEST(GroupEqualSides, GroupsExactlyTheEqualSides) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const int32_t spread = round % 2 == 0 ? 1 + round : 1000000000;
        std::uniform_int_distribution<int32_t> vertex(-spread / 2, spread / 2);
        std::vector<std::pair<int32_t, int32_t>> sides(size_t(round * 7 % 300));
        for (auto& s : sides) {
            const int32_t a = vertex(random), b = vertex(random);
            s = {std::min(a, b), std::max(a, b)};
            if (!sides.empty() && random() % 3 == 0) s = sides[random() % sides.size()];
        }
        std::vector<int32_t> groupOf;
        const size_t groups = GroupEqualSides(sides, &groupOf);
        ASSERT_EQ(groupOf.size(), sides.size());
        std::map<std::pair<int32_t, int32_t>, int32_t> groupOfSide;
        for (size_t i = 0; i < sides.size(); ++i) {
            ASSERT_LT(size_t(groupOf[i]), groups);
            const auto found = groupOfSide.emplace(sides[i], groupOf[i]);
            EXPECT_EQ(found.first->second, groupOf[i]) << "round " << round << " side " << i;
        }
        EXPECT_EQ(groupOfSide.size(), groups) << "round " << round;
    }
}

// A body's edges are its polygons' sides, each once, numbered in the order the polygons first meet them and run
// forwards by the first; each polygon edge names its edge, negative when the polygon runs it backwards. Checked
// against a map over polygons of dense vertex numbers, of a vertex many sides leave (a fan), and of vertex numbers
// spread wide.
TEST(BodyBuilder, NumbersEdgesInTheOrderOfFirstUse) {
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        const int32_t vertices = round % 3 == 2 ? 20000 : 2 + round % 50;
        BodyBuilder b;
        for (int32_t v = 0; v < vertices; ++v) b.AddVertex({double(v), 0.0, 0.0});
        std::uniform_int_distribution<int32_t> vertex(1, vertices);
        std::vector<std::vector<int32_t>> rings(size_t(1 + round % 40));
        for (auto& ring : rings) {
            ring.resize(size_t(3 + random() % 3));
            for (int32_t& v : ring) v = round % 3 == 1 && random() % 2 == 0 ? 1 : vertex(random);
            if (ring.size() == 3 && random() % 2 == 0)
                b.AddTriangle(ring[0], ring[1], ring[2]);
            else
                b.AddPolygon(ring);
        }
        const ModelBody body = b.Finish();
        std::map<std::pair<int32_t, int32_t>, int32_t> edgeOf;
        std::vector<std::pair<int32_t, int32_t>> edges;
        std::vector<int32_t> pedges;
        for (const auto& ring : rings)
            for (size_t i = 0; i < ring.size(); ++i) {
                const int32_t u = ring[i], v = ring[(i + 1) % ring.size()];
                const auto found = edgeOf.emplace(std::make_pair(std::min(u, v), std::max(u, v)), 0);
                if (found.second) {
                    edges.push_back({u, v});
                    found.first->second = int32_t(edges.size());
                }
                const int32_t e = found.first->second;
                pedges.push_back(edges[size_t(e - 1)].first == u ? e : -e);
            }
        ASSERT_EQ(body.edges, edges) << "round " << round;
        ASSERT_EQ(body.pedges, pedges) << "round " << round;
        ASSERT_EQ(body.pgons.size(), rings.size()) << "round " << round;
    }
}

// A grid of nx by ny points at random heights, numbered in a shuffled order, two triangles a cell.
Surface ShuffledGrid(int32_t nx, int32_t ny, std::mt19937& random) {
    std::vector<int32_t> number(size_t(nx * ny));
    for (size_t i = 0; i < number.size(); ++i) number[i] = int32_t(i);
    std::shuffle(number.begin(), number.end(), random);
    Surface surface;
    surface.points.resize(number.size());
    for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x)
            surface.points[size_t(number[size_t(y * nx + x)])] = {double(x), double(y), double(random() % 10)};
    const auto at = [&](int32_t x, int32_t y) { return number[size_t(y * nx + x)]; };
    for (int32_t y = 0; y + 1 < ny; ++y)
        for (int32_t x = 0; x + 1 < nx; ++x) {
            surface.triangles.push_back({at(x, y), at(x + 1, y), at(x + 1, y + 1)});
            surface.triangles.push_back({at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    return surface;
}

// A surface's solid is closed: its top, a skirt down from the top's border and a floor under it run every edge
// twice, once each way. Grids of triangles, numbered and listed in shuffled orders.
TEST(BuildSolidBody, ClosesEverySurface) {
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        const int32_t nx = 2 + round % 7, ny = 2 + round / 7 % 5;
        Surface surface = ShuffledGrid(nx, ny, random);
        std::shuffle(surface.triangles.begin(), surface.triangles.end(), random);
        ModelBody body;
        std::string why;
        ASSERT_TRUE(BuildSolidBody(surface, -1.0, &body, &why)) << why;
        std::vector<int32_t> forwards(body.edges.size(), 0), backwards(body.edges.size(), 0);
        for (int32_t e : body.pedges) ++(e > 0 ? forwards : backwards)[size_t(std::abs(e) - 1)];
        for (size_t e = 0; e < body.edges.size(); ++e) {
            EXPECT_EQ(forwards[e], 1) << "round " << round << " edge " << e + 1;
            EXPECT_EQ(backwards[e], 1) << "round " << round << " edge " << e + 1;
        }
        EXPECT_EQ(body.vertices.size(), surface.points.size() + size_t(2 * (nx + ny) - 4)) << "round " << round;
    }
}

// A surface's solid is numbered as BodyBuilder numbers its polygons: the same body again from its own rings. Grids
// with triangles taken out (holes, islands, points where the surface touches itself), numbered and listed in
// shuffled orders, some round a point with many triangles (a fan).
TEST(BuildSolidBody, NumbersItsEdgesAsTheBuilderDoes) {
    std::mt19937 random(11);
    int built = 0;
    for (int round = 0; round < 200; ++round) {
        const int32_t nx = 2 + int32_t(random() % 12), ny = 2 + int32_t(random() % 9);
        Surface surface = ShuffledGrid(nx, ny, random);
        if (round % 5 == 0) {
            // A fan of 48 triangles round a point beside the grid.
            const int32_t centre = int32_t(surface.points.size());
            surface.points.push_back({-10.0, -10.0, 3.0});
            for (int i = 0; i < 48; ++i) {
                const double angle = 2.0 * 3.14159265358979323846 * i / 48.0;
                surface.points.push_back({-10.0 + 4.0 * std::cos(angle), -10.0 + 4.0 * std::sin(angle), 1.0});
            }
            for (int32_t i = 0; i < 48; ++i)
                surface.triangles.push_back({centre, centre + 1 + i, centre + 1 + (i + 1) % 48});
        }
        const size_t drop = random() % 2 == 0 ? 0 : random() % (surface.triangles.size() / 4 + 1);
        for (size_t d = 0; d < drop && surface.triangles.size() > 1; ++d)
            surface.triangles.erase(surface.triangles.begin() + std::ptrdiff_t(random() % surface.triangles.size()));
        std::shuffle(surface.triangles.begin(), surface.triangles.end(), random);
        ModelBody body;
        std::string why;
        if (!BuildSolidBody(surface, -1.0, &body, &why)) continue;
        ++built;
        BodyBuilder again;
        for (const ModelPoint& p : body.vertices) again.AddVertex(p);
        for (int32_t p = 1; p <= int32_t(body.pgons.size()); ++p) again.AddPolygon(body.PolygonVertices(p));
        const ModelBody rebuilt = again.Finish();
        EXPECT_TRUE(SameBody(body, rebuilt)) << "round " << round;
        EXPECT_EQ(body.edges, rebuilt.edges) << "round " << round;
        EXPECT_EQ(body.pedges, rebuilt.pedges) << "round " << round;
    }
    EXPECT_GT(built, 150);
}

TEST(PlanTriangulation, RegionsWithoutAreaHaveNoTriangles) {
    // No ring, or a ring whose points lie on one line: no triangle, and no crash.
    std::vector<std::array<int32_t, 3>> triangles = {{1, 2, 3}};
    std::string why;
    EXPECT_TRUE(TriangulateRegion({}, {}, &triangles, &why));
    EXPECT_TRUE(triangles.empty());
    const PlanRing line = {{{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}};
    EXPECT_TRUE(TriangulateRegion({line}, {{1, 2, 3}}, &triangles, &why));
    EXPECT_TRUE(triangles.empty());
    const PlanRing square = {{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}};
    EXPECT_TRUE(TriangulateRegion({square}, {{1, 2, 3, 4}}, &triangles, &why));
    EXPECT_EQ(triangles.size(), 2u);
}

}  // namespace model3d_test
