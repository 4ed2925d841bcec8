// The shapefile import as the palette runs it, on files as surveyors deliver them: shapes of types the import does
// not read named in the alert and the log (a file of nothing else refused), heights a table field cannot give left
// out and told, the coordinates read, imported, thinned and skipped counted in the log, companions in another case,
// an unreadable table told, and a name of another extension refused under the title "Error".
#include "InProcessHost.hpp"
#include "ShapefileWriter.hpp"

#include "DGDriver.hpp"
#include "dialogs/settings/ShapeImportModeDialog.hpp"
#include "dialogs/settings/ShapeImportResultsDialog.hpp"
#include "foundation/ACAPI.hpp"
#include "settings/ProjectOffset.hpp"
#include "settings/Settings.hpp"
#include "shell/commands/ShapeImportCommands.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shapefile_import_test {

namespace sw = ShapefileWriter;

struct Shown {
    std::string title, text, detail;
};

class ShapefileImportTest : public InProcessHostTest {
protected:
    void SetUp() override {
        InProcessHostTest::SetUp();
        ASSERT_TRUE(host->Load());
        ProjectOffset.Reset();
        GlobalSettings.points.SetDefaults();
    }
    static std::vector<Shown> Alerts() {
        std::vector<Shown> shown;
        for (const DGDriver::LogRecord& r : DGDriver::Log())
            if (r.kind == "alert")
                shown.push_back({r.title, r.texts.empty() ? "" : r.texts[0], r.texts.size() < 2 ? "" : r.texts[1]});
        return shown;
    }
    static size_t Count(API_ElemTypeID type) {
        GS::Array<API_Guid> guids;
        EXPECT_EQ(ACAPI_Element_GetElemList(type, &guids), NoError);
        return guids.GetSize();
    }
    // Points at 512,000 / 6,647,000 (UTM 32N), 1 m apart in rows of ten, heights 100 m and up.
    static std::vector<sw::Shape> Spots(int32_t count, int32_t type = 11) {
        std::vector<sw::Shape> shapes;
        for (int32_t i = 0; i < count; ++i)
            shapes.push_back({type, {{{512000.0 + i % 10, 6647000.0 + i / 10, 100.0 + 0.25 * i, 0.0}}}, false});
        return shapes;
    }
    // The terrain import of `shp`, its results taken with OK (node distance `distance`, heights from the first
    // field with decimals when `fromField`).
    void ImportTerrain(const std::string& shp, double distance = 25.0, bool fromField = false) {
        DGDriver::ClearQueueAndLog();
        host->ClearModuleReports();
        DGDriver::QueueClick(ShapeImportModeDialogId, 4);
        DGDriver::QueueFileAnswer({shp});
        DGDriver::QueueSetDouble(ShapeResultsTerrainDialogId, 7, distance);
        DGDriver::QueueSetLong(ShapeResultsTerrainDialogId, 10, fromField ? 1 : 0);
        DGDriver::QueueClick(ShapeResultsTerrainDialogId, 1);
        ImportGISFile(GlobalSettings);
    }
    bool Reported(const std::string& line) const { return CountReports("import: " + line) == 1; }
};

// Lidar's MultiPointZ alone: refused with the type named, before any results; PointM records among PointZ ones:
// the points imported, the others named in the read's notes and in the log.
TEST_F(ShapefileImportTest, ShapesOfTypesNotReadAreNamedAndAFileOfNothingElseIsRefused) {
    const std::string lidar = UserFile("lidar");
    std::vector<sw::Shape> rows;
    for (int r = 0; r < 4; ++r) {
        sw::Shape s{18, {{}}, false};
        for (int c = 0; c < 5; ++c) s.parts[0].push_back({512000.0 + 2 * c, 6647000.0 + 2 * r, 101.0 + c, 0.0});
        rows.push_back(s);
    }
    sw::WriteShapes(lidar, 18, rows);
    sw::WriteFile(lidar + ".dbf", sw::Table({{"row", 'N', 4, 0}}, {{{"0"}}, {{"1"}}, {{"2"}}, {{"3"}}}));
    DGDriver::ClearQueueAndLog();
    DGDriver::QueueClick(ShapeImportModeDialogId, 4);
    DGDriver::QueueFileAnswer({lidar + ".shp"});
    ImportGISFile(GlobalSettings);
    EXPECT_TRUE(DGDriver::UnusedActions().empty());
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].title, "Error");
    EXPECT_EQ(Alerts()[0].text, "The selected file does not contain information readable by Lodravix.");
    EXPECT_EQ(Alerts()[0].detail, "MultiPointZ shapes: 4, not read by this import.");
    EXPECT_TRUE(Reported("MultiPointZ shapes: 4, not read by this import."));
    EXPECT_EQ(Count(API_HotspotID), 0u);

    std::vector<sw::Shape> mixed = Spots(6);
    for (int k = 0; k < 2; ++k) mixed.push_back({21, {{{512100.0 + k, 6647100.0, 0.0, 7.5}}}, true});
    sw::WriteShapes(UserFile("mixed"), 11, mixed);
    std::vector<sw::Row> ids;
    for (int k = 0; k < 8; ++k) ids.push_back({{std::to_string(k)}});
    sw::WriteFile(UserFile("mixed.dbf"), sw::Table({{"id", 'N', 4, 0}}, ids));
    ImportTerrain(UserFile("mixed.shp"), 0.0);
    EXPECT_EQ(Count(API_HotspotID), 6u);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].text, "PointM shapes: 2, not read by this import.");
    EXPECT_TRUE(Reported("PointM shapes: 2, not read by this import."));
}

// Heights from a field: blank and overflowed values leave their points out, never at 0, and are told.
TEST_F(ShapefileImportTest, HeightsAFieldCannotGiveAreLeftOutAndTold) {
    sw::WriteShapes(UserFile("spots"), 1, Spots(5, 1));
    const std::vector<sw::Row> rows = {{{"101.25"}}, {{""}}, {{"**********"}}, {{"103.50"}}, {{""}}};
    sw::WriteFile(UserFile("spots.dbf"), sw::Table({{"elev", 'N', 10, 2}}, rows));
    ImportTerrain(UserFile("spots.shp"), 0.0, true);
    EXPECT_TRUE(DGDriver::UnusedActions().empty());
    EXPECT_EQ(Count(API_HotspotID), 2u);
    EXPECT_EQ(ProjectOffset.shapeHeight, 101.25);
    // The table's notes as it is read, then what became of the heights.
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[0].text, "Numbers that cannot be read were skipped.");
    EXPECT_EQ(Alerts()[1].title, "Read, with notes");
    EXPECT_EQ(Alerts()[1].text,
              "Shapes whose height field is blank were skipped, not placed at height 0 (2)\n"
              "Shapes whose height field holds no number (stars of a value too wide for its "
              "field) were skipped (1)");
    EXPECT_TRUE(Reported("points read 5, imported 2, thinned 0, skipped 3"));
}

// The node distance thins points 1 m apart: the log says how many were read, imported and thinned.
TEST_F(ShapefileImportTest, TheLogCountsWhatWasReadImportedThinnedAndSkipped) {
    sw::WriteShapes(UserFile("grid"), 11, Spots(100));
    std::vector<sw::Row> rows(100, sw::Row{{"1"}});
    sw::WriteFile(UserFile("grid.dbf"), sw::Table({{"id", 'N', 4, 0}}, rows));
    ImportTerrain(UserFile("grid.shp"), 2.5);
    const size_t placed = Count(API_HotspotID);
    EXPECT_LT(placed, 100u);
    EXPECT_TRUE(Reported("points read 100, imported " + std::to_string(placed) + ", thinned " +
                         std::to_string(100 - placed) + ", skipped 0"));
    EXPECT_TRUE(Alerts().empty());
}

// "SPOTS.SHP" beside "SPOTS.DBF" is imported; a table that is a link to itself refuses the import by that cause; a
// name with another extension is refused under the title "Error".
TEST_F(ShapefileImportTest, CompanionsInAnotherCaseUnreadableTablesAndWrongNamesAreToldByCause) {
    sw::WriteShapes(UserFile("SPOTS"), 11, Spots(3), ".SHP", ".SHX");
    sw::WriteFile(UserFile("SPOTS.DBF"), sw::Table({{"ELEV", 'N', 10, 2}}, {{{"1.5"}}, {{"2.5"}}, {{"3.5"}}}));
    ImportTerrain(UserFile("SPOTS.SHP"), 0.0, true);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(Count(API_HotspotID), 3u);
    EXPECT_EQ(ProjectOffset.shapeHeight, 1.5);

    sw::WriteShapes(UserFile("loop"), 11, Spots(3));
    std::filesystem::create_symlink(UserFile("loop.dbf"), UserFile("loop.dbf"));
    // A table that cannot be opened at all refuses the import in either mode, with its cause.
    ImportTerrain(UserFile("loop.shp"), 0.0);
    EXPECT_EQ(Count(API_HotspotID), 3u);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].title, "Error");

    sw::WriteFile(UserFile("spots.shp.txt"), "x");
    DGDriver::ClearQueueAndLog();
    DGDriver::QueueClick(ShapeImportModeDialogId, 4);
    DGDriver::QueueFileAnswer({UserFile("spots.shp.txt")});
    ImportGISFile(GlobalSettings);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].title, "Error");
    EXPECT_EQ(Alerts()[0].text, "The name of the file must end with the .shp extension");
}

}  // namespace shapefile_import_test
