// The preference and element settings sections over the add-on's library parts as the host loads them: random
// records written into a part's parameters read back the same, and the conversions, checks and failures that
// single sections have.
#include "settings/ElementSections.hpp"
#include "settings/PrefsLP.hpp"
#include "settings/PrefsSections.hpp"
#include "settings/ProjectOffset.hpp"
#include "settings/Settings.hpp"

#include "AddOnLibrary.hpp"
#include "TableFieldIds.hpp"
#include "SettingsKinds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

namespace sections_test {

// A view over a fresh copy of a library part's default parameters.
template <typename View>
struct Part {
    // The extra arguments go to the view's constructor (a kind number, or a kind and the sloped
    // flag); the view is then attached to a fresh copy of the part's defaults, which the Part
    // disposes of when destroyed.
    template <typename... Args>
    explicit Part(const char* name, Args... args) : view(args...) {
        handle = DefaultParams(name);
        EXPECT_NE(handle, nullptr) << name;
        view.Attach(handle, true);
    }
    ~Part() { DisposeParamHandle(&handle); }
    // A missing name records a test failure and falls back to record 0, so the caller gets a
    // record instead of an index of -1.
    API_AddParType& Param(const char* name) {
        const int32_t i = view.FindParam(QV_String(name));
        EXPECT_GE(i, 0) << name;
        return *view.Record(i < 0 ? 0 : i);
    }
    // Renames the parameter so FindParam no longer finds it by its name, as for an object that
    // lacks that parameter.
    void Remove(const char* name) { std::strcpy(Param(name).name, "removed"); }

    View view;
    GSHandle handle = nullptr;
};

std::string Text(const QV_String& text) { return text.ToStdString(); }

// The fields of one kind a section carries, by the kind-and-id accessors.
struct Fields {
    // The kind number the accessors take, and the field ids read through ReadInt, ReadDouble and
    // ReadText.
    uint32_t kind;
    std::vector<int16_t> shorts, reals, texts;
};

class Randomizer {
public:
    explicit Randomizer(uint32_t seed) : rng_(seed) {}
    // Shorts cover the whole int16 range; reals are uniform in [-1e4, 1e4).
    int16_t Short() { return int16_t(std::uniform_int_distribution<int>(-32768, 32767)(rng_)); }
    double Real() { return std::uniform_real_distribution<double>(-1e4, 1e4)(rng_); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    QV_String Word() {
        // Words are 0 to 23 characters long, each from 'A' up to 'z', so empty text is among the
        // cases.
        std::string s(size_t(Below(24)), ' ');
        for (char& c : s) c = char('A' + Below(58));
        return QV_String(s.c_str());
    }
    // Values are drawn in a fixed order (shorts, reals, texts), so a given seed gives the same
    // settings on every run.
    void Fill(Settings& s, const Fields& f) {
        for (int16_t id : f.shorts) s.SetShort(f.kind, id, Short());
        for (int16_t id : f.reals) s.SetDouble(f.kind, id, Real());
        for (int16_t id : f.texts) WriteText(s, f.kind, id, Word());
    }

private:
    std::mt19937 rng_;
};

// Reals are compared exactly, so a section must carry them without rounding.
void ExpectCarried(const Settings& want, const Settings& got, const Fields& f, const std::string& where) {
    for (int16_t id : f.shorts)
        EXPECT_EQ(ReadInt(got, f.kind, id), ReadInt(want, f.kind, id)) << where << " short " << id;
    for (int16_t id : f.reals)
        EXPECT_EQ(ReadDouble(got, f.kind, id), ReadDouble(want, f.kind, id)) << where << " real " << id;
    for (int16_t id : f.texts)
        EXPECT_EQ(Text(ReadText(got, f.kind, id)), Text(ReadText(want, f.kind, id))) << where << " text " << id;
}

// A record declared as a table: the rows the preferences keep.
template <typename Record>
Fields FromTable(uint32_t kind) {
    // The ids come from the record's table rows that the preferences keep, so these kinds follow
    // their table rather than a list written by hand.
    const TableFieldIds ids = FieldIdsByType<Record>(TableRows::KeptByPreferences);
    return Fields{kind, ids.integers, ids.reals, ids.texts};
}

// The fields the preferences carry, kind by kind. Terrain ids 3 and 11 are flags, tested apart; road 13-15,
// plateau 14-16 and railway 15-17 are read from the general record's 1-3.
const std::vector<Fields> kPrefsFields = {
    FromTable<MiscSettings>(0),
    {1, {0}, {}, {2}},
    FromTable<ConstraintSettings>(2),
    FromTable<OutlineSettings>(3),
    {4, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 14, 15, 16, 17, 18}, {}, {12}},
    {5, {4, 5, 6, 7, 8, 9, 10, 22, 23, 24, 25, 26}, {}, {}},
    {6, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {1, 2, 3, 4, 16, 17}, {5}},
    {7, {6, 7, 8, 10, 11, 12, 13, 14, 15, 16}, {1, 3, 4, 9, 17, 18}, {5}},
    FromTable<PaintSettings>(8),
    FromTable<BuildingSettings>(9),
    FromTable<WallData>(10),
    {11, {2, 3, 4, 5, 7, 8, 9}, {}, {1}},
    {12, {0, 1, 2, 3, 4, 5, 6}, {}, {9}},
    {13, {2, 4, 6, 9, 10, 11, 12}, {3, 5, 8}, {7}},
    FromTable<RetainerWallSettings>(15),
    FromTable<SectionData>(16),
    {18, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 21}, {19}, {15, 16, 17, 18}},
    {20, {0, 1, 2, 3, 6, 7, 8, 9, 13, 14, 19, 20}, {4, 12, 15, 16, 17, 18}, {11}},
    {21, {8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, {1, 2, 3, 4, 18, 19}, {5}},
};

// Runs the sections in order and stops at the first one that fails, so the later sections never
// touch the settings; direction 1 writes the settings into the view and 0 reads them back.
bool RunAll(PrefsLP& view, Settings& s, int32_t direction) {
    for (int32_t order = 0; order < PrefsSectionCount; ++order)
        if (!RunPrefsSection(order, view, s, direction)) return false;
    return true;
}

TEST(PrefsSections, EveryCarriedFieldReadsBackAsWritten) {
    // A fixed seed makes any failure reproducible.
    Randomizer random(7);
    for (int round = 0; round < 25; ++round) {
        // A fresh copy of the part in each round, so nothing written in one round can pass for a
        // read in the next.
        Part<PrefsLP> part("VY_PREFS");
        Settings want;
        for (const Fields& f : kPrefsFields) random.Fill(want, f);
        SetSurfaceAttributes(want, random.Short(), random.Short(), random.Short());
        want.terrain.planTriangles = uint16_t(random.Below(3));
        want.terrain.modelTriangles = uint16_t(random.Below(3));
        want.sidewalk.thickness = random.Real();
        for (API_Coord3D& c : want.contour.depthColours) c = {random.Real(), random.Real(), random.Real()};
        ASSERT_TRUE(RunAll(part.view, want, 1));

        Settings got;
        ASSERT_TRUE(RunAll(part.view, got, 0));
        for (const Fields& f : kPrefsFields) ExpectCarried(want, got, f, "kind " + std::to_string(f.kind));
        // The triangle counts are drawn from 0 to 2 but do not read back as written: a 1 comes
        // back as 1, while 0 or 2 comes back as 2 for the plan count and as 0 for the model count.
        EXPECT_EQ(got.terrain.planTriangles, want.terrain.planTriangles == 1 ? 1 : 2);
        EXPECT_EQ(got.terrain.modelTriangles, want.terrain.modelTriangles == 1 ? 1 : 0);
        EXPECT_EQ(got.sidewalk.thickness, want.sidewalk.thickness);
        for (int k = 0; k < 4; ++k) {
            // Point ids 18 to 21 read the four depth colours.
            const API_Coord3D c = got.contour.GetPoint(int16_t(18 + k));
            EXPECT_TRUE(c.x == want.contour.depthColours[k].x && c.y == want.contour.depthColours[k].y &&
                        c.z == want.contour.depthColours[k].z)
                << "colour " << k;
        }
        EXPECT_EQ(got.railway.gauge, 0.0);  // not a preference
    }
}

TEST(PrefsSections, ShortsAreTruncatedAndValuesOutsideTheirFieldFailTheSection) {
    Part<PrefsLP> part("VY_PREFS");
    const struct {
        double value;
        bool ok;
        int32_t read;
    } cases[] = {{3.9, true, 3},       {-3.9, true, -3},         {32767.5, true, 32767}, {40000.0, false, 0},
                 {-32769.0, false, 0}, {std::nan(""), false, 0}, {INFINITY, false, 0}};
    for (const auto& c : cases) {
        part.Param("punti_2D_pen").value.real = c.value;
        Settings s;
        // The pen starts at 11, so a failed section can be seen to leave it untouched.
        s.points.pen = 11;
        // punti_2D_pen belongs to section 0, the section that reads into points.pen.
        EXPECT_EQ(RunPrefsSection(0, part.view, s, 0), c.ok) << c.value;
        EXPECT_EQ(s.points.pen, c.ok ? c.read : 11) << c.value;
    }
    // A real that is not a number fails its section too.
    part.Param("plateau_cut_angle").value.real = std::nan("");
    Settings s;
    s.plateau.level = 4.0;
    EXPECT_FALSE(RunPrefsSection(5, part.view, s, 0));
    // plateau.level, also read by section 5, keeps its 4.0 after the section fails.
    EXPECT_EQ(s.plateau.level, 4.0);
}

TEST(PrefsSections, AMissingParameterFailsItsSectionAndTheEarlierOnesKeepWhatTheyRead) {
    Part<PrefsLP> part("VY_PREFS");
    part.Remove("plateau_slope");
    Settings s;
    s.plateau.level = 77.0;
    // A missing parameter fails the write direction too.
    EXPECT_FALSE(RunPrefsSection(5, part.view, s, 1));
    EXPECT_FALSE(RunAll(part.view, s, 0));
    // The read stops at section 5, so plateau.level keeps 77 while section 0 has already set
    // points.pen to the part's 4.
    EXPECT_EQ(s.plateau.level, 77.0);
    EXPECT_EQ(Text(s.terrain.name), "TERRAIN");  // the sections before it read the part's values
    EXPECT_EQ(s.points.pen, 4);
    // An order number past the last section fails.
    EXPECT_FALSE(RunPrefsSection(PrefsSectionCount, part.view, s, 0));
}

// ---- element settings sections

// Random values of `f` written into a fresh copy of `part`'s parameters and read back into a fresh record, by
// `run(view, settings, direction)`. The track counts take one of the two values they can carry.
template <typename View, typename Run, typename... Args>
void RoundTrip(const char* part, const Fields& f, Run run, Args... viewArgs) {
    // Seeding with the kind gives each record its own reproducible sequence.
    Randomizer random(f.kind);
    Part<View> p(part, viewArgs...);
    for (int round = 0; round < 10; ++round) {
        Settings want;
        random.Fill(want, f);
        // Set after Fill, so these values replace whatever Fill drew for the same fields.
        want.bridge.twoTracks = int16_t(random.Below(2));
        want.railway.firstTrack = 1;
        want.railway.secondTrack = int16_t(random.Below(2));
        ASSERT_TRUE(run(p.view, want, 1)) << part;
        Settings got;
        ASSERT_TRUE(run(p.view, got, 0)) << part;
        ExpectCarried(want, got, f, part);
    }
}

// The section of a record member of Settings, over a view of type View.
template <typename View, typename Record>
auto Section(Record Settings::*member) {
    // Wraps the pointer to a member into the run signature RoundTrip calls, picking the
    // SerializeSettings overload for View and that record's type.
    return [member](View& v, Settings& s, int32_t d) { return SerializeSettings(v, s.*member, d); };
}

// Road and railway ids 16, 17 and 18, 19 are read over from other parameters (tested below).
TEST(ElementSections, EveryCarriedFieldReadsBackAsWritten) {
    // The trailing number is passed to the view's constructor; it matches the kind in Fields in
    // each call here, and the two marker views and the slope range view take none.
    RoundTrip<BasinLP>("VY_BASIN", {12, {0, 1, 2, 4, 5, 6, 7}, {10}, {}}, Section<BasinLP>(&Settings::basin), 12);
    RoundTrip<BridgeLP>("VY_BRIDGE",
                        {20, {0, 1, 2, 3, 6, 7, 8, 9, 13, 14, 19, 20, 21, 22}, {4, 12, 15, 16, 17, 18, 23, 24}, {}},
                        Section<BridgeLP>(&Settings::bridge), 20);
    RoundTrip<BuildingLP>("VY_BUILDING", {9, {0, 1, 2, 4, 5, 6, 7, 8, 12}, {3, 11, 13}, {}},
                          Section<BuildingLP>(&Settings::building), 9);
    RoundTrip<ContourLineLP>("VY_CONTOURLINES",
                             {5, {5, 6, 7, 8, 9, 10, 12, 13, 22, 23, 24, 25, 26}, {0, 1, 2, 14, 15, 16, 17}, {}},
                             Section<ContourLineLP>(&Settings::contour), 5);
    RoundTrip<MarkerLP>("VY_LEVEL_MARKER", {13, {2, 4, 6, 9, 15}, {3, 5, 8}, {7}},
                        Section<MarkerLP>(&Settings::marker));
    RoundTrip<MarkerPtLP>("VY_POINT_MARKER", {14, {2, 4, 6, 9, 10, 11, 12, 15}, {3, 5, 8}, {7}},
                          Section<MarkerPtLP>(&Settings::marker));
    RoundTrip<ObstacleLP>("VY_RETAINING_WALL", {15, {4, 5, 6, 7, 8, 9}, {0, 1, 2}, {}},
                          Section<ObstacleLP>(&Settings::retainingWall), 15);
    RoundTrip<PaintLP>("VY_PAINTER", {8, {0, 4, 5}, {3}, {}}, Section<PaintLP>(&Settings::paint), 8);
    RoundTrip<RailwayLP>("VY_RAILWAY",
                         {21, {6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 20, 21, 24}, {1, 2, 3, 4, 22, 23}, {}},
                         Section<RailwayLP>(&Settings::railway), 21);
    RoundTrip<RoadLP>("VY_ROAD", {6, {6, 7, 8, 9, 10, 11, 13, 14, 15}, {1, 2, 3, 4}, {}},
                      Section<RoadLP>(&Settings::road), 6);
    // The road part also carries the section record, under kind 16, through SerializeSettings2 on
    // the same road view.
    RoundTrip<RoadLP>(
        "VY_ROAD", {16, {2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16}, {1, 10}, {9}},
        [](RoadLP& v, Settings& s, int32_t d) { return SerializeSettings2(v, s.section, d); }, 6);
    RoundTrip<SideWalkLP>("VY_SIDEWALK", {11, {2, 3, 4, 5, 7, 8, 10}, {}, {}}, Section<SideWalkLP>(&Settings::sidewalk),
                          11);
    RoundTrip<SlopeRangeLP>(
        "VY_SLOPE_RANGE",
        {18, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 21, 22, 24}, {14, 19}, {15, 16, 17, 18}},
        Section<SlopeRangeLP>(&Settings::slopeRange));
    RoundTrip<WallLP>("VY_WALL", {10, {0, 1, 4, 5, 6, 7, 11}, {2, 10}, {3}}, Section<WallLP>(&Settings::wall), 10);
    // The sloped flag picks the part, goes to the view as a uint8_t and to SerializeSettings; only
    // the sloped part carries real id 9.
    for (const bool sloped : {false, true}) {
        Fields f{7, {6, 7, 8, 10, 11, 12, 14, 15, 16}, {1, 3, 4, 17, 18}, {}};
        if (sloped) f.reals.push_back(9);
        RoundTrip<DiggingLP>(
            sloped ? "VY_SLOPED_PLATEAU" : "VY_PLATEAU", f,
            [sloped](DiggingLP& v, Settings& s, int32_t d) { return SerializeSettings(v, s.plateau, sloped, d); }, 7,
            uint8_t(sloped));
    }
}

TEST(ElementSections, HeightsSplitOverTwoParametersAndReadBackAsTheirSum) {
    Part<BasinLP> p("VY_BASIN", 12);
    for (const double level : {-2.5, 0.0}) {
        BasinSettings basin;
        basin.level = level;
        // The whole level is written to negative_level and ZZYZX gets 0; the read sets level to
        // their sum, so the 9.0 set before it becomes -2.5 + 0.0 = -2.5.
        ASSERT_TRUE(SerializeSettings(p.view, basin, 1));
        EXPECT_EQ(p.Param("ZZYZX").value.real, 0.0);
        EXPECT_EQ(p.Param("negative_level").value.real, level);
        basin.level = 9.0;
        ASSERT_TRUE(SerializeSettings(p.view, basin, 0));
        EXPECT_EQ(basin.level, level);
    }
}

TEST(ElementSections, TrackCountsOutsideOneAndTwo) {
    Part<RailwayLP> rail("VY_RAILWAY", 21);
    for (const int16_t oldFirst : {0, 1}) {
        RailwaySettings r;
        r.firstTrack = oldFirst;
        // A count of 3 is read into secondTrack unchanged, for either starting value of
        // firstTrack.
        rail.Param("et_num_track").value.real = 3;
        ASSERT_TRUE(SerializeSettings(rail.view, r, 0));
        EXPECT_EQ(r.secondTrack, 3);
        EXPECT_EQ(r.firstTrack, oldFirst);  // the count says nothing of the first track
    }
    Part<BridgeLP> bridge("VY_BRIDGE", 20);
    bridge.Param("num_track").value.real = 3;
    BridgeSettings b;
    ASSERT_TRUE(SerializeSettings(bridge.view, b, 0));
    // The bridge's num_track of 3 also passes through to twoTracks unchanged.
    EXPECT_EQ(b.twoTracks, 3);
}

TEST(ElementSections, RoadAndRailwayReadTheSlopeIncrementsOverTheDepths) {
    Part<RoadLP> road("VY_ROAD", 6);
    RoadSettings r;
    r.cutExtension = 1.0;
    r.fillExtension = 2.0;
    ASSERT_TRUE(SerializeSettings(road.view, r, 1));
    // The write puts cutExtension into slope_depth_cut, but the read takes the extensions from
    // slope_inc_cut and slope_inc_fill, so 7.5 and 8.5 come back instead of 1.0 and 2.0.
    EXPECT_EQ(road.Param("slope_depth_cut").value.real, 1.0);
    road.Param("slope_inc_cut").value.real = 7.5;
    road.Param("slope_inc_fill").value.real = 8.5;
    RoadSettings back;
    ASSERT_TRUE(SerializeSettings(road.view, back, 0));
    EXPECT_EQ(back.cutExtension, 7.5);
    EXPECT_EQ(back.fillExtension, 8.5);

    road.Remove("use_new_slope");  // an object without it is refused whole
    RoadSettings kept;
    kept.resolution = 42;
    // The refused read leaves the record unchanged: resolution keeps its 42.
    EXPECT_FALSE(SerializeSettings(road.view, kept, 0));
    EXPECT_EQ(kept.resolution, 42);
    EXPECT_TRUE(SerializeSettings(road.view, kept, 1));  // the write does not need it
}

TEST(ElementSections, PlainPlateauReadsNoSlopeAndPointMarkersCarryTheOffsetNegated) {
    Part<DiggingLP> plateau("VY_SLOPED_PLATEAU", 7, uint8_t(1));
    plateau.Param("slope").value.real = 0.3;
    PlateauSettings p;
    ASSERT_TRUE(SerializeSettings(plateau.view, p, true, 0));
    EXPECT_EQ(p.slope, 0.3);
    // The same sloped part read as a plain plateau sets slope to 0, although the part holds 0.3.
    ASSERT_TRUE(SerializeSettings(plateau.view, p, false, 0));
    EXPECT_EQ(p.slope, 0.0);

    // ProjectOffset is shared state; the write stores it negated (x 1200.5 becomes -1200.5, y -30
    // becomes 30), and it is reset at the end so later tests start without an offset.
    ProjectOffset.x = 1200.5;
    ProjectOffset.y = -30.0;
    Part<MarkerPtLP> marker("VY_POINT_MARKER");
    SpotHeightSettings m;
    ASSERT_TRUE(SerializeSettings(marker.view, m, 1));
    EXPECT_EQ(marker.Param("icsy_offset").value.real, -1200.5);
    EXPECT_EQ(marker.Param("ipsy_offset").value.real, 30.0);
    marker.Param("icsy_offset").value.real = 5.0;
    ASSERT_TRUE(SerializeSettings(marker.view, m, 0));  // read, never written back
    // The read ignores the changed icsy_offset: the offset keeps its 1200.5.
    EXPECT_EQ(ProjectOffset.x, 1200.5);
    ProjectOffset.Reset();
}

}  // namespace sections_test
