// The SOSI reader on files as deliveries write them (tests/data/sosi): heights and depths in their own units,
// TABs between coordinates, lines after the end mark, areas over their boundary curves; and the alerts that tell
// a refusal, titled and naming the file.
#include "SosiFixture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace sosi_delivery_test {

// Every imported object's points by its id.
std::map<std::string, std::vector<API_Coord3D>> ById(const SOSIFileCls& reader) {
    std::map<std::string, std::vector<API_Coord3D>> out;
    for (const SOSIData& d : reader.assembly.data) out[d.id.ToStdString()].assign(d.coords.begin(), d.coords.end());
    return out;
}

// The one point of an object, where it should be.
void ExpectLoneAt(const std::vector<API_Coord3D>& points, double x, double y, double z) {
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, x, 1e-6);
    EXPECT_NEAR(points[0].y, y, 1e-6);
    EXPECT_NEAR(points[0].z, z, 1e-9);
}

TEST_F(SosiReaderTest, HeightsAndDepthsTakeTheirOwnUnits) {
    SOSIFileCls reader;
    ASSERT_TRUE(ReadFiles(reader, {SosiData("height_units.sos")}));
    ImportAll(reader);
    auto objects = ById(reader);
    ASSERT_EQ(objects.size(), 4u);
    // Plan in centimetres, heights in decimetres: 1234 is 123.4 m.
    ExpectLoneAt(objects["1"], 200543.21, 6600123.45, 123.4);
    ASSERT_EQ(objects["2"].size(), 2u);
    EXPECT_NEAR(objects["2"][0].z, 100.1, 1e-9);
    EXPECT_NEAR(objects["2"][1].z, 101.7, 1e-9);
    // A depth in centimetres lies below the datum.
    ExpectLoneAt(objects["3"], 200520.0, 6600130.0, -2.5);
    // An object's own height unit holds for it alone.
    ExpectLoneAt(objects["4"], 200530.0, 6600140.0, 123.45);
}

TEST_F(SosiReaderTest, TabsSeparateAsSpacesDo) {
    // GDAL reads the same three objects at the same places.
    SOSIFileCls reader;
    ASSERT_TRUE(ReadFiles(reader, {SosiData("tab_separated.sos")}));
    EXPECT_FALSE(reader.scan.report.HasIssues());
    ImportAll(reader);
    auto objects = ById(reader);
    ASSERT_EQ(objects.size(), 3u);
    ExpectLoneAt(objects["1"], 200543.21, 6600123.45, 123.45);
    ExpectLoneAt(objects["2"], 200550.0, 6600130.0, 124.0);
    ASSERT_EQ(objects["3"].size(), 2u);
    EXPECT_NEAR(objects["3"][1].x, 200510.0, 1e-6);
    EXPECT_NEAR(objects["3"][1].y, 6600110.0, 1e-6);
    EXPECT_NEAR(objects["3"][1].z, 101.7, 1e-9);
}

TEST_F(SosiReaderTest, NothingAfterTheEndMarkIsRead) {
    // GDAL reads the one object before the end mark.
    SOSIFileCls reader;
    ASSERT_TRUE(ReadFiles(reader, {SosiData("after_end.sos")}));
    ASSERT_EQ(reader.scan.files[0].objects.GetCount(), 1);
    for (const SOSIOType& row : reader.scan.types) EXPECT_NE(Str(row.name), "Bortenfor");
    ImportAll(reader);
    auto objects = ById(reader);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NEAR(objects["1"][0].z, 123.45, 1e-9);
}

TEST_F(SosiReaderTest, AHeaderWithoutAUnitIsToldAsTheMissingUnitInAnError) {
    // GDAL refuses the file for its missing "...ENHET" too.
    SOSIFileCls reader;
    EXPECT_FALSE(ReadFiles(reader, {SosiData("no_unit.sos")}, false));
    EXPECT_EQ(reader.scan.report.Count(ReadIssue::NoUnit), 1u);
    EXPECT_EQ(reader.scan.report.Count(ReadIssue::OutOfRange), 0u);
    ASSERT_EQ(DGDriver::Log().size(), 1u);
    EXPECT_EQ(DGDriver::Log()[0].kind, "alert");
    EXPECT_EQ(DGDriver::Log()[0].title, "Error");
}

TEST_F(SosiReaderTest, TheRefusalOfOneOfSeveralFilesNamesIt) {
    SOSIFileCls reader;
    EXPECT_FALSE(ReadFiles(reader, {SosiData("height_units.sos"), SosiData("no_unit.sos")}, false));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"The file gives no unit for its coordinates."});
    EXPECT_EQ(AlertDetails(), std::vector<std::string>{"In the file no_unit.sos"});
    // A file read alone needs no name.
    DGDriver::ClearQueueAndLog();
    SOSIFileCls alone;
    EXPECT_FALSE(ReadFiles(alone, {SosiData("no_unit.sos")}, false));
    EXPECT_EQ(AlertDetails(), std::vector<std::string>{""});
}

TEST_F(SosiReaderTest, ATerrainKeepsTheShoreCurvesOfALake) {
    // GDAL reads both shore curves beside the lake's polygon.
    SOSIFileCls reader;
    ASSERT_TRUE(ReadFiles(reader, {SosiData("lake_shore.sos")}));
    reader.importMode = SOSIModeTerrain;
    ImportAll(reader);
    auto objects = ById(reader);
    for (const char* id : {"2", "3"}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(objects[id].size(), 3u);
        for (const API_Coord3D& c : objects[id]) EXPECT_NEAR(c.z, 101.2, 1e-9);
    }
    EXPECT_NEAR(objects["2"][1].x, 200510.0, 1e-6);
    EXPECT_NEAR(objects["3"][1].y, 6600110.0, 1e-6);
    ASSERT_EQ(objects["4"].size(), 1u);
}

TEST_F(SosiReaderTest, AnAreaLackingACurveIsNamedAndItsOtherCurvesKept) {
    // A delivery clipped to its sheet: the lake's third curve lies on the next sheet. GDAL keeps both curves and
    // names the reference it cannot follow.
    std::ifstream in(SosiData("lake_shore.sos"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("..REF :2 :3");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 11, "..REF :2 :3 :9");
    SOSIFileCls reader;
    ASSERT_TRUE(ReadFiles(reader, {Write("clipped_lake.sos", text)}));
    reader.importMode = SOSIModeTerrain;
    ImportAll(reader);
    auto objects = ById(reader);
    for (const char* id : {"2", "3"}) EXPECT_EQ(objects[id].size(), 3u) << id;
    EXPECT_EQ(reader.assembly.issues.Count(ReadIssue::AreaMissingCurves), 1u);
    const std::string told = reader.assembly.issues.Describe().ToStdString();
    EXPECT_NE(told.find("1 (:9)"), std::string::npos) << told;
}

}  // namespace sosi_delivery_test
