// Shapefiles as surveyors deliver them, each beside GDAL reading the same files: heights in the table left blank
// or overflowed, float fields, rows marked deleted, every shape type the format defines, companions whose names
// are in another case, and tables in the code pages their ".cpg" or language byte declares.
#include "ReaderFixture.hpp"
#include "ShapefileWriter.hpp"

#include "fileio/DBFTable.hpp"
#include "fileio/FileDialogs.hpp"
#include "fileio/SHPFileData.hpp"
#include "fileio/ShapeCompanions.hpp"
#include "fileio/ShapeImportData.hpp"

#ifdef LODRAVIX_HAVE_GDAL
#include <gdal.h>
#include <ogr_api.h>
#endif

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace shapefile_delivered_test {

namespace sw = ShapefileWriter;

// Surveyed spot heights in UTM 32N with a height field "elev" (N 10.2).
std::vector<sw::Shape> Spots(int32_t count, int32_t type = 11) {
    std::vector<sw::Shape> shapes;
    for (int32_t i = 0; i < count; ++i)
        shapes.push_back({type, {{{512340.25 + 7.5 * i, 6647812.5 + 3.25 * (i % 5), 100.0 + 0.5 * i, 0.0}}}, false});
    return shapes;
}

class ShapefileDeliveredTest : public ReaderTest {
protected:
    std::string Base(const std::string& name) const { return UserFile(name); }
    static QV_String Path(const std::string& p) { return QV_String(p.c_str(), Encoding_UTF8); }
    // The table and shapes read and converted as the terrain import does; the heights from field `field`.
    static void Load(ShapeImportData& data, const std::string& shp, int32_t field = -1) {
        data.shapes.path = Path(shp);
        ASSERT_TRUE(ReadDBFTable(data));
        ASSERT_TRUE(data.shapes.Read());
        ConvertShapesToEntities(data, true);
        CheckShapePolygons(data);
        data.options.heightField = field;
        if (field >= 0) ApplyHeightField(data);
    }
};

#ifdef LODRAVIX_HAVE_GDAL
// GDAL's reading of a file: per feature (in its order) the value of each field, "<null>" when unset or null.
std::vector<std::vector<std::string>> OgrValues(const std::string& path, std::vector<std::string>* fieldNames = nullptr,
                                                std::vector<int>* fieldTypes = nullptr) {
    GDALAllRegister();
    std::vector<std::vector<std::string>> rows;
    GDALDatasetH ds = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    if (ds == nullptr) return rows;
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGRFeatureDefnH def = OGR_L_GetLayerDefn(layer);
    for (int f = 0; f < OGR_FD_GetFieldCount(def); ++f) {
        if (fieldNames != nullptr) fieldNames->push_back(OGR_Fld_GetNameRef(OGR_FD_GetFieldDefn(def, f)));
        if (fieldTypes != nullptr) fieldTypes->push_back(OGR_Fld_GetType(OGR_FD_GetFieldDefn(def, f)));
    }
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        std::vector<std::string> row;
        for (int f = 0; f < OGR_FD_GetFieldCount(def); ++f)
            row.push_back(OGR_F_IsFieldSetAndNotNull(feature, f) ? OGR_F_GetFieldAsString(feature, f) : "<null>");
        rows.push_back(row);
        OGR_F_Destroy(feature);
    }
    GDALClose(ds);
    return rows;
}
#endif

// Blank and overflowed heights are no heights: the shapes are left out and counted, never placed at 0, where GDAL
// reads null. A float field ('F') is a number field.
TEST_F(ShapefileDeliveredTest, BlankAndOverflowedHeightsAreLeftOutAndFloatFieldsAreNumbers) {
    const std::string base = Base("spots");
    sw::WriteShapes(base, 11, Spots(6));
    const std::vector<sw::Field> fields = {{"id", 'N', 6, 0}, {"elev", 'F', 10, 2}};
    const std::vector<sw::Row> rows = {{{"1", "100.50"}}, {{"2", ""}},    {{"3", "**********"}},
                                       {{"4", "102.25"}}, {{"5", "   "}}, {{"6", "103.00"}}};
    sw::WriteFile(base + ".dbf", sw::Table(fields, rows));
    ShapeImportData data;
    Load(data, base + ".shp", 1);
    EXPECT_LT(data.fields[1].kind, 0);
    std::vector<double> placed;
    for (const SHPEntityData& e : data.entities)
        if (!e.Skipped()) placed.push_back(e.z);
    EXPECT_EQ(placed, (std::vector<double>{100.5, 102.25, 103.0}));
    EXPECT_EQ(data.heightsBlank, 2u);
    EXPECT_EQ(data.heightsUnreadable, 1u);
#ifdef LODRAVIX_HAVE_GDAL
    std::vector<int> types;
    const auto theirs = OgrValues(base + ".shp", nullptr, &types);
    ASSERT_EQ(theirs.size(), 6u);
    EXPECT_EQ(types[1], OFTReal);
    for (size_t r = 0; r < theirs.size(); ++r) {
        const bool height = !data.entities[int32_t(r)].Skipped();
        EXPECT_EQ(height, theirs[r][1] != "<null>") << "row " << r + 1;
    }
#endif
}

// A row marked deleted takes its shape with it, as GDAL leaves both out.
TEST_F(ShapefileDeliveredTest, RowsMarkedDeletedAreSkippedWithTheirShapes) {
    const std::string base = Base("deleted");
    sw::WriteShapes(base, 11, Spots(5));
    std::vector<sw::Row> rows;
    for (int i = 0; i < 5; ++i) rows.push_back({{std::to_string(100 + i) + ".00"}, i == 1 || i == 3});
    sw::WriteFile(base + ".dbf", sw::Table({{"elev", 'N', 10, 2}}, rows));
    ShapeImportData data;
    Load(data, base + ".shp", 0);
    ASSERT_EQ(data.entities.GetCount(), 3);
    EXPECT_EQ(data.deletedShapes, 2u);
    std::vector<double> heights;
    for (const SHPEntityData& e : data.entities) heights.push_back(e.z);
    EXPECT_EQ(heights, (std::vector<double>{100.0, 102.0, 104.0}));
#ifdef LODRAVIX_HAVE_GDAL
    const auto theirs = OgrValues(base + ".shp");
    ASSERT_EQ(theirs.size(), 3u);
    for (size_t r = 0; r < theirs.size(); ++r) EXPECT_DOUBLE_EQ(std::stod(theirs[r][0]), heights[r]);
#endif
}

// Every type the format defines is read by the main-file reader as GDAL reads it; the import converts points, lines
// and polygons and counts the seven others by type, none silently.
TEST_F(ShapefileDeliveredTest, EveryShapeTypeIsReadAndThoseTheImportLeavesAreCounted) {
    const std::vector<sw::XYZM> row = {{512000, 6647000, 101, 1}, {512010, 6647000, 102, 2}, {512020, 6647005, 103, 3}};
    const std::vector<sw::XYZM> ring = {
        {512000, 6647000, 101, 0}, {512000, 6647010, 102, 0}, {512010, 6647010, 103, 0}, {512000, 6647000, 101, 0}};
    const std::map<int32_t, int32_t> converted = {{1, 1}, {3, 1}, {5, 1}, {11, 1}, {13, 1}, {15, 1}};
    for (int32_t type : {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 31}) {
        SCOPED_TRACE(type);
        const bool single = type == 1 || type == 11 || type == 21;
        const bool polygon = type == 5 || type == 15 || type == 25 || type == 31;
        std::vector<sw::Shape> shapes;
        for (int k = 0; k < 3; ++k) {
            sw::Shape s{type, {}, type != 18};
            if (single)
                s.parts = {{row[size_t(k)]}};
            else
                s.parts = {polygon ? ring : row};
            for (auto& part : s.parts)
                for (auto& p : part) p.x += 100.0 * k;
            shapes.push_back(s);
        }
        const std::string base = Base("type" + std::to_string(type));
        sw::WriteShapes(base, type, shapes);
        sw::WriteFile(base + ".dbf", sw::Table({{"id", 'N', 4, 0}}, {{{"1"}}, {{"2"}}, {{"3"}}}));
        ShapeImportData data;
        Load(data, base + ".shp");
        EXPECT_EQ(data.shapes.recordCount, 3u);
        EXPECT_EQ(data.shapes.damagedRecords, 0u);
        EXPECT_EQ(data.shapes.RecordNumbers(type).GetCount(), 3);
        if (converted.count(type) != 0) {
            EXPECT_EQ(data.entities.GetCount(), 3);
            EXPECT_TRUE(data.notRead.empty());
        } else {
            EXPECT_EQ(data.entities.GetCount(), 0);
            EXPECT_EQ(data.notRead, (std::vector<std::pair<int32_t, uint32_t>>{{type, 3u}}));
        }
#ifdef LODRAVIX_HAVE_GDAL
        EXPECT_EQ(OgrValues(base + ".shp").size(), 3u);
#endif
    }
    // Object mode reads no point shapes: they are counted too.
    ShapeImportData objects;
    objects.shapes.path = Path(Base("type11") + ".shp");
    ASSERT_TRUE(ReadDBFTable(objects));
    ASSERT_TRUE(objects.shapes.Read());
    ConvertShapesToEntities(objects, false);
    EXPECT_EQ(objects.notRead, (std::vector<std::pair<int32_t, uint32_t>>{{11, 3u}}));
}

// "ROADS.SHP" beside "ROADS.DBF" and "ROADS.CPG", or "roads.shp" beside "Roads.dbf": found whatever the case.
TEST_F(ShapefileDeliveredTest, CompanionsAreFoundWhateverTheCaseOfTheirNames) {
    const std::vector<sw::Field> fields = {{"NAVN", 'C', 12, 0}, {"elev", 'N', 10, 2}};
    const std::vector<sw::Row> rows = {{{"\xC1\xE5\xF0\xE5\xE3", "101.50"}}};  // "Берег" in 1251
    sw::WriteShapes(Base("ROADS"), 11, Spots(1), ".SHP", ".SHX");
    sw::WriteFile(Base("ROADS") + ".DBF", sw::Table(fields, rows));
    sw::WriteFile(Base("ROADS") + ".CPG", "1251");
    ShapeImportData upper;
    Load(upper, Base("ROADS") + ".SHP", 1);
    ASSERT_EQ(upper.entities.GetCount(), 1);
    EXPECT_EQ(upper.entities[0].z, 101.5);
    EXPECT_STREQ(upper.Value(1, 0), "\xD0\x91\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB3");

    sw::WriteShapes(Base("lake"), 11, Spots(1));
    sw::WriteFile(Base("Lake") + ".Dbf", sw::Table(fields, rows));
    ShapeImportData mixed;
    Load(mixed, Base("lake") + ".shp", 1);
    EXPECT_EQ(mixed.entities[0].z, 101.5);
    EXPECT_EQ(GetFileNamePart(CompanionPath(Path(Base("lake") + ".shp"), "dbf")).ToStdString(Encoding_UTF8),
              "Lake.Dbf");
    // Nothing there: the name in the shapefile's own case, for the message that it is missing.
    EXPECT_EQ(GetFileNamePart(CompanionPath(Path(Base("NONE") + ".SHP"), "dbf")).ToStdString(Encoding_UTF8),
              "NONE.DBF");
}

// The code pages a ".cpg" names, with or without a byte-order mark, and the table's language byte without one:
// values and field names decoded as GDAL decodes them. Bytes the declared code page does not define are told once.
TEST_F(ShapefileDeliveredTest, DeclaredCodePagesDecodeValuesAndFieldNamesAsGdalDoes) {
    struct Case {
        const char* name;
        std::string cpg;
        uint8_t languageDriver;
        std::string fieldName, value;  // bytes in the declared code page
        std::string utf8Name, utf8Value;
    };
    const std::string cyrillic1251 = "\xC2\xFB\xF1\xEE\xF2\xE0", cyrillicIso = "\xB2\xEB\xE1\xDE\xE2\xD0";
    const std::string vysota = "\xD0\x92\xD1\x8B\xD1\x81\xD0\xBE\xD1\x82\xD0\xB0";  // "Высота"
    const Case cases[] = {
        {"cp1251", "1251", 0, cyrillic1251, cyrillic1251, vysota, vysota},
        {"cp1251bom",
         "\xEF\xBB\xBF"
         "CP1251\r\n",
         0, cyrillic1251, cyrillic1251, vysota, vysota},
        {"iso5", "ISO-8859-5", 0, cyrillicIso, cyrillicIso, vysota, vysota},
        {"ldid", "", 0xC9, cyrillic1251, cyrillic1251, vysota, vysota},
        {"utf8bom", "\xEF\xBB\xBFUTF-8", 0, "H\xC3\xB8yde", "H\xC3\xB8yde", "H\xC3\xB8yde", "H\xC3\xB8yde"},
        {"latin1", "ISO88591", 0, "H\xF8yde", "Na\xE7\xE3o", "H\xC3\xB8yde", "Na\xC3\xA7\xC3\xA3o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = Base(c.name);
        sw::WriteShapes(base, 11, Spots(1));
        sw::WriteFile(base + ".dbf", sw::Table({{c.fieldName, 'C', 20, 0}}, {{{c.value}}}, c.languageDriver));
        if (!c.cpg.empty()) sw::WriteFile(base + ".cpg", c.cpg);
        QV_List<DBFFieldData> fields;
        DBFValueList values;
        ReadReport report;
        ASSERT_TRUE(ReadDBFFile(Path(base + ".dbf"), fields, values, NullReaderProgress(), report));
        EXPECT_FALSE(report.HasIssues()) << report.Describe().ToStdString(Encoding_UTF8);
        ASSERT_EQ(values.GetCount(), 1);
        EXPECT_EQ(fields[0].name.ToStdString(Encoding_UTF8), c.utf8Name);
        EXPECT_EQ(std::string(values[0]), c.utf8Value);
#ifdef LODRAVIX_HAVE_GDAL
        std::vector<std::string> names;
        const auto theirs = OgrValues(base + ".shp", &names);
        ASSERT_EQ(theirs.size(), 1u);
        EXPECT_EQ(names.at(0), fields[0].name.ToStdString(Encoding_UTF8));
        EXPECT_EQ(theirs[0][0], std::string(values[0]));
#endif
    }
    // 0x98 is no character of 1251: that value is read in the system code page, and told once with the name.
    const std::string base = Base("gap");
    sw::WriteShapes(base, 11, Spots(2));
    sw::WriteFile(base + ".dbf", sw::Table({{"NAVN", 'C', 8, 0}}, {{{"A\x98"}}, {{"B\x98"}}}));
    sw::WriteFile(base + ".cpg", "1251");
    QV_List<DBFFieldData> fields;
    DBFValueList values;
    ReadReport report;
    ASSERT_TRUE(ReadDBFFile(Path(base + ".dbf"), fields, values, NullReaderProgress(), report));
    EXPECT_EQ(report.Count(ReadIssue::CodePageMismatch), 2u);
    EXPECT_EQ(report.Describe().ToStdString(Encoding_UTF8),
              "Texts that do not fit the encoding their file declares (1251) were read in the system code page (2)");
    EXPECT_EQ(std::string(values[0]), "A\xCB\x9C");
    // A code page this system does not convert is named, and the texts read in the system code page.
    sw::WriteFile(base + ".cpg", "Big5");
    ReadReport unknown;
    ASSERT_TRUE(ReadDBFFile(Path(base + ".dbf"), fields, values, NullReaderProgress(), unknown));
    EXPECT_EQ(unknown.Count(ReadIssue::CodePageUnknown), 1u);
    EXPECT_NE(unknown.Describe().ToStdString(Encoding_UTF8).find("(Big5)"), std::string::npos);
}

}  // namespace shapefile_delivered_test
