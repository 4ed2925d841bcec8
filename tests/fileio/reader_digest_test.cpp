// What the grid and point-file readers give, held to digests taken before their memory was cut: every point's
// numbers to the bit, its code and comment, the counts, the bounds and the notes, for the shipped files and for
// generated ones large enough to be filtered in chunks (in the filter's order, with merges and without).
#include "ReaderFixture.hpp"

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
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    template <typename T>
    void Value(T value) {
        Bytes(&value, sizeof value);
    }
    void Text(const QV_String& text) {
        Value(text.GetLength());
        Bytes(text.GetBuffer(), size_t(text.GetLength()) * sizeof(*text.GetBuffer()));
    }
    std::string Hex() const {
        char out[17];
        std::snprintf(out, sizeof out, "%016" PRIx64, hash_);
        return out;
    }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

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
    if (!reader.BoundsEmpty())
        for (double v : {reader.bounds.xMin, reader.bounds.yMin, reader.bounds.xMax, reader.bounds.yMax}) d.Value(v);
    d.Value(reader.report.error);
    d.Text(reader.report.Describe());
    return d.Hex();
}

class DigestTest : public ReaderTest {
protected:
    template <typename Reader>
    std::string Read(const std::string& path, const std::function<void(Reader&)>& adjust = nullptr) {
        Reader reader;
        Run(reader, path, [&](Reader& r) {
            if (adjust) adjust(r);
        });
        return DigestOf(reader);
    }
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

    // A grid of `cols` x `rows` cells of `cell` metres at 612000/7412000, heights drawn from `seed`, every
    // `gap`-th cell no data.
    std::string MakeGrid(const std::string& name, int cols, int rows, double cell, unsigned seed, int gap) {
        std::mt19937 rng(seed);
        std::string text = "ncols " + std::to_string(cols) + "\nnrows " + std::to_string(rows) +
            "\nxllcorner 612000\nyllcorner 7412000\ncellsize " + std::to_string(cell) + "\nNODATA_value -9999\n";
        for (int r = 0; r < rows; ++r, text += '\n')
            for (int c = 0; c < cols; ++c) {
                const unsigned draw = rng();
                text += gap > 0 && draw % unsigned(gap) == 0 ? std::string("-9999")
                                                             : std::to_string(100 + int(draw % 9000) / 100.0);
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
            const double x = 500000 + double(rng() % 400000) * 0.01, y = 6650000 + double(rng() % 400000) * 0.01;
            std::snprintf(line, sizeof line, "%.2f %.2f %.3f P%u\n", x, y, double(rng() % 100000) / 1000.0,
                          unsigned(rng() % 7));
            text += line;
        }
        return Write(name, text);
    }
};

TEST_F(DigestTest, ShippedGridsReadAsBefore) {
    EXPECT_EQ(Grid(Data("asc/elev.asc")), "ca2e6ff73048cb6b");
    EXPECT_EQ(Grid(Data("asc/elev.asc"), 0), "d117c95662366f7f");
    EXPECT_EQ(Grid(Data("asc/elev.asc"), 150), "ca2e6ff73048cb6b");
    EXPECT_EQ(Grid(Data("asc/elev.asc"), 150, true), "4fd38972bf3beabf");
    EXPECT_EQ(Grid(Data("asc/elev.asc"), 700), "86e8426bb020f6b1");
    EXPECT_EQ(Grid(Data("asc/elev_float.asc")), "f9e9f1df9f894a16");
    EXPECT_EQ(Grid(Data("asc/elev_window.asc")), "91268d858da37418");
    EXPECT_EQ(Grid(Data("asc/small_4x3.asc")), "1614b9d742ce5cf6");
    EXPECT_EQ(Grid(Data("asc/small_trailing_tab.asc")), "1614b9d742ce5cf6");
    EXPECT_EQ(Grid(Data("asc/layouts/degrees.asc")), "95dde15aa1ab8969");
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
    EXPECT_EQ(Points(std::string(LODRAVIX_SOURCE_DIR) + "/examples/data/points_semicolon_comma.txt"),
              "ca2e6ff73048cb6b");
    const std::string many = MakePoints("many.txt", 450000, 21);
    EXPECT_EQ(Points(many), "8f053c7140566565");
    EXPECT_EQ(Points(many, 0.05), "34cf5aedf4ad984e");
    EXPECT_EQ(Points(many, 0), "b90d2cc051bdcd1a");
}

}  // namespace reader_digest_test
