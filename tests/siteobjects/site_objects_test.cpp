// Trees, camera paths and gravity on a terrain through the in-process host: the terrain is the plane
// z = 100 + 0.05x + 0.02y over x 20..120, y 10..90 on a story at elevation 3, so every height has a closed form.
#include "FakeSiteObjectDialogs.hpp"
#include "LibraryHost.hpp"
#include "SettingsKinds.hpp"

#include "DGDriver.hpp"
#include "RuntimeDriver.hpp"
#include "elements/GdlParams.hpp"
#include "shell/SiteObjectDialogBoxes.hpp"
#include "siteobjects/Camera.hpp"
#include "AddOnParts.hpp"
#include "siteobjects/Gravity.hpp"
#include "siteobjects/Trees.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace site_objects_test {

constexpr double StoryElevation = 3.0;
double Plane(double x, double y) { return 100.0 + 0.05 * x + 0.02 * y; }

class SiteObjectsTest : public LibraryHostTest {
protected:
    void SetUp() override {
        LibraryHostTest::SetUp();
        Db().SetStory(0, StoryElevation, "Ground");
        std::vector<API_Coord3D> points;
        for (int x = 20; x <= 120; x += 10)
            for (int y = 10; y <= 90; y += 10) points.push_back({double(x), double(y), Plane(x, y) - StoryElevation});
        terrain = PlaceTerrain(points);
        GlobalSettings.treeFromPart = 1;
        RuntimeDriver::SeedRand(3);
    }
    void TearDown() override {
        EXPECT_TRUE(DGDriver::UnusedActions().empty());
        DGDriver::Reset();
        LibraryHostTest::TearDown();
    }
    std::vector<API_Element> OfType(API_ElemTypeID type) {
        std::vector<API_Element> out;
        for (const API_Guid& g : Db().AllElements())
            if (Get(g).header.typeID == type) out.push_back(Get(g));
        return out;
    }
    std::vector<double> Cells(const API_Element& e, const char* name, int32_t* rows = nullptr) {
        API_ElementMemo memo = {};
        EXPECT_EQ(ACAPI_Element_GetMemo(e.header.guid, &memo, AttachMemoMask), NoError);
        BaseLP view;
        view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
        QV_List<double> list;
        int32_t d1 = 0, d2 = 0;
        ExchangeDoubleArrayParam(view, list, d1, d2, QV_String(name), LPMode_Get);
        view.Detach();
        ACAPI_DisposeElemMemoHdls(&memo);
        if (rows != nullptr) *rows = d1;
        return std::vector<double>(list.begin(), list.end());
    }
    SiteObjectDialogBoxes dialogs;
    API_Element terrain = {};
};

TEST_F(SiteObjectsTest, TreesStandOnTheTerrainEachWithItsOwnBranches) {
    DGDriver::QueueSetLong(32564, 20, 4);
    DGDriver::QueueSetLong(32564, 26, 3);
    DGDriver::QueueClick(32564, 1);
    host->Input().QueuePoint(50, 40);
    host->Input().QueuePoint(100, 70);
    host->Input().QueuePoint(5, 5);  // off the terrain: the story's default elevation
    host->Input().QueueCancel();
    ASSERT_EQ(Command([&] { return CreateTree(GlobalSettings, dialogs, &terrain) == 0 ? NoError : APIERR_GENERAL; }),
              NoError);
    std::vector<API_Element> trees = OfType(API_ObjectID);
    ASSERT_EQ(trees.size(), 3u);
    std::vector<std::vector<double>> alfas;
    for (const API_Element& t : trees) {
        int32_t rows = 0;
        alfas.push_back(Cells(t, "alfa", &rows));
        EXPECT_EQ(rows, 85);
        EXPECT_EQ(Param(t, "enne_rami"), 4.0);
        const API_Coord p = t.object.pos;
        const bool on = p.x >= 20.0;
        EXPECT_NEAR(t.object.level, on ? Plane(p.x, p.y) - StoryElevation : 0.0, 1e-6) << p.x << " " << p.y;
    }
    EXPECT_NE(alfas[0], alfas[1]);
    EXPECT_NE(alfas[1], alfas[2]);

    // Only the leaf material changes: both trees keep their branches.
    QV_List<API_Element> edited;
    edited.Insert(trees[0]);
    edited.Insert(trees[1]);
    DGDriver::QueueSetLong(32564, 45, 3);
    DGDriver::QueueClick(32564, 1);
    ASSERT_EQ(Command([&] { return RegenerateTrees(GlobalSettings, dialogs, edited) ? NoError : APIERR_GENERAL; }),
              NoError);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Param(Get(trees[i].header.guid), "mat_foglie"), 3.0);
        EXPECT_EQ(Cells(Get(trees[i].header.guid), "alfa"), alfas[i]);
    }
    EXPECT_EQ(Param(Get(trees[2].header.guid), "mat_foglie"), Param(trees[2], "mat_foglie"));

    // A tree whose own levels no array can hold keeps its branches when the branch count changes (error 43).
    ASSERT_EQ(Command([&] {
                  API_ElementMemo memo = {};
                  ACAPI_Element_GetMemo(trees[1].header.guid, &memo, AttachMemoMask);
                  BaseLP view;
                  view.Attach(reinterpret_cast<GSHandle>(memo.params), true);
                  view.SetParamDouble(QV_String("enne_cicli"), 1e6);
                  view.Detach();
                  API_Element element = Get(trees[1].header.guid);
                  GS::Array<API_Guid> one;
                  one.Push(element.header.guid);
                  const GSErrCode err = ACAPI_Element_ChangeParameters(one, nullptr, &memo, nullptr);
                  ACAPI_DisposeElemMemoHdls(&memo);
                  return err;
              }),
              NoError);
    DGDriver::QueueSetLong(32564, 20, 3);
    DGDriver::QueueClick(32564, 1);
    ASSERT_EQ(Command([&] { return RegenerateTrees(GlobalSettings, dialogs, edited) ? NoError : APIERR_GENERAL; }),
              NoError);
    int32_t rows = 0;
    Cells(Get(trees[0].header.guid), "alfa", &rows);
    EXPECT_EQ(rows, 1 + 3 + 9 + 27);
    EXPECT_EQ(Cells(Get(trees[1].header.guid), "alfa"), alfas[1]);
    EXPECT_NE(DGDriver::LogText().find("Error while modifying/creating the object."), std::string::npos);
}

TEST_F(SiteObjectsTest, CamerasFollowThePathAcrossItsCornerAtEyeHeightOverTheTerrain) {
    API_Guid line = {};
    ASSERT_EQ(
        Db().PlacePolygonElement(API_PolyLineID, {{30, 20, 0}, {60, 60, 0}, {60, 90, 0}}, false, 1, "path", &line),
        NoError);
    DGDriver::QueueSetDouble(32558, 8, 10.0);
    DGDriver::QueueClick(32558, 1);
    CameraCls cls;
    ASSERT_EQ(cls.Create(GlobalSettings, dialogs, Get(line), terrain), 0);
    ASSERT_EQ(OfType(API_CamSetID).size(), 1u);
    std::vector<API_Element> cams = OfType(API_CameraID);
    ASSERT_EQ(cams.size(), 8u);
    // By hand: 50 m along (0.6, 0.8), then 30 m up the y axis; one camera every 10 m.
    const API_Coord at[9] = {{30, 20}, {36, 28}, {42, 36}, {48, 44}, {54, 52}, {60, 60}, {60, 70}, {60, 80}, {60, 90}};
    API_Guid previous = {};
    for (int i = 0; i < 8; ++i) {
        const API_Element* c = nullptr;
        for (const API_Element& e : cams)
            if (std::memcmp(&e.camera.prevCam, &previous, sizeof previous) == 0) c = &e;
        ASSERT_NE(c, nullptr) << i;
        EXPECT_NEAR(c->camera.pos.x, at[i].x, 1e-9);
        EXPECT_NEAR(c->camera.pos.y, at[i].y, 1e-9);
        EXPECT_NEAR(c->camera.target.x, at[i + 1].x, 1e-9);
        EXPECT_NEAR(c->camera.target.y, at[i + 1].y, 1e-9);
        EXPECT_NEAR(c->camera.cameraZ, 1.7 + Plane(at[i].x, at[i].y), 1e-6);
        EXPECT_NEAR(c->camera.targetZ, 1.7 + Plane(at[i + 1].x, at[i + 1].y), 1e-6);
        EXPECT_EQ(std::memcmp(&c->camera.camSetGuid, &OfType(API_CamSetID)[0].header.guid, sizeof(API_Guid)), 0);
        previous = c->header.guid;
    }
    EXPECT_EQ(ReadDouble(GlobalSettings, GeneralKind, MiscSettings::Id::cameraValue), 10.0);

    // A count no 16-bit number holds is refused before anything is divided or made.
    FakeSiteObjectDialogs given;
    given.cameraDistance = [](double& d, double) {
        d = 1e-3;
        return DialogAnswer::Confirmed;
    };
    CameraCls tiny;
    EXPECT_EQ(tiny.Create(GlobalSettings, given, Get(line), terrain), 43);
    given.cameraDistance = [](double& d, double) {
        d = 0.0;
        return DialogAnswer::Confirmed;
    };
    EXPECT_EQ(tiny.Create(GlobalSettings, given, Get(line), terrain), 43);
    EXPECT_EQ(OfType(API_CameraID).size(), 8u);

    // A closed path has no walk-through.
    API_Guid ring = {};
    ASSERT_EQ(Db().PlacePolygonElement(API_PolyLineID, {{30, 20, 0}, {60, 60, 0}, {60, 20, 0}, {30, 20, 0}}, false, 1,
                                       "ring", &ring),
              NoError);
    EXPECT_EQ(tiny.Create(GlobalSettings, given, Get(ring), terrain), 45);
}

TEST_F(SiteObjectsTest, GravitySetsObjectsOnTheTerrainMeasuredFromTheirStory) {
    std::vector<API_Guid> placed;
    for (API_Coord p : {API_Coord{50, 40}, API_Coord{110, 80}, API_Coord{5, 5}}) {
        API_Element e = {};
        e.header.typeID = API_ObjectID;
        ASSERT_EQ(Db().GetDefaults(&e, nullptr), NoError);
        e.object.libInd = libA;
        e.object.pos = p;
        e.object.level = 7.5;
        ASSERT_EQ(Db().PlaceElement(&e, StoredMemo(), "", "Place"), NoError);
        placed.push_back(e.header.guid);
    }
    QV_List<API_Element> objects;
    for (const API_Guid& g : placed) objects.Insert(Get(g));
    GravityCls cls;
    ASSERT_EQ(cls.Run(objects), 0);
    EXPECT_NEAR(Get(placed[0]).object.level, Plane(50, 40) - StoryElevation, 1e-6);
    EXPECT_NEAR(Get(placed[1]).object.level, Plane(110, 80) - StoryElevation, 1e-6);
    EXPECT_EQ(Get(placed[2]).object.level, 7.5);

    // Point mode: one object of the object tool's default part per click at the terrain's height, until the input
    // is cancelled.
    API_Element defaults = {};
    defaults.header.typeID = API_ObjectID;
    ASSERT_EQ(ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    defaults.object.libInd = libA;
    ASSERT_EQ(ACAPI_Element_ChangeDefaults(&defaults, nullptr, nullptr), NoError);
    host->Input().QueuePoint(80, 30);
    host->Input().QueuePoint(40, 70);
    host->Input().QueueCancel();
    GravityCls points;
    ASSERT_EQ(points.Build(&terrain), 0);
    const std::vector<API_Element> all = OfType(API_ObjectID);
    ASSERT_EQ(all.size(), 5u);
    for (size_t i = 3; i < 5; ++i) {
        const API_Coord p = all[i].object.pos;
        EXPECT_NEAR(all[i].object.level, Plane(p.x, p.y) - StoryElevation, 1e-6) << p.x;
    }
    // A click off the terrain cannot be probed: the command ends with 43 and places nothing.
    host->Input().QueuePoint(5, 5);
    EXPECT_EQ(points.Build(&terrain), 43);
    EXPECT_EQ(OfType(API_ObjectID).size(), 5u);
}

// A GIS object is its shape: gravity sets each row of it down on the terrain under it (measured from the object's
// level on its story), turned and moved as the object is, and leaves the rows off the terrain and the object's own
// level as they were; an object none of whose rows lie on a terrain is counted as left where it was. Seeded rows over
// the plane, over a second terrain creased at every grid line (each cell planar, so its height is known whichever
// diagonal the mesh takes) and between and beyond the two.
TEST_F(SiteObjectsTest, GravitySetsEachRowOfAGISObjectsShapeOnTheTerrain) {
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    // The creased terrain over x 200..300, y 10..90: f(x) + g(y), each piecewise linear on 10 m, slopes up to 1.5.
    std::vector<double> f = {0.0}, g = {120.0};
    for (int i = 0; i < 10; ++i) f.push_back(f.back() + (u(rng) - 0.5) * 30.0);
    for (int i = 0; i < 8; ++i) g.push_back(g.back() + (u(rng) - 0.5) * 30.0);
    const auto creased = [&](double x, double y) {
        const auto at = [](const std::vector<double>& p, double v) {
            const size_t i = std::min(size_t(v / 10), p.size() - 2);
            return p[i] + (p[i + 1] - p[i]) * (v / 10 - double(i));
        };
        return at(f, x - 200) + at(g, y - 10);
    };
    std::vector<API_Coord3D> points;
    for (int x = 200; x <= 300; x += 10)
        for (int y = 10; y <= 90; y += 10) points.push_back({double(x), double(y), creased(x, y) - StoryElevation});
    PlaceTerrain(points, "creased");

    const double angle = 0.3, level = 2.0, cx = 50, cy = 30;
    // The rows' plan points, kept clear of the terrains' outlines (a row on one is on either side of it).
    std::vector<std::pair<double, double>> at;
    while (at.size() < 60) {
        const double x = 320 * u(rng), y = 100 * u(rng);
        const auto clear = [&](double lo, double hi, double v) {
            return std::abs(v - lo) > 0.01 && std::abs(v - hi) > 0.01;
        };
        if (clear(20, 120, x) && clear(200, 300, x) && clear(10, 90, y)) at.push_back({x, y});
    }
    at.push_back(at.front());
    std::vector<std::vector<double>> rows;
    for (size_t r = 0; r < at.size(); ++r) {
        const double dx = at[r].first - cx, dy = at[r].second - cy;
        rows.push_back({dx * std::cos(angle) + dy * std::sin(angle), -dx * std::sin(angle) + dy * std::cos(angle), 5,
                        r + 1 == at.size() ? -1.0 : 0.0});
    }
    const auto place = [&](API_Coord where) {
        const API_Guid placed = PlaceAddOnPart(Db(), host->Project().libraries, "GIS_COUNTIES", where, angle, 1,
                                               {{}, {{"XYZ", rows}}, {}}, "");
        API_Element e = Get(placed);
        API_Element mask;
        std::memset(static_cast<void*>(&mask), 0, sizeof mask);
        std::memset(static_cast<void*>(&mask.object.level), 0xFF, sizeof mask.object.level);
        e.object.level = level;
        EXPECT_EQ(Command([&] { return ACAPI_Element_Change(&e, &mask, nullptr, 0); }), NoError);
        return placed;
    };
    const API_Guid on = place({cx, cy}), off = place({-2000, -2000});
    QV_List<API_Element> objects;
    objects.Insert(Get(on));
    objects.Insert(Get(off));
    GravityCls cls;
    ASSERT_EQ(Command([&] { return cls.Run(objects) == 0 ? NoError : APIERR_GENERAL; }), NoError);
    EXPECT_EQ(cls.leftOutside, 1);
    int32_t count = 0;
    const std::vector<double> cells = Cells(Get(on), "XYZ", &count);
    ASSERT_EQ(count, int32_t(rows.size()));
    int onPlane = 0, onCreased = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const double x = at[r].first, y = at[r].second;
        const bool inY = y > 10 && y < 90, plane = inY && x > 20 && x < 120, crease = inY && x > 200 && x < 300;
        onPlane += plane ? 1 : 0, onCreased += crease ? 1 : 0;
        const double expected = plane ? Plane(x, y) - StoryElevation - level
            : crease                  ? creased(x, y) - StoryElevation - level
                                      : 5.0;
        EXPECT_NEAR(cells[4 * r + 2], expected, 1e-6) << r << " at (" << x << ", " << y << ")";
        EXPECT_EQ(cells[4 * r], rows[r][0]);
        EXPECT_EQ(cells[4 * r + 1], rows[r][1]);
        EXPECT_EQ(cells[4 * r + 3], rows[r][3]);
    }
    EXPECT_GE(onPlane, 5);
    EXPECT_GE(onCreased, 5);
    EXPECT_LT(onPlane + onCreased, int(rows.size()));
    EXPECT_EQ(Get(on).object.level, level);
    const std::vector<double> left = Cells(Get(off), "XYZ");
    ASSERT_EQ(left.size(), 4 * rows.size());
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(left[4 * r + 2], 5.0) << r;
    EXPECT_EQ(Get(off).object.level, level);
}

}  // namespace site_objects_test
