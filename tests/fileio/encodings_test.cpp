// Texts of other encodings than a file says: layer names of a 2013 DXF written in the system code page, and table
// values that are not UTF-8 though the ".cpg" says so. Both are read in the system code page, never as replacement
// marks; the table's mismatch is told, naming what the file declares. The code page a DXF before R2007 declares
// ($DWGCODEPAGE) decodes its names as GDAL decodes them, and a point file in UTF-8 without a byte-order mark is read
// as UTF-8.
#include "DxfFixture.hpp"

#include "fileio/DBFTable.hpp"
#include "fileio/ImportPoint.hpp"
#include "foundation/Encoding.hpp"

#ifdef LODRAVIX_HAVE_GDAL
#include <gdal.h>
#include <ogr_api.h>
#endif

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace encodings_test {

class EncodingsTest : public DxfReaderTest {
protected:
    // A dBase table of one character field "NAME" of 10 bytes, a row per value.
    static std::string Table(const std::vector<std::string>& values) {
        std::string bytes(32, '\0');
        bytes[0] = 3;
        const uint32_t rows = uint32_t(values.size());
        for (int k = 0; k < 4; ++k) bytes[4 + k] = char(rows >> (8 * k));
        const uint16_t headerLength = 32 + 32 + 1, recordLength = 1 + 10;
        bytes[8] = char(headerLength & 0xFF), bytes[9] = char(headerLength >> 8);
        bytes[10] = char(recordLength & 0xFF), bytes[11] = char(recordLength >> 8);
        std::string field(32, '\0');
        field.replace(0, 4, "NAME");
        field[11] = 'C';
        field[16] = 10;
        bytes += field;
        bytes += '\x0D';
        for (const std::string& v : values) bytes += ' ' + v + std::string(10 - v.size(), ' ');
        bytes += '\x1A';
        return bytes;
    }
};

TEST_F(EncodingsTest, LayerNamesOfANewerDxfThatAreNoUtf8AreReadInTheSystemCodePage) {
    for (const std::string version : {"AC1027", "AC1032", "AC1015"}) {
        SCOPED_TRACE(version);
        const std::string path =
            Write("latin1.dxf", Dxf(Point("H\xF8yde", 1, 2, 3) + Point("H\xC3\xB8yde", 4, 5, 6), version));
        DXFFileCls reader;
        int32_t error = 0;
        ASSERT_TRUE(ReadDxf(reader, path, error));
        std::vector<std::string> names;
        for (const DXFFileLayer& layer : reader.layers) names.push_back(layer.name.ToStdString(Encoding_UTF8));
        // The Latin-1 name is the system code page's; the UTF-8 one is UTF-8 in the newer versions only.
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names[0], "H\xC3\xB8yde");
        for (const std::string& name : names) EXPECT_EQ(name.find("\xEF\xBF\xBD"), std::string::npos) << name;
        if (version != "AC1015") {
            EXPECT_EQ(names.size(), 1u);  // the same name both ways: one layer
        }
    }
}

TEST_F(EncodingsTest, TableValuesThatDoNotFitTheirCodePageFileAreToldAndKeptAsWritten) {
    const std::string table = Write("roads.dbf", Table({"H\xC3\xB8yde", "H\xF8yde", "Veg"}));
    Write("roads.cpg", "UTF-8\n");
    QV_List<DBFFieldData> fields;
    DBFValueList values;
    ReadReport report;
    ASSERT_TRUE(ReadDBFFile(QV_String(table.c_str(), Encoding_UTF8), fields, values, NullReaderProgress(), report));
    ASSERT_EQ(values.GetCount(), 3);
    // Both read as "Høyde": neither is "H?yde".
    EXPECT_STREQ(values[0], "H\xC3\xB8yde");
    EXPECT_STREQ(values[1], "H\xC3\xB8yde");
    EXPECT_EQ(report.Count(ReadIssue::CodePageMismatch), 1u);
    EXPECT_NE(report.Describe().ToStdString(Encoding_UTF8).find("declares (UTF-8)"), std::string::npos);
    // A table whose values all fit tells nothing.
    const std::string fitting = Write("fit.dbf", Table({"H\xC3\xB8yde"}));
    Write("fit.cpg", "UTF-8");
    ReadReport quiet;
    ASSERT_TRUE(ReadDBFFile(QV_String(fitting.c_str(), Encoding_UTF8), fields, values, NullReaderProgress(), quiet));
    EXPECT_FALSE(quiet.HasIssues());
}

TEST_F(EncodingsTest, TheCodePageADxfDeclaresDecodesItsLayerNamesAndBytesThatDoNotFitAreTold) {
    const std::string vysota = "\xD0\x92\xD1\x8B\xD1\x81\xD0\xBE\xD1\x82\xD0\xB0";  // "Высота" in UTF-8
    auto dxf = [&](const std::string& page, const std::string& entities) {
        return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\n" + page +
            "\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
    };
    const std::string path =
        Write("cyrillic.dxf", dxf("ANSI_1251", Point("\xC2\xFB\xF1\xEE\xF2\xE0", 512000, 6647000, 101)));
    DXFFileCls reader;
    int32_t error = 0;
    ASSERT_TRUE(ReadDxf(reader, path, error));
    ASSERT_EQ(reader.layers.size(), 1u);
    EXPECT_EQ(reader.layers[0].name.ToStdString(Encoding_UTF8), vysota);
    EXPECT_FALSE(reader.report.HasIssues());
#ifdef LODRAVIX_HAVE_GDAL
    GDALAllRegister();
    GDALDatasetH ds = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
    ASSERT_NE(ds, nullptr);
    OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
    OGRFeatureH feature = OGR_L_GetNextFeature(layer);
    ASSERT_NE(feature, nullptr);
    EXPECT_EQ(std::string(OGR_F_GetFieldAsString(feature, OGR_F_GetFieldIndex(feature, "Layer"))), vysota);
    OGR_F_Destroy(feature);
    GDALClose(ds);
#endif
    // 0x98 is no character of 1251: that name is read in the system code page, and told once with the page.
    DXFFileCls gap;
    ASSERT_TRUE(
        ReadDxf(gap, Write("gap.dxf", dxf("ANSI_1251", Point("A\x98", 1, 2, 3) + Point("B\x98", 4, 5, 6))), error));
    EXPECT_EQ(gap.report.Count(ReadIssue::CodePageMismatch), 2u);
    EXPECT_NE(gap.report.Describe().ToStdString(Encoding_UTF8).find("(ANSI_1251)"), std::string::npos);
    // A code page this system does not convert is named.
    DXFFileCls big5;
    ASSERT_TRUE(ReadDxf(big5, Write("big5.dxf", dxf("ANSI_950", Point("\xB0\xAA", 1, 2, 3))), error));
    EXPECT_EQ(big5.report.Count(ReadIssue::CodePageUnknown), 1u);
}

TEST_F(EncodingsTest, APointFileInUtf8WithoutAByteOrderMarkIsReadAsUtf8) {
    const std::string bytes = Slurp(Data("xyz/points_code_comment_cp1252.txt"));
    std::string utf8;
    ASSERT_TRUE(TextDecoder(Encoding_Windows1252).Convert(bytes.data(), uint32_t(bytes.size()), utf8));
    TextFileCls latin, plain;
    Run(latin, Data("xyz/points_code_comment_cp1252.txt"));
    Run(plain, Write("utf8.txt", utf8));
    ASSERT_EQ(plain.points.size(), latin.points.size());
    for (size_t i = 0; i < plain.points.size(); ++i)
        ASSERT_EQ(plain.Comment(i).ToStdString(Encoding_UTF8), latin.Comment(i).ToStdString(Encoding_UTF8));
    std::set<std::string> comments;
    for (size_t i = 0; i < plain.points.size(); ++i) comments.insert(plain.Comment(i).ToStdString(Encoding_UTF8));
    EXPECT_EQ(comments.count("H\xC3\xB6he \xC3\xBC"
                             "ber 500 m"),
              1u);
    EXPECT_EQ(comments.count("h\xC3\xB8yde, caf\xC3\xA9"), 1u);
    // The preview's lines too.
    TextFileCls preview;
    preview.path = QV_String(UserFile("utf8.txt").c_str(), Encoding_UTF8);
    ASSERT_TRUE(preview.Detect());
    ASSERT_EQ(preview.OpenReaderFile(), 0);
    QV_String line;
    preview.ReadLine(line);
    EXPECT_NE(line.ToStdString(Encoding_UTF8).find("H\xC3\xB6he"), std::string::npos);
    preview.CloseReaderFile();
}

}  // namespace encodings_test
