// The shapefile readers against GDAL reading the same files: every shape's rings with their coordinates and
// heights, paired with its table row by position (Null shapes included), and every attribute value and field name
// as UTF-8 (the Latin-1 of olinda1's language byte, the UTF-8 of olinda1_utm's ".cpg").
#ifdef LODRAVIX_HAVE_GDAL
#include "ReaderFixture.hpp"

#include "fileio/DBFTable.hpp"
#include "fileio/SHPFileData.hpp"
#include "foundation/Encoding.hpp"

#include <gdal.h>
#include <ogr_api.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace shapefile_gdal_test {

using Ring = std::vector<std::array<double, 3>>;
using Shapes = std::map<int32_t, std::vector<Ring>>;  // by record number, from 1

// Each shape's points split into rings at its part starts: part p runs from partStarts[p] up to
// the next start, and the last part runs to the point count. For example, starts {0, 4} with 9
// points give rings of 4 and 5 points. Each ring is filed under the record number that has the
// same index in `numbers`. Heights come from `zOf`, or are 0 when it gives null.
template <typename Shape>
void AddPolys(Shapes& out, const QV_List<Shape>& list, const QV_List<int32_t>& numbers,
              const QV_List<double>* (*zOf)(const Shape&)) {
    // The shapes and their record numbers pair by index. A count mismatch fails the test and
    // returns from this function before anything is filed.
    ASSERT_EQ(list.GetCount(), numbers.GetCount());
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const Shape& s = list[i];
        const QV_List<double>* z = zOf(s);
        for (int32_t p = 0; p < s.partStarts.GetCount(); ++p) {
            const int32_t end = p + 1 < s.partStarts.GetCount() ? s.partStarts[p + 1] : s.points.GetCount();
            Ring ring;
            for (int32_t k = s.partStarts[p]; k < end; ++k)
                ring.push_back({s.points[k].x, s.points[k].y, z != nullptr ? (*z)[k] : 0.0});
            out[numbers[i]].push_back(ring);
        }
    }
}

// Gathers the shapes of every type collected here into one map keyed by record number, so they can
// be compared with GDAL's features taken in file order. A point becomes a one-point ring. Each
// member of a multipoint becomes its own ring, as Flatten splits a multipoint into one point per
// member. The M types get height 0, which is what Flatten gives for geometries that are not 3D.
Shapes OurShapes(const SHPFileData& d) {
    Shapes out;
    auto noZ = [](const GISPoly&) -> const QV_List<double>* { return nullptr; };
    auto withZ = [](const GISPolyZ& s) -> const QV_List<double>* { return &s.z; };
    auto noZM = [](const GISPolyM&) -> const QV_List<double>* { return nullptr; };
    AddPolys<GISPoly>(out, d.polyLines, d.RecordNumbers(3), noZ);
    AddPolys<GISPoly>(out, d.polygons, d.RecordNumbers(5), noZ);
    AddPolys<GISPolyZ>(out, d.polyLinesZ, d.RecordNumbers(13), withZ);
    AddPolys<GISPolyZ>(out, d.polygonsZ, d.RecordNumbers(15), withZ);
    AddPolys<GISPolyM>(out, d.polyLinesM, d.RecordNumbers(23), noZM);
    AddPolys<GISPolyM>(out, d.polygonsM, d.RecordNumbers(25), noZM);
    for (int32_t i = 0; i < d.points.GetCount(); ++i)
        out[d.RecordNumbers(1)[i]].push_back({{d.points[i].x, d.points[i].y, 0.0}});
    for (int32_t i = 0; i < d.pointsZ.GetCount(); ++i)
        out[d.RecordNumbers(11)[i]].push_back({{d.pointsZ[i].x, d.pointsZ[i].y, d.pointsZ[i].z}});
    for (int32_t i = 0; i < d.multiPointsZ.GetCount(); ++i) {
        const GISMultiPointZ& s = d.multiPointsZ[i];
        for (int32_t k = 0; k < s.points.GetCount(); ++k)
            out[d.RecordNumbers(18)[i]].push_back({{s.points[k].x, s.points[k].y, s.z[k]}});
    }
    return out;
}

// A geometry with sub-geometries (collections, or polygons with their rings) is descended into.
// Only the leaves give points. An empty leaf adds no ring, so an empty geometry yields nothing and
// is treated as Null below.
void Flatten(OGRGeometryH g, std::vector<Ring>& rings) {
    const int parts = OGR_G_GetGeometryCount(g);
    if (parts > 0) {
        for (int i = 0; i < parts; ++i) Flatten(OGR_G_GetGeometryRef(g, i), rings);
        return;
    }
    Ring ring;
    for (int i = 0; i < OGR_G_GetPointCount(g); ++i)
        ring.push_back({OGR_G_GetX(g, i), OGR_G_GetY(g, i), OGR_G_Is3D(g) ? OGR_G_GetZ(g, i) : 0.0});
    if (!ring.empty()) rings.push_back(ring);
}

// OGR may regroup the rings of a polygon (holes under their shell): compare them as a sorted set.
void Normalise(std::vector<Ring>& rings) { std::sort(rings.begin(), rings.end()); }

// GDAL's string values are trimmed of spaces at both ends before they are compared with the table
// reader's values.
std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return s.substr(b);
}

class ShapefileGdalTest : public ReaderTest {};

TEST_F(ShapefileGdalTest, EveryShapeAndValueIsGdals) {
    GDALAllRegister();
    for (const char* name : {"nc", "nc_nulls", "olinda1", "olinda1_utm", "storms_xyz", "storms_xyzm", "lux", "contours",
                             "contours_zm", "spots_z", "rows_multipointz", "bands_polygonz"}) {
        SCOPED_TRACE(name);
        const std::string shp = Data(std::string("shp/") + name + ".shp");
        SHPFileData data;
        data.path = QV_String(shp.c_str(), Encoding_UTF8);
        ASSERT_TRUE(data.Read());
        QV_List<DBFFieldData> fields;
        DBFValueList values;
        ReadReport report;
        // The table belonging to the shapes is read separately. Any issue it reports fails the
        // test, so every file in the list must decode cleanly.
        ASSERT_TRUE(ReadDBFFile(TablePathOf(data.path), fields, values, NullReaderProgress(), report));
        EXPECT_FALSE(report.HasIssues());
        Shapes ours = OurShapes(data);

        GDALDatasetH ds = GDALOpenEx(shp.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        ASSERT_NE(ds, nullptr);
        OGRLayerH layer = GDALDatasetGetLayer(ds, 0);
        OGRFeatureDefnH def = OGR_L_GetLayerDefn(layer);
        ASSERT_EQ(fields.GetCount(), OGR_FD_GetFieldCount(def));
        for (int f = 0; f < fields.GetCount(); ++f) {
            OGRFieldDefnH fd = OGR_FD_GetFieldDefn(def, f);
            EXPECT_EQ(fields[f].name.ToStdString(Encoding_UTF8), OGR_Fld_GetNameRef(fd));
            const bool decimals = OGR_Fld_GetType(fd) == OFTReal;
            // Fields of kind 1 are not checked here. For every other field, a negative kind must
            // coincide with GDAL reading the field as real.
            if (fields[f].kind != 1) {
                EXPECT_EQ(fields[f].kind < 0, decimals) << OGR_Fld_GetNameRef(fd);
            }
        }
        // The count is forced (TRUE), so GDAL gives a figure even when it has to scan the features
        // to get it.
        const int64_t rows = OGR_L_GetFeatureCount(layer, TRUE);
        EXPECT_EQ(int64_t(data.recordCount), rows);
        OGR_L_ResetReading(layer);
        // Features are numbered in the order GDAL returns them, starting at 1, to match the record
        // numbers. This pairing holds only while GDAL returns every record, Null shapes included,
        // in file order.
        int32_t record = 0;
        size_t shapesSeen = 0;
        while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
            ++record;
            OGRGeometryH g = OGR_F_GetGeometryRef(feature);
            std::vector<Ring> theirs;
            if (g != nullptr) Flatten(g, theirs);
            auto found = ours.find(record);
            // No rings from GDAL means a Null shape, and the readers must then have filed nothing
            // under this record.
            if (theirs.empty()) {
                EXPECT_TRUE(found == ours.end()) << "record " << record << " is Null to GDAL";
            } else if (found == ours.end()) {
                ADD_FAILURE() << "record " << record << " missing";
            } else {
                ++shapesSeen;
                // The rings are copied before sorting so the map's own order stays untouched. The
                // coordinates are then compared exactly, since both sides read the same stored
                // doubles.
                std::vector<Ring> mine = found->second;
                Normalise(mine);
                Normalise(theirs);
                ASSERT_EQ(mine.size(), theirs.size()) << "record " << record;
                for (size_t r = 0; r < mine.size(); ++r) {
                    ASSERT_EQ(mine[r].size(), theirs[r].size()) << "record " << record;
                    for (size_t k = 0; k < mine[r].size(); ++k)
                        for (int c = 0; c < 3; ++c) ASSERT_EQ(mine[r][k][c], theirs[r][k][c]) << "record " << record;
                }
            }
            for (int f = 0; f < fields.GetCount(); ++f) {
                // Values are stored row by row. For example, with 3 fields, record 2 field 1 is at
                // (2 - 1) * 3 + 1 = 4.
                const char* mine = values[(record - 1) * fields.GetCount() + f];
                // A field GDAL leaves unset or null must be an empty string in the table. Fields
                // of kind 0 or below are compared as numbers, all others as trimmed text.
                if (!OGR_F_IsFieldSetAndNotNull(feature, f)) {
                    EXPECT_STREQ(mine, "") << "record " << record << " field " << f;
                } else if (fields[f].kind <= 0) {
                    EXPECT_DOUBLE_EQ(std::strtod(mine, nullptr), OGR_F_GetFieldAsDouble(feature, f));
                } else {
                    EXPECT_EQ(std::string(mine), Trim(OGR_F_GetFieldAsString(feature, f)))
                        << "record " << record << " field " << f;
                }
            }
            OGR_F_Destroy(feature);
        }
        // shapesSeen counts only records that have rings. A shape filed under a number GDAL never
        // returns makes the map larger than this count.
        EXPECT_EQ(shapesSeen, ours.size());
        EXPECT_EQ(uint32_t(record), data.recordCount);
        GDALClose(ds);
    }
    EXPECT_TRUE(Alerts().empty());
}

}  // namespace shapefile_gdal_test
#endif
