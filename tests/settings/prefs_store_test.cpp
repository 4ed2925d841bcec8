// The settings store through the preferences library part in an in-process host with the add-on's library: the
// palette open's load (built-in defaults, the mirror file, the fallbacks), Save and Reload with their error
// report, and the library part itself left as it was.
#include "ProjectHost.hpp"
#include "SettingsKinds.hpp"
#include "DGDriver.hpp"
#include "IODriver.hpp"

#include "elements/BaseLP.hpp"
#include "foundation/LibPart.hpp"
#include "settings/PrefsEntries.hpp"
#include "settings/PrefsFile.hpp"
#include "settings/PrefsLP.hpp"
#include "settings/Settings.hpp"

#include <filesystem>

namespace prefs_store_test {

// Each test gets an in-process host with the add-on's library folder added, so the VY_PREFS part
// can be found by name; the helpers read back what the store wrote: the mirror file's bytes, the
// count of settings alerts and a byte snapshot of the part's defaults.
class PrefsStoreTest : public ProjectHostTest {
protected:
    void SetUp() override {
        ProjectHostTest::SetUp();
        std::string why;
        // The folder must be added before any load or save, or the tests would take the path
        // without the part; the last test clears the libraries on purpose to take that path.
        ASSERT_TRUE(host->AddLibraryFolder(TestSupport::BinDir() + "/library", &why)) << why;
    }

    static std::string Text(const QV_String& text) { return text.ToStdString(); }
    // Reads the whole mirror file as bytes; when the file is missing, the stream fails and nothing
    // is copied, so the result is empty.
    std::string Mirror() const {
        std::ifstream in(UserFile("Lodravix_20.prf"), std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Counts every alert in the dialog log whose text is the settings error, so a test can check
    // how many failed calls were reported: 2 after one failed Save and one failed Reload.
    static int SettingsErrors() {
        int n = 0;
        for (const DGDriver::LogRecord& r : DGDriver::Log())
            for (const std::string& t : r.texts)
                n += r.kind == "alert" && t == "Error while managing settings." ? 1 : 0;
        return n;
    }
    // The library part's default parameters as mirror-file bytes (to see that nothing changes them).
    std::string PartSnapshot() {
        // The handle starts null for GetLibPartParams to fill and is released right after its
        // parameters are turned into entries, so the snapshot holds no live handle.
        GSHandle params = nullptr;
        EXPECT_TRUE(BaseLP::GetLibPartParams(SearchLibPartByName(QV_String("VY_PREFS"), 4), &params, nullptr, nullptr,
                                             nullptr));
        PrefsEntryList entries;
        EXPECT_TRUE(ParamsToPrefsEntries(entries, params, true));
        ReleaseParamRecords(&params);
        // The snapshot goes through the same file writer as the mirror, so two snapshots compare
        // byte for byte; its own name keeps it from replacing Lodravix_20.prf.
        const std::string path = UserFile("snapshot");
        EXPECT_TRUE(WritePrefsFile(entries, QV_String(path.c_str())));
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Lays `change` over the saved mirror file's entries.
    template <typename Change>
    void EditMirror(Change change) {
        PrefsEntryList entries;
        // The mirror must already have been saved, or this assert fails; the edited entries are
        // written back to the same path, so the next LoadAtStart reads the edited file.
        ASSERT_TRUE(ReadPrefsFile(entries, GetPrefsFilePath(), true));
        change(entries);
        ASSERT_TRUE(WritePrefsFile(entries, GetPrefsFilePath()));
    }
    // Sets every entry with that name; a name no entry has changes nothing and reports nothing.
    static void SetReal(PrefsEntryList& entries, const char* name, double value) {
        for (QV_Preferences::QV_Pref_Elem& e : entries)
            if (Text(e.name) == name) e.realValue = value;
    }
};

TEST_F(PrefsStoreTest, WithoutAMirrorFileThePaletteOpenSetsTheBuiltInDefaultsAndTheMeshLayer) {
    const int32_t layer = Layer("Terrain", 0);
    API_Element mesh = {};
    mesh.header.typeID = API_MeshID;
    // The host's mesh default layer is changed before the load, so the layer fields below can show
    // they take it when there is no mirror file.
    ASSERT_EQ(Db().GetDefaults(&mesh, nullptr), NoError);
    mesh.header.layer = layer;
    ASSERT_EQ(Db().ChangeDefaults(mesh, nullptr, nullptr), NoError);

    Settings s;
    // With no mirror file LoadAtStart returns false, but it still fills every field with the
    // built-in defaults checked below.
    EXPECT_FALSE(PrefsLP::LoadAtStart(&s));
    EXPECT_EQ(s.road.resolution, 6);
    EXPECT_EQ(Text(s.terrain.name), "TERRAIN");
    EXPECT_EQ(s.railway.gauge, 1.435);
    EXPECT_EQ(s.contour.altitude.constraintPen, 64);
    EXPECT_FALSE(Text(s.marker.font).empty());  // the host's default text font
    for (const int32_t field : {int32_t(s.points.layer), s.constraint.layer, int32_t(s.terrain.layer),
                                int32_t(s.section.layer), int32_t(s.slopeRange.layer), int32_t(s.railway.layer)})
        EXPECT_EQ(field, layer);
    EXPECT_EQ(s.contour.altitude.layer, layer);
    EXPECT_EQ(SettingsErrors(), 0);
    EXPECT_FALSE(Exists("Lodravix_20.prf"));  // loading never writes
}

TEST_F(PrefsStoreTest, SaveThenRestartBringsBackWhatTheToolsChangedAndThePartStaysAsItWas) {
    Settings s;
    // The result is ignored because no mirror exists yet; the snapshot is taken after the load so
    // the last check shows that Save left the part's defaults unchanged.
    PrefsLP::LoadAtStart(&s);
    const std::string part = PartSnapshot();
    s.SetShort(ElemKind_Road, RoadData::Id::resolution, 12);
    s.SetDouble(GeneralKind, MiscSettings::Id::roadWidth, 7.5);
    WriteText(s, ElemKind_Terrain, TerrainSettings::Id::name, QV_String("GROUND"));
    s.SetShort(ElemKind_Terrain, TerrainSettings::Id::planTriangles, 2);
    s.SetShort(ElemKind_SlopeRange, SlopeRangeSettings::Id::limit4, 40);
    s.SetDouble(ElemKind_RetainingWall, RetainerWallSettings::Id::height, 2.25);
    // Written under the level marker kind and read back under the point marker kind: both kinds
    // reach the same marker record.
    WriteText(s, ElemKind_LevelMarker, SpotHeightSettings::Id::font, QV_String("Serif"));
    s.SetShort(ElemKind_Sidewalk, SidewalkSettings::Id::levelMaterial, 99);  // reset after every load
    // Retaining structures shown: roads take 0 after every load.
    s.SetShort(GeneralKind, MiscSettings::Id::obstacleShow2D, 1);
    s.sidewalk.thickness = 0.3;
    s.railway.gauge = 1.5;  // not a preference
    ASSERT_TRUE(PrefsLP::Save(&s));
    EXPECT_EQ(SettingsErrors(), 0);
    ASSERT_TRUE(Exists("Lodravix_20.prf"));

    // The fresh `back` record gets its values only from the file written by the Save before the
    // restart.
    ASSERT_TRUE(host->Restart());
    Settings back;
    ASSERT_TRUE(PrefsLP::LoadAtStart(&back));
    EXPECT_EQ(ReadInt(back, ElemKind_Road, RoadData::Id::resolution), 12);
    EXPECT_EQ(ReadDouble(back, GeneralKind, MiscSettings::Id::roadWidth), 7.5);
    EXPECT_EQ(Text(ReadText(back, ElemKind_Terrain, TerrainSettings::Id::name)), "GROUND");
    EXPECT_EQ(ReadInt(back, ElemKind_Terrain, TerrainSettings::Id::planTriangles), 2);
    EXPECT_EQ(ReadInt(back, ElemKind_SlopeRange, SlopeRangeSettings::Id::limit4), 40);
    EXPECT_EQ(ReadDouble(back, ElemKind_RetainingWall, RetainerWallSettings::Id::height), 2.25);
    EXPECT_EQ(Text(ReadText(back, ElemKind_PointMarker, SpotHeightSettings::Id::font)), "Serif");
    EXPECT_EQ(back.sidewalk.thickness, 0.3);
    // levelMaterial was saved as 99 but reads 4, and the road's obstacleShow2D reads 0 although
    // the general one was saved as 1: the load resets both.
    EXPECT_EQ(ReadInt(back, ElemKind_Sidewalk, SidewalkSettings::Id::levelMaterial), 4);
    EXPECT_EQ(ReadInt(back, GeneralKind, MiscSettings::Id::obstacleShow2D), 1);
    EXPECT_EQ(ReadInt(back, ElemKind_Road, RoadData::Id::obstacleShow2D), 0);
    EXPECT_EQ(back.railway.gauge, 1.435);
    EXPECT_EQ(PartSnapshot(), part);
}

TEST_F(PrefsStoreTest, FailedSavesAndReloadsReportErrorFortyNineAndKeepTheLastSavedFile) {
    Settings s;
    PrefsLP::LoadAtStart(&s);
    s.road.resolution = 12;
    ASSERT_TRUE(PrefsLP::Save(&s));
    const std::string saved = Mirror();
    s.road.resolution = 13;
    // The next write fails with an I/O error; the failed Save must leave the mirror exactly as the
    // previous Save wrote it, which the check of the saved bytes shows.
    IODriver::FailNextWrites(IO::ErrIO);
    EXPECT_FALSE(PrefsLP::Save(&s));
    IODriver::FailNextWrites(IO::ErrIO);
    EXPECT_FALSE(PrefsLP::Reload(&s));  // a file Reload cannot write is reported too,
    EXPECT_EQ(s.road.resolution, 6);    // while the part's own values reach the store
    // One alert for the failed Save and one for the failed Reload.
    EXPECT_EQ(SettingsErrors(), 2);
    EXPECT_EQ(Mirror(), saved);

    // A Reload that can write replaces the mirror with the part's own values, so a fresh load
    // gives 6, not the 12 saved before.
    ASSERT_TRUE(PrefsLP::Reload(&s));
    Settings back;
    ASSERT_TRUE(PrefsLP::LoadAtStart(&back));
    EXPECT_EQ(back.road.resolution, 6);
}

TEST_F(PrefsStoreTest, MirrorFilesThatDoNotFitThePartFallBackSilently) {
    Settings s;
    PrefsLP::LoadAtStart(&s);
    s.road.resolution = 12;
    s.terrain.name = QV_String("GROUND");
    ASSERT_TRUE(PrefsLP::Save(&s));

    // A value no 16-bit field can hold: the road record alone takes its built-in defaults.
    EditMirror([](PrefsEntryList& e) { SetReal(e, "road_resolution", 1e9); });
    Settings back;
    // LoadAtStart still returns true when a single record falls back: only the road record takes
    // its defaults, and the terrain keeps GROUND.
    EXPECT_TRUE(PrefsLP::LoadAtStart(&back));
    EXPECT_EQ(back.road.resolution, 6);
    EXPECT_EQ(Text(back.road.name), "ROAD");
    EXPECT_EQ(Text(back.terrain.name), "GROUND");

    // A parameter the part does not have, and a garbled file: every record takes the built-in defaults.
    EditMirror([](PrefsEntryList& e) { e[e.GetCount() - 1].name = QV_String("no_such_parameter"); });
    EXPECT_FALSE(PrefsLP::LoadAtStart(&back));
    EXPECT_EQ(Text(back.terrain.name), "TERRAIN");
    std::ofstream(UserFile("Lodravix_20.prf"), std::ios::binary) << "QVPF garbled";
    // The name is set to something else first, so the check below shows the garbled load wrote the
    // default rather than leaving the old value.
    back.terrain.name = QV_String("x");
    EXPECT_FALSE(PrefsLP::LoadAtStart(&back));
    EXPECT_EQ(Text(back.terrain.name), "TERRAIN");
    // None of these fallbacks raises an alert.
    EXPECT_EQ(SettingsErrors(), 0);
}

TEST_F(PrefsStoreTest, WithoutThePartSaveAsksForTheLibraryThenReportsErrorFortyNine) {
    host->Project().libraries.Clear();
    Settings s;
    EXPECT_FALSE(PrefsLP::LoadAtStart(&s));
    // Save cannot find the part and asks for a library folder; the queued cancel answers that
    // dialog, and the empty list of unused actions shows that Save and Reload each asked once.
    DGDriver::QueueFolderCancel();
    EXPECT_FALSE(PrefsLP::Save(&s));
    DGDriver::QueueFolderCancel();
    EXPECT_FALSE(PrefsLP::Reload(&s));
    EXPECT_EQ(SettingsErrors(), 2);
    EXPECT_TRUE(DGDriver::UnusedActions().empty());
    EXPECT_FALSE(Exists("Lodravix_20.prf"));
    // A null settings pointer makes Save return false.
    EXPECT_FALSE(PrefsLP::Save(nullptr));
}

}  // namespace prefs_store_test
