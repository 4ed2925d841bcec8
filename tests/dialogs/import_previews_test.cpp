// What the import dialogs preview of a file: the rows each column layout makes of a line, the raw text with
// its blanks and TABs marked, and which lines are previewed.
#include "InProcessHost.hpp"

#include "DGDriver.hpp"

#include "dialogs/settings/AscImportDialog.hpp"
#include "dialogs/settings/TextImportPreview.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace import_previews_test {

std::string Row(int32_t layout, bool swap, int16_t unit, const char* line, char delimiter = '\t') {
    return FormatPreviewRow(MakeFieldConversion(layout, swap, unit), delimiter, QV_String(line)).ToStdString();
}

TEST(ImportPreviews, RowsFollowTheLayoutAxisOrderAndUnit) {
    EXPECT_EQ(Row(3, false, UnitCentimeter, "1250\t3400\t55"), "12.5\t34\t0.55");
    EXPECT_EQ(Row(7, false, UnitMeter, "1\t2\t3"), "1\t2\t3\t \t ");
    EXPECT_EQ(Row(2, true, UnitMeter, "P1\t10\t20\t30"), "P1\t20\t10\t30");
    EXPECT_EQ(Row(1, true, UnitMeter, "10\t20\t30\tK"), "20\t10\t30\tK");
    EXPECT_EQ(Row(5, false, UnitMeter, "1\t2\tnote\tC7\textra"), "1\t2\tnote\tC7");
    EXPECT_EQ(Row(6, false, UnitMeter, "C\t1,5\t2\t3\tc"), "C\t1.5\t2\t3\tc");
    // A header row is no number: the reader makes no point of it, and the preview shows its words.
    EXPECT_EQ(Row(3, false, UnitMeter, "X\tY\tZ"), "X\tY\tZ");
    EXPECT_EQ(Row(3, false, UnitMeter, "1500000;2;3", ';'), "1.5e+06\t2\t3");
    // Missing fields show blank: the reader makes no point of such a line.
    EXPECT_EQ(Row(3, false, UnitMeter, "7"), "7\t \t ");
}

TEST(ImportPreviews, RawTextMarksBlanksAndTabsWholeLines) {
    // Longer than any fixed room: the whole line is kept.
    const std::string longLine(5000, '7');
    const QV_String text = RawPreviewText({QV_String("1 2\t3"), QV_String(longLine.c_str())});
    EXPECT_EQ(text.ToStdString(),
              "1\xE2\x80\xA2"
              "2\xC2\xBB   3\r\n" +
                  longLine + "\r\n");
}

class PreviewLinesTest : public InProcessHostTest {};

// A number as the previews print one.
std::string Printed(double v) {
    QV_String text;
    text.FromDouble(v, 0, 0);
    return text.ToStdString();
}

TEST_F(PreviewLinesTest, FiveLooksAfterTheSkippedLineBlankLinesLeftOut) {
    ASSERT_TRUE(host->Load());
    const std::string path = UserFile("preview.txt");
    std::ofstream(path, std::ios::binary) << "head\nl2\n\nl4\nl5\nl6\nl7\n";
    TextFileCls reader;
    reader.path = QV_String(path.c_str(), Encoding_UTF8);
    ASSERT_EQ(reader.OpenReaderFile(), 0);
    ASSERT_EQ(reader.GetReaderFileLength(), 0);
    std::vector<std::string> got;
    for (const QV_String& line : ReadPreviewLines(reader, true)) got.push_back(line.ToStdString());
    EXPECT_EQ(got, (std::vector<std::string>{"l2", "l4", "l5", "l6"}));
    got.clear();
    for (const QV_String& line : ReadPreviewLines(reader, false)) got.push_back(line.ToStdString());
    EXPECT_EQ(got, (std::vector<std::string>{"head", "l2", "l4", "l5"}));
    reader.CloseReaderFile();
    // The same lines behind a UTF-16 mark preview as they will be read, not as their raw bytes.
    const std::string plain = "head\r\nl2\r\n\r\nl4 x\r\nl5\r\nl6\r\n";
    std::string wide = "\xFF\xFE";
    for (char c : plain) wide += std::string{c, '\0'};
    std::ofstream(path, std::ios::binary | std::ios::trunc) << wide;
    ASSERT_EQ(reader.OpenReaderFile(), 0);
    ASSERT_EQ(reader.GetReaderFileLength(), 0);
    got.clear();
    for (const QV_String& line : ReadPreviewLines(reader, false)) got.push_back(line.ToStdString());
    EXPECT_EQ(got, (std::vector<std::string>{"head", "l2", "l4 x", "l5"}));
    reader.CloseReaderFile();
}

// The preview reads each line as the reader does: for random lines, layouts, units and axis orders, the row's
// coordinates are those of the point the reader makes of the line, as the preview prints a number.
TEST_F(PreviewLinesTest, TextRowsShowThePointTheReaderMakes) {
    ASSERT_TRUE(host->Load());
    const std::string path = UserFile("points.txt");
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> pick(0, 1000000);
    for (int trial = 0; trial < 60; ++trial) {
        const int32_t layout = 1 + pick(random) % 7;
        const bool swap = pick(random) % 2 == 1;
        const int16_t unit = int16_t(pick(random) % 5);
        const TextLayout& columns = GetTextLayout(layout);
        std::string line;
        for (int32_t k = 0; k < columns.minFields; ++k) {
            const bool number = k == columns.x || k == columns.y || k == columns.z;
            const std::string field = number ? std::to_string((pick(random) - 500000) / 64.0) : "C" + std::to_string(k);
            line += (k ? "\t" : "") + field;
        }
        SCOPED_TRACE(line);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << line << "\n";
        TextFileCls reader;
        reader.path = QV_String(path.c_str(), Encoding_UTF8);
        reader.layout = layout;
        reader.swapXY = swap ? 1 : 0;
        reader.unitCode = unit;
        ASSERT_TRUE(reader.Read());
        ASSERT_EQ(reader.points.size(), 1u);
        std::vector<std::string> got;
        std::istringstream cells(FormatPreviewRow(reader.Conversion(), '\t', QV_String(line.c_str())).ToStdString());
        for (std::string cell; std::getline(cells, cell, '\t');) got.push_back(cell);
        ASSERT_EQ(got.size(), size_t(columns.minFields));
        EXPECT_EQ(got[size_t(columns.x)], Printed(reader.points[0].x));
        EXPECT_EQ(got[size_t(columns.y)], Printed(reader.points[0].y));
        if (columns.z >= 0) {
            EXPECT_EQ(got[size_t(columns.z)], Printed(reader.points[0].z));
        }
    }
}

// The same for the grid: each previewed line's first cell is where the reader puts it, with its height, for random
// grids, units and axis orders, rows wrapped over lines or joined on one; a cell without data, or with a height no
// survey holds, shows its text and the reader makes no point of it.
TEST_F(PreviewLinesTest, GridRowsShowThePointsTheReaderMakes) {
    ASSERT_TRUE(host->Load());
    const std::string path = UserFile("grid.asc");
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> pick(0, 1000000);
    for (int trial = 0; trial < 40; ++trial) {
        const int rows = 1 + pick(random) % 5, cols = 2 + pick(random) % 4;
        const bool swap = pick(random) % 2 == 1;
        const int16_t unit = int16_t(pick(random) % 5);
        std::ostringstream text;
        text << "ncols " << cols << "\nnrows " << rows << "\nxllcorner " << pick(random) << "\nyllcorner "
             << pick(random) << "\ncellsize " << 1 + pick(random) % 50 << "\nNODATA_value -9999\n";
        // A quarter of the cells without data, an eighth beyond any survey's heights; a line broken inside a row
        // now and then, two rows on one line now and then.
        std::vector<bool> firstMakes;  // of each line
        std::vector<int> cellsOfLine;
        bool lineStarts = true;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const int kind = pick(random) % 8;
                text << (kind < 2        ? std::string("-9999")
                             : kind == 2 ? std::to_string(2e9 + pick(random) / 8.0)
                                         : std::to_string(pick(random) / 32.0));
                if (lineStarts) firstMakes.push_back(kind > 2), cellsOfLine.push_back(0);
                ++cellsOfLine.back();
                const bool rowEnds = c + 1 == cols, last = rowEnds && r + 1 == rows;
                lineStarts = last || pick(random) % 6 == 0 ? !rowEnds || last : rowEnds;
                text << (lineStarts ? "\n" : " ");
            }
        SCOPED_TRACE(text.str());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text.str();
        ASCFile::ASCFileCls reader;
        reader.path = QV_String(path.c_str(), Encoding_UTF8);
        reader.options.SetDefaults();
        reader.unitCode = unit;
        reader.swapXY = swap ? 1 : 0;
        reader.tolerance = 0.0;
        ASSERT_TRUE(reader.Detect());
        reader.swapXY = swap ? 1 : 0;
        ASSERT_TRUE(AskAscImportOptions(reader));
        reader.CloseReaderFile();
        DGDriver::LogRecord shown;
        for (const DGDriver::LogRecord& r : DGDriver::Log())
            if (r.kind == "modal" && r.id == AscImportDialogId) shown = r;
        std::vector<DGDriver::RowState> previewed;
        for (const DGDriver::ItemState& s : shown.items)
            if (s.id == 6) previewed = s.rows;
        ASSERT_TRUE(reader.Read());
        ASSERT_EQ(previewed.size(), std::min<size_t>(firstMakes.size(), 5));
        // Lines of one cell each hold no separator: the raw lines, one column.
        const bool oneCellEach =
            std::all_of(cellsOfLine.begin(), cellsOfLine.begin() + std::ptrdiff_t(previewed.size()),
                        [](int cells) { return cells == 1; });
        for (const DGDriver::RowState& row : previewed) {
            ASSERT_EQ(row.texts.size(), oneCellEach ? 1u : 3u);
            if (oneCellEach) continue;
            const bool made = std::any_of(reader.points.begin(), reader.points.end(), [&](const auto& p) {
                return Printed(p.x) == row.texts[0] && Printed(p.y) == row.texts[1] && Printed(p.z) == row.texts[2];
            });
            EXPECT_EQ(made, firstMakes[size_t(&row - previewed.data())])
                << row.texts[0] << " " << row.texts[1] << " " << row.texts[2];
        }
    }
}

TEST_F(PreviewLinesTest, TheGridDialogShowsTheUnitAndTheCellsOfTheFirstRows) {
    ASSERT_TRUE(host->Load());
    auto open = [&](const std::string& name, const std::string& text, int16_t unit) {
        const std::string path = UserFile(name);
        std::ofstream(path, std::ios::binary) << text;
        ASCFile::ASCFileCls reader;
        reader.path = QV_String(path.c_str(), Encoding_UTF8);
        reader.options.SetDefaults();
        reader.unitCode = unit;
        EXPECT_TRUE(reader.Detect());
        EXPECT_TRUE(AskAscImportOptions(reader));
        reader.CloseReaderFile();
        DGDriver::LogRecord shown;
        for (const DGDriver::LogRecord& r : DGDriver::Log())
            if (r.kind == "modal" && r.id == AscImportDialogId) shown = r;
        return std::make_pair(shown, reader.unitCode);
    };
    auto item = [](const DGDriver::LogRecord& r, int16_t id) {
        for (const DGDriver::ItemState& s : r.items)
            if (s.id == id) return s;
        return DGDriver::ItemState();
    };
    const std::string header = "ncols 3\nnrows 2\nxllcorner 100\nyllcorner 200\ncellsize 10\nNODATA_value -1\n";
    // An unknown unit shows as "decimal inches" and is stored so (its factor until then 1); each row's first cell
    // where the reader puts it: the northern row at y0 + 3 size / 2, the southern at y0 + size / 2.
    const auto [grid, unit] = open("u.asc", header + "1 2 3\n4 5 6\n", 7);
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(item(grid, 11).selected, 6);
    ASSERT_EQ(item(grid, 6).rows.size(), 2u);
    EXPECT_EQ(item(grid, 6).rows[0].texts, (std::vector<std::string>{"105", "215", "1"}));
    EXPECT_EQ(item(grid, 6).rows[1].texts, (std::vector<std::string>{"105", "205", "4"}));
    // Rows without a delimiter: the raw lines in one wide column.
    const auto [single, unused] = open("s.asc", header + "7\n8\n", 0);
    ASSERT_EQ(item(single, 6).tabFields.size(), 1u);
    EXPECT_EQ(item(single, 6).rows[0].texts, (std::vector<std::string>{"7"}));
}

}  // namespace import_previews_test
