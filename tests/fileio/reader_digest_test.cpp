// What the grid and point-file readers give, held to digests taken before their memory was cut: every point's
// numbers to the bit, its code and comment, the counts, the bounds and the notes, for the shipped files and for
// generated ones large enough to be filtered in chunks (in the filter's order, with merges and without). The
// shapefile import's reading up to its results is held the same way, from before its table and shapes were read
// with fewer copies: the fields, every value, the entities with their parts and vertices, the counts and the notes.
#include "ReaderFixture.hpp"
#include "ShapefileWriter.hpp"

#include "fileio/ShapeImportData.hpp"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace reader_digest_test {

// FNV-1a over the bytes of what a read gives.
class Digest {
public:
    // Each byte is XORed into the hash and the result multiplied by the 64-bit FNV prime, so the
    // digest depends on byte order as well as content: the same values fed in another order give
    // another digest.
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    // Hashes the object's raw bytes, so the type's width is part of the digest and doubles count
    // to the bit (0.0 and -0.0 differ). Changing a field's type changes every expected digest even
    // when the values are equal.
    template <typename T>
    void Value(T value) {
        Bytes(&value, sizeof value);
    }
    // The length goes in before the code units, so "ab" then "c" hashes differently from "a" then
    // "bc". The bytes hashed are length times the unit size, not a byte count.
    void Text(const QV_String& text) {
        Value(text.GetLength());
        Bytes(text.GetBuffer(), size_t(text.GetLength()) * sizeof(*text.GetBuffer()));
    }
    // Always 16 lowercase hex digits, zero-padded, to match the literals in the tests.
    std::string Hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016" PRIx64, hash_);
        return out;
    }

private:
    // FNV-1a 64-bit offset basis; every Digest starts from it, so two digests of the same calls
    // are equal.
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

// The three counts and the point count come first, then each kept point in the reader's order with
// its code and comment fetched by index, then the bounds, error and notes text. A reordering of
// the kept points changes the digest.
std::string DigestOf(const ColumnFileCls& reader) {
    Digest d;
    d.Value(reader.pointsRead);
    d.Value(reader.pointsKept);
    d.Value(reader.merged);
    d.Value(reader.points.size());
    for (size_t i = 0; i < reader.points.size(); ++i) {
        const ASCFile::ASCFilePoint& p = reader.points[i];
        d.Value(p.x);
        d.Value(p.y);
        d.Value(p.z);
        d.Text(reader.Code(i));
        d.Text(reader.Comment(i));
    }
    // Bounds are hashed only when set, so an empty read's digest does not depend on whatever the
    // bounds hold before any point widens them.
    if (!reader.BoundsEmpty())
        for (double v : {reader.bounds.xMin, reader.bounds.yMin, reader.bounds.xMax, reader.bounds.yMax}) d.Value(v);
    d.Value(reader.report.error);
    d.Text(reader.report.Describe());
    return d.Hex();
}

// Follows the import's stages in order: the table's fields, values, deleted rows and report, then
// the shapes' counts, record numbers and entities, then the import's totals. The two flags are
// hashed so that a stage that failed is told apart from one that read nothing.
std::string DigestOf(const ShapeImportData& data, bool tableRead, bool shapesRead) {
    Digest d;
    d.Value(tableRead);
    d.Value(data.fields.GetCount());
    for (const DBFFieldData& f : data.fields) {
        d.Text(f.name);
        d.Value(f.kind);
        d.Value(f.length);
    }
    d.Value(data.values.GetCount());
    // Each value is hashed as its length, its bytes and whether it was unreadable, so an empty
    // string and an unreadable one differ.
    for (int32_t i = 0; i < data.values.GetCount(); ++i) {
        const char* value = data.values[i];
        d.Value(std::strlen(value));
        d.Bytes(value, std::strlen(value));
        d.Value(data.values.Unreadable(i));
    }
    // Table rows are numbered from 1 through TableRows() inclusive here.
    for (int32_t row = 1; row <= data.TableRows(); ++row) d.Value(data.values.RowDeleted(row));
    d.Value(data.tableReport.error);
    d.Text(data.tableReport.Describe());
    d.Value(shapesRead);
    const SHPFileData& s = data.shapes;
    for (uint32_t n : {s.recordCount, s.nullRecords, s.skippedRecords, s.damagedRecords}) d.Value(n);
    d.Value(s.report.error);
    d.Text(s.report.Describe());
    // The shapefile format's type codes for plain, Z and M shapes in a fixed order, so a record
    // that moves from one type's list to another changes the digest.
    for (int32_t type : {1, 3, 5, 8, 11, 13, 15, 18, 21, 23, 25, 28, 31})
        for (int32_t record : s.RecordNumbers(type)) d.Value(record);
    d.Value(data.entities.GetCount());
    for (const SHPEntityData& e : data.entities) {
        for (int32_t v : {int32_t(e.shapeType), e.record, int32_t(e.status), int32_t(e.areaMark), e.partCount})
            d.Value(v);
        for (double v : {e.x, e.y, e.z}) d.Value(v);
        // Parts and vertices are reached through the data's lookups, so the digest covers the
        // coordinates they resolve to rather than how they are stored.
        for (const SHPPolyData& part : data.Parts(e)) {
            d.Value(part.count);
            for (const API_Coord3D& v : data.Vertices(part)) {
                d.Value(v.x);
                d.Value(v.y);
                d.Value(v.z);
            }
        }
    }
    for (int32_t n : {data.importable, data.degenerateParts, data.toCorrect}) d.Value(n);
    d.Value(data.deletedShapes);
    d.Value(data.coordinatesRead);
    for (const auto& [type, count] : data.notRead) {
        d.Value(type);
        d.Value(count);
    }
    for (double v : {data.minX, data.minY, data.maxX, data.maxY}) d.Value(v);
    return d.Hex();
}

// Answers "stop" from its `after`th step on.
class StopAfter : public ReaderProgress {
public:
    // With after 0 the first Step already answers stop; with after 2 steps one and two go on and
    // step three stops. Every later step answers stop too.
    explicit StopAfter(int after) : left_(after) {}
    bool Step(uint32_t) override { return --left_ < 0; }
    // True once any step has answered stop.
    bool Stopped() const { return left_ < 0; }

private:
    int left_;
};

class DigestTest : public ReaderTest {
protected:
    // Each read uses a fresh reader; `adjust` runs inside Run's setup to set options before
    // reading, and the digest is taken after Run returns.
    template <typename Reader>
    std::string Read(const std::string& path, const std::function<void(Reader&)>& adjust = nullptr) {
        Reader reader;
        Run(reader, path, [&](Reader& r) {
            if (adjust) adjust(r);
        });
        return DigestOf(reader);
    }
    // A negative tolerance keeps the reader's own default, while swapXY is always set, to 0 when
    // `swap` is false.
    std::string Grid(const std::string& path, double tolerance = -1, bool swap = false) {
        return Read<ASCFile::ASCFileCls>(path, [&](ASCFile::ASCFileCls& r) {
            if (tolerance >= 0) r.tolerance = tolerance;
            r.swapXY = swap ? 1 : 0;
        });
    }
    std::string Points(const std::string& path, double tolerance = -1) {
        return Read<TextFileCls>(path, [&](TextFileCls& r) {
            if (tolerance >= 0) r.tolerance = tolerance;
        });
    }

    // The shapefile at `path` read as the terrain import reads it before its results.
    std::string Shapes(const std::string& path, ReaderProgress* progress = nullptr) {
        ShapeImportData data;
        data.shapes.path = QV_String(path.c_str(), Encoding_UTF8);
        data.shapes.SetProgress(progress);
        // The table's result does not gate the shapes: both stages always run, and only a
        // successful shape read goes on to the polygon check and bounds.
        const bool table = ReadDBFTable(data);
        const bool shapes = ReadShapesForImport(data, true);
        if (shapes) {
            CheckShapePolygons(data);
            ComputeEntityBounds(data, true);
        }
        return DigestOf(data, table, shapes);
    }
    // `count` records of `type` (11 spot heights, 13 lines of 2 to 9 vertices, 15 rings) near 512000/6647000 with
    // an id, a height and a name field; drawn from `seed`, some heights blank, overflowed or no number, some rows
    // deleted, some records Null.
    std::string MakeShapes(const std::string& name, int32_t type, int count, unsigned seed) {
        using namespace ShapefileWriter;
        std::mt19937 rng(seed);
        std::vector<Shape> shapes;
        std::vector<Row> rows;
        for (int i = 0; i < count; ++i) {
            Shape shape;
            // About one record in 97 is written as a Null shape and gets no part below, but still
            // gets its table row.
            shape.type = rng() % 97 == 0 ? 0 : type;
            shape.withM = rng() % 2 == 0;
            const double x = 512000 + double(rng() % 100000) * 0.01, y = 6647000 + double(rng() % 100000) * 0.01;
            const double z = 100 + double(rng() % 40000) * 0.001;
            std::vector<XYZM> part{{x, y, z, 0.0}};
            const int more = type == 11 ? 0 : type == 15 ? 3 : 1 + int(rng() % 8);
            for (int k = 0; k < more; ++k)
                part.push_back({x + double(rng() % 2000) * 0.01, y + double(rng() % 2000) * 0.01, z, double(k)});
            if (type == 15) part.push_back(part.front());
            if (shape.type != 0) shape.parts.push_back(part);
            shapes.push_back(shape);
            // About one row in 50 each gets a blank height, an overflowed one of asterisks, or
            // "n/a". The rest carry the height to three decimals, e.g. z 112.5 gives "112.500".
            const unsigned kind = rng() % 50;
            char height[32];
            std::snprintf(height, sizeof height, "%.3f", z);
            const std::string value = kind == 0 ? "" : kind == 1 ? "**********" : kind == 2 ? "n/a" : height;
            // The draws run in a fixed order per record, so changing or adding any draw shifts
            // every later record and every expected digest of generated shapefiles. About one row
            // in 61 is marked deleted.
            rows.push_back({{std::to_string(i + 1), value, "P" + std::to_string(rng() % 1000)}, rng() % 61 == 0});
        }
        // The empty main file is written only to learn its path; dropping the last four characters
        // removes ".shp" to give the base the shape writer takes.
        const std::string base = Write(name + ".shp", "");
        WriteShapes(base.substr(0, base.size() - 4), type, shapes);
        // Fields are id (N 10), elev (N 10.3) and name (C 12), in the row's order.
        Write(name + ".dbf", Table({{"id", 'N', 10, 0}, {"elev", 'N', 10, 3}, {"name", 'C', 12, 0}}, rows));
        return base;
    }

    // A grid of `cols` x `rows` cells of `cell` metres at 612000/7412000, heights drawn from `seed`, every
    // `gap`-th cell no data.
    std::string MakeGrid(const std::string& name, int cols, int rows, double cell, unsigned seed, int gap) {
        std::mt19937 rng(seed);
        // std::to_string prints the cell size with six decimals, e.g. "1.000000".
        std::string text = "ncols " + std::to_string(cols) + "\nnrows " + std::to_string(rows) +
            "\nxllcorner 612000\nyllcorner 7412000\ncellsize " + std::to_string(cell) + "\nNODATA_value -9999\n";
        for (int r = 0; r < rows; ++r, text += '\n')
            for (int c = 0; c < cols; ++c) {
                // One draw decides both cases. With gap 13 a draw divisible by 13 gives -9999.
                // Otherwise draw % 9000 = 1234 gives 100 + 12.34, written as "112.340000". A gap
                // of 0 writes no no-data cells.
                const unsigned draw = rng();
                text += gap > 0 && draw % unsigned(gap) == 0 ? std::string("-9999")
                                                             : std::to_string(100 + int(draw % 9000) / 100.0);
                // Every cell, the last of its row too, is followed by a space before the row's
                // newline.
                text += ' ';
            }
        return Write(name, text);
    }
    // `count` points near 500000/6650000, "x y z Code" with a few codes, many lying within a metre of others.
    std::string MakePoints(const std::string& name, int count, unsigned seed) {
        std::mt19937 rng(seed);
        std::string text;
        char line[128];
        for (int i = 0; i < count; ++i) {
            // Coordinates lie on a 0.01 m step within 4000 m of the origin, so among thousands of
            // points many fall within a metre of others; heights run from 0 to 99.999 and codes
            // from P0 to P6.
            const double x = 500000 + double(rng() % 400000) * 0.01, y = 6650000 + double(rng() % 400000) * 0.01;
            std::snprintf(line, sizeof line, "%.2f %.2f %.3f P%u\n", x, y, double(rng() % 100000) / 1000.0,
                          unsigned(rng() % 7));
            text += line;
        }
        return Write(name, text);
    }
};

TEST_F(DigestTest, ShippedGridsReadAsBefore) {
    // Equal digests mean equal results: a tolerance of 150 must read exactly as the default does.
    EXPECT_EQ(Grid(Data("asc/elev.asc")), "ca2e6ff73048cb6b");
    EXPECT_EQ(Grid(Data("asc/elev.asc"), 0), "d117c95662366f7f");
    EXPECT_EQ(Grid(Data("asc/elev.asc"), 150), "ca2e6ff73048cb6b");
    EXPECT_EQ(Grid(Data("asc/elev.asc"), 150, true), "4fd38972bf3beabf");
    EXPECT_EQ(Grid(Data("asc/elev.asc"), 700), "86e8426bb020f6b1");
    EXPECT_EQ(Grid(Data("asc/elev_float.asc")), "f9e9f1df9f894a16");
    EXPECT_EQ(Grid(Data("asc/elev_window.asc")), "91268d858da37418");
    EXPECT_EQ(Grid(Data("asc/small_4x3.asc")), "1614b9d742ce5cf6");
    // A trailing tab must read exactly as the same grid without it.
    EXPECT_EQ(Grid(Data("asc/small_trailing_tab.asc")), "1614b9d742ce5cf6");
    EXPECT_EQ(Grid(Data("asc/layouts/degrees.asc")), "95dde15aa1ab8969");
    // Rows wrapped over several lines must give exactly what the unwrapped window gives.
    EXPECT_EQ(Grid(Data("asc/layouts/wrapped_rows.asc")), "91268d858da37418");
    EXPECT_EQ(Grid(Data("asc/bad/garbled.asc")), "07383c60934b9475");
    EXPECT_EQ(Grid(std::string(LODRAVIX_SOURCE_DIR) + "/examples/data/degrees.asc"), "95dde15aa1ab8969");
    EXPECT_EQ(Grid(std::string(LODRAVIX_SOURCE_DIR) + "/examples/data/elev_window_300m.asc"), "3b41864655a4f977");
}

TEST_F(DigestTest, GeneratedGridsReadAsBefore) {
    // Cells a metre apart at a metre's filter: each merges with its neighbours, in chunks and over all.
    const std::string dense = MakeGrid("dense.asc", 700, 500, 1, 11, 13);
    EXPECT_EQ(Grid(dense), "835f9d49a38549a4");
    EXPECT_EQ(Grid(dense, 1, true), "da8e5b4e7175a16f");
    EXPECT_EQ(Grid(dense, 0.5), "1366edc0c6350ba6");
    EXPECT_EQ(Grid(dense, 0), "210f7e2ef450aa46");
    // Cells further apart than the filter: nothing merges.
    const std::string sparse = MakeGrid("sparse.asc", 600, 450, 2.5, 12, 0);
    EXPECT_EQ(Grid(sparse), "f75b4f0fb22e21d8");
    EXPECT_EQ(Grid(sparse, 1, true), "fc0089c64beb08c0");
    EXPECT_EQ(Grid(sparse, 3), "5587be5fa94b7863");
}

TEST_F(DigestTest, PointFilesReadAsBefore) {
    EXPECT_EQ(Points(Data("xyz/points_dup.txt")), "2dd18a997dce5d0c");
    EXPECT_EQ(Points(Data("xyz/points_dup.txt"), 0.5), "fd6637542f7e61e1");
    EXPECT_EQ(Points(Data("xyz/points_code_comment_cp1252.txt")), "52455bcc228f713c");
    EXPECT_EQ(Points(Data("xyz/points_mixed_eol.txt")), "7371f85aff96b5b6");
    EXPECT_EQ(Points(Data("xyz/points_xy_code_comment.txt")), "c71cb0c5696ebbe8");
    EXPECT_EQ(Points(Data("xyz/layouts/comma_separated.txt")), "b88bde462e321aac");
    EXPECT_EQ(Points(Data("xyz/bad/short_lines.txt")), "d8002e30cca3762e");
    EXPECT_EQ(Points(std::string(LODRAVIX_SOURCE_DIR) + "/examples/data/elev_50x50.xyz"), "2bc047e68ab9f8ae");
    EXPECT_EQ(Points(std::string(LODRAVIX_SOURCE_DIR) + "/examples/data/own_survey.txt"), "51d12222d89b9c32");
    // Expected to equal the default digest of asc/elev.asc, so this point file must yield the same
    // points, codes, comments, counts and notes.
    EXPECT_EQ(Points(std::string(LODRAVIX_SOURCE_DIR) + "/examples/data/points_semicolon_comma.txt"),
              "ca2e6ff73048cb6b");
    // 450,000 lines, enough to be filtered in chunks.
    const std::string many = MakePoints("many.txt", 450000, 21);
    EXPECT_EQ(Points(many), "8f053c7140566565");
    EXPECT_EQ(Points(many, 0.05), "34cf5aedf4ad984e");
    EXPECT_EQ(Points(many, 0), "b90d2cc051bdcd1a");
}

TEST_F(DigestTest, ShippedShapefilesReadAsBefore) {
    EXPECT_EQ(Shapes(Data("shp/bands_polygonz.shp")), "fae4d1aedc59d81c");
    EXPECT_EQ(Shapes(Data("shp/contours.shp")), "b01dc0f4f9c3c742");
    EXPECT_EQ(Shapes(Data("shp/contours_zm.shp")), "76966bfb67cc6519");
    EXPECT_EQ(Shapes(Data("shp/lux.shp")), "9952d5f4a64f5f1b");
    EXPECT_EQ(Shapes(Data("shp/nc.shp")), "eb1bdad0ee985113");
    EXPECT_EQ(Shapes(Data("shp/nc_nulls.shp")), "de34b5835461d6ef");
    EXPECT_EQ(Shapes(Data("shp/olinda1.shp")), "c91d12869768bd84");
    EXPECT_EQ(Shapes(Data("shp/olinda1_utm.shp")), "74dad01bda3d9027");
    EXPECT_EQ(Shapes(Data("shp/rows_multipointz.shp")), "ab74abe1fb018e5b");
    EXPECT_EQ(Shapes(Data("shp/spots_z.shp")), "a7ae68a694a6915d");
    EXPECT_EQ(Shapes(Data("shp/storms_xyz.shp")), "bfe899ec0a756394");
    EXPECT_EQ(Shapes(Data("shp/storms_xyzm.shp")), "3962d7c89f0b1e70");
    EXPECT_EQ(Shapes(Data("limits/bad_length.shp")), "6f3fd51c5f76b9b3");
    EXPECT_EQ(Shapes(Data("limits/points_one_place.shp")), "82a430d0c8b99771");
    EXPECT_EQ(Shapes(Data("limits/pointz_beyond.shp")), "54917077cbdf0863");
}

TEST_F(DigestTest, GeneratedShapefilesReadAsBefore) {
    // Tables of many chunks and main files of many kilobytes, read whole.
    EXPECT_EQ(Shapes(MakeShapes("spots", 11, 40000, 31)), "12c6e1ce00ec8b58");
    EXPECT_EQ(Shapes(MakeShapes("lines", 13, 12000, 32)), "d743aa55c111cbd9");
    EXPECT_EQ(Shapes(MakeShapes("rings", 15, 6000, 33)), "25801b3d1c672ced");
}

TEST_F(DigestTest, AReadStoppedAtAnyStepKeepsNothingAndOneNeverStoppedReadsWhole) {
    const std::string path = MakeShapes("stopped", 13, 3000, 34);
    const std::string whole = Shapes(path);
    bool finished = false;
    // Stops are tried at every seventh step until a read is never stopped. That read must then
    // match the whole digest, and `finished` proves one was reached within the bound.
    for (int after = 0; after < 100000 && !finished; after += 7) {
        SCOPED_TRACE(after);
        StopAfter stop(after);
        ShapeImportData data;
        data.shapes.path = QV_String(path.c_str(), Encoding_UTF8);
        data.shapes.SetProgress(&stop);
        // A table read stopped early must keep no values and report no error, since a stop is not
        // a failure.
        if (!ReadDBFTable(data)) {
            EXPECT_TRUE(stop.Stopped());
            EXPECT_EQ(data.values.GetCount(), 0);
            EXPECT_EQ(data.tableReport.error, 0);
            continue;
        }
        // Reaching here means the table was read whole, so this stop fell in the shape read: it
        // must leave no entities or vertices and no error.
        if (!ReadShapesForImport(data, true)) {
            EXPECT_TRUE(data.shapes.cancelled);
            EXPECT_EQ(data.shapes.report.error, 0);
            EXPECT_EQ(data.entities.GetCount(), 0);
            EXPECT_TRUE(data.vertices.empty());
            continue;
        }
        // The stop was never answered, so this read ran whole and its digest must equal the
        // unstopped one.
        EXPECT_FALSE(stop.Stopped());
        CheckShapePolygons(data);
        ComputeEntityBounds(data, true);
        EXPECT_EQ(DigestOf(data, true, true), whole);
        finished = true;
    }
    EXPECT_TRUE(finished);
}

}  // namespace reader_digest_test
