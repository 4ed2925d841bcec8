// The layout of a grid or point file as the file gives it: a grid's cells as one stream of numbers whatever its
// line breaks, a point file's columns and separators from its first lines of data (blank lines, a header and
// comments passed over), a DOS end mark as the end; and what the duplicate filter merged, counted and told with
// its cause.
#include "ReaderFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <tuple>

namespace layouts_from_file_test {

using ASCFile::ASCFilePoint;
using Triple = std::tuple<double, double, double>;

std::vector<Triple> SortedTriples(const std::vector<ASCFilePoint>& points) {
    std::vector<Triple> out;
    for (const ASCFilePoint& p : points) out.emplace_back(p.x, p.y, p.z);
    std::sort(out.begin(), out.end());
    return out;
}

const std::string CutReason = "The grid ends before the last cell its header gives: it was not read.",
                  MoreReason = "The grid holds more cells than the rows and columns its header gives: it was not read.";

class LayoutTest : public ReaderTest {
protected:
    ASCFile::ASCFileCls& Grid(const std::string& path, double tolerance = 0.0) {
        grid = std::make_unique<ASCFile::ASCFileCls>();
        DGDriver::ClearQueueAndLog();
        Run(*grid, path, [&](ASCFile::ASCFileCls& r) { r.tolerance = tolerance; });
        return *grid;
    }
    TextFileCls& Points(const std::string& path, double tolerance = 0.0) {
        points = std::make_unique<TextFileCls>();
        DGDriver::ClearQueueAndLog();
        Run(*points, path, [&](TextFileCls& r) { r.tolerance = tolerance; });
        return *points;
    }
    std::unique_ptr<ASCFile::ASCFileCls> grid;
    std::unique_ptr<TextFileCls> points;
};

// The real window as surveyors' tools write it (two blank lines after the header, rows wrapped, all cells on one
// line, a DOS end mark), and as random rewrites break its lines: always the window's 2,500 cells. One cell fewer or
// one more is refused, each with its reason.
TEST_F(LayoutTest, GridCellsAreAStreamOfNumbersWhateverTheirLineBreaks) {
    const std::vector<Triple> base = SortedTriples(Grid(Data("asc/elev_window.asc")).points);
    ASSERT_EQ(base.size(), 2500u);
    for (const char* name : {"blank_after_header.asc", "wrapped_rows.asc", "one_line.asc", "dos_end.asc"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SortedTriples(Grid(Data(std::string("asc/layouts/") + name)).points), base);
        EXPECT_TRUE(Alerts().empty()) << DGDriver::LogText();
    }
    const std::string text = Slurp(Data("asc/elev_window.asc"));
    std::vector<std::string> header;
    std::istringstream in(text);
    for (std::string line; header.size() < 6 && std::getline(in, line);) header.push_back(line);
    std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> cells = Words(rest);
    ASSERT_EQ(cells.size(), 2500u);
    const char* const breaks[] = {" ", "  ", "\t", "\n", "\r\n", "\r", " \n\n", "\t\r\n", "\n \n"};
    std::mt19937 rng(23);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::string bytes;
        for (const std::string& line : header) bytes += line + (rng() % 4 == 0 ? "\n\n" : "\n");
        bytes += std::string(rng() % 3, '\n');
        // One cell left out or one added, every fifth round.
        const int change = round % 5 == 4 ? (round % 10 == 4 ? -1 : 1) : 0;
        const size_t count = size_t(int(cells.size()) + std::min(change, 0));
        for (size_t k = 0; k < count; ++k)
            bytes += cells[k] + breaks[k % 50 == 49 ? 3 + rng() % 6 : rng() % 9 < 7 ? 0 : rng() % 9];
        if (change > 0) bytes += "321";
        if (rng() % 3 == 0) bytes += rng() % 2 ? "\x1A" : "\r\n\x1A\x1A";
        ASCFile::ASCFileCls& read = Grid(Write("stream.asc", bytes));
        if (change == 0) {
            EXPECT_EQ(SortedTriples(read.points), base);
            EXPECT_TRUE(Alerts().empty()) << DGDriver::LogText();
        } else {
            EXPECT_TRUE(read.points.empty());
            EXPECT_EQ(AlertDetails(), std::vector<std::string>{change < 0 ? CutReason : MoreReason});
        }
    }
}

// A header line with two values leaves the grid's place or size in doubt: refused, the keyword named, where the
// old reading took the last value (10 m off) and GDAL takes the first. An "=" between keyword and value is none.
TEST_F(LayoutTest, AGridHeaderLineWithMoreThanOneValueIsRefusedWithItsKeyword) {
    const std::string text = Slurp(Data("asc/elev_window.asc"));
    auto reason = [](const std::string& keyword) {
        return "The grid's header gives \"" + keyword + "\" something other than one number: it was not read.";
    };
    Grid(Data("asc/layouts/header_two_values.asc"));
    EXPECT_TRUE(grid->points.empty());
    EXPECT_EQ(AlertDetails(), std::vector<std::string>{reason("xllcorner")});
    const std::pair<std::string, std::string> lines[] = {{"ncols        50", "ncols 50 50"},
                                                         {"NODATA_value -32768", "NODATA_value -32768 -9999"},
                                                         {"cellsize     600.000000000000", "cellsize 600 600"},
                                                         {"nrows        50", "nrows"}};
    for (const auto& [from, to] : lines) {
        SCOPED_TRACE(to);
        std::string changed = text;
        changed.replace(changed.find(from), from.size(), to);
        Grid(Write("two.asc", changed));
        EXPECT_TRUE(grid->points.empty());
        EXPECT_EQ(AlertDetails(), std::vector<std::string>{reason(Words(to)[0])});
    }
    std::string equals = text;
    equals.replace(equals.find("nrows        50"), 15, "nrows = 50");
    EXPECT_EQ(SortedTriples(Grid(Write("equals.asc", equals)).points),
              SortedTriples(Grid(Data("asc/elev_window.asc")).points));
}

// The shared layouts of one set of 200 real points: a header and a blank line, plain comma-separated values,
// comments above and among the points, a DOS end mark: the same points, found without a word; a file of one line
// of data is a point.
TEST_F(LayoutTest, PointFilesTakeTheirLayoutFromTheirFirstLinesOfData) {
    struct Case {
        const char* name;
        int32_t mode;
        char delimiter;
    };
    const Case cases[] = {{"header_blank.txt", DelimiterSpaces, '\t'},
                          {"comma_separated.txt", DelimiterOther, ','},
                          {"comments.txt", DelimiterTab, '\t'},
                          {"dos_end.txt", DelimiterTab, '\t'}};
    std::vector<Triple> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileCls& read = Points(Data(std::string("xyz/layouts/") + c.name));
        EXPECT_EQ(read.delimiterMode, c.mode);
        EXPECT_EQ(read.delimiterChar, c.delimiter);
        EXPECT_EQ(read.layout, 3);
        EXPECT_EQ(read.pointsRead, 200u);
        EXPECT_TRUE(Alerts().empty()) << DGDriver::LogText();
        if (first.empty()) first = SortedTriples(read.points);
        EXPECT_EQ(SortedTriples(read.points), first);
    }
    ASSERT_EQ(first.size(), 200u);
    // A header naming north before east, as survey programs in Norway write it: read as GDAL reads it, x the east.
    for (const char* names : {"Northing;Easting;Height", "\"N\";\"E\";\"H\"", "y;x;z"}) {
        SCOPED_TRACE(names);
        std::string swapped = std::string(names) + "\n";
        std::istringstream in(Slurp(Data("xyz/layouts/comma_separated.txt")));
        for (std::string line; std::getline(in, line);) {
            const size_t a = line.find(','), b = line.find(',', a + 1);
            swapped += line.substr(a + 1, b - a - 1) + ";" + line.substr(0, a) + ";" + line.substr(b + 1) + "\n";
        }
        TextFileCls& read = Points(Write("north_east.txt", swapped));
        EXPECT_EQ(read.swapXY, 1);
        EXPECT_EQ(SortedTriples(read.points), first);
    }
    EXPECT_EQ(SortedTriples(Points(Data("xyz/bad/one_line.txt")).points),
              (std::vector<Triple>{{500000.5, 6500000.25, 12.5}}));
    EXPECT_TRUE(Alerts().empty());
}

// Random point files as survey programs write them: a header of words (or none), blank and comment lines, each
// separator with its decimal mark, codes before or after the coordinates. The detection finds the columns, and the
// read gives every point, the header neither read nor told.
TEST_F(LayoutTest, RandomPointFilesAreReadAsTheirFirstLinesOfDataShowThem) {
    std::mt19937 rng(29);
    struct Style {
        std::string separator;
        bool comma;
    };
    const Style styles[] = {{"\t", false}, {";", false}, {";", true}, {",", false},
                            {", ", false}, {" ", false}, {" ", true}, {"   ", false}};
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        const Style& style = styles[rng() % 8];
        const bool coded = rng() % 3 == 0;
        std::string bytes;
        if (rng() % 2) bytes += std::string("# survey ") + std::to_string(rng() % 100) + "\n";
        if (rng() % 2)
            bytes += coded
                ? "Point" + style.separator + "East" + style.separator + "North" + style.separator + "Height\n"
                : "X" + style.separator + "Y" + style.separator + "Z\n";
        if (rng() % 2) bytes += "\n";
        std::vector<Triple> expected;
        for (int n = 1 + int(rng() % 30); n > 0; --n) {
            const double x = 500000 + double(rng() % 100000) / 8, y = 6500000 + double(rng() % 100000) / 8,
                         z = double(rng() % 40000) / 16 - 100;
            expected.emplace_back(x, y, z);
            auto number = [&](double v) {
                std::ostringstream out;
                out.precision(12);
                out << v;
                std::string s = out.str();
                if (style.comma) std::replace(s.begin(), s.end(), '.', ',');
                return s;
            };
            const std::string line = number(x) + style.separator + number(y) + style.separator + number(z);
            bytes += (coded ? "P" + std::to_string(n) + style.separator : std::string()) + line + "\n";
            if (rng() % 10 == 0) bytes += rng() % 2 ? "\n" : "# checked\n";
        }
        TextFileCls& read = Points(Write("random.txt", bytes));
        EXPECT_EQ(read.layout, coded ? 2 : 3) << bytes;
        EXPECT_EQ(read.pointsRead, expected.size()) << bytes;
        EXPECT_EQ(SortedTriples(read.points), (std::sort(expected.begin(), expected.end()), expected)) << bytes;
        EXPECT_TRUE(Alerts().empty()) << DGDriver::LogText();
    }
}

// A grid in degrees under the filter distance of metres: 2,500 cells a few metres' worth of a degree apart merge
// into one. Never silently: how many were merged and at what distance, that the cells lie closer than it, and that
// the coordinates look like degrees. Without the filter every cell is a point; a projected grid, or the near copies
// of a point file, name no such cause.
TEST_F(LayoutTest, WhatTheFilterMergesIsToldWithItsCause) {
    Grid(Data("asc/layouts/degrees.asc"), 1.0);
    EXPECT_EQ(grid->pointsRead, 2500u);
    EXPECT_EQ(grid->points.size(), 1u);
    EXPECT_EQ(grid->report.Count(ReadIssue::PointsMerged), 2499u);
    EXPECT_EQ(grid->report.Count(ReadIssue::CellsWithinFilter), 1u);
    EXPECT_EQ(grid->report.Count(ReadIssue::GeographicCoordinates), 1u);
    EXPECT_EQ(Alerts(),
              std::vector<std::string>{
                  "Points within the filter distance (1 m) of another were merged into it (2499)\n"
                  "The grid's cell size (0.000833333) is less than the filter distance: each cell merged with "
                  "its neighbours\n"
                  "Most points were merged, and all lie within 180 and 90 of 0 as geographic coordinates "
                  "(degrees) do: the filter distance is in metres"});
    Grid(Data("asc/layouts/degrees.asc"), 0.0);
    EXPECT_EQ(grid->points.size(), 2500u);
    EXPECT_TRUE(Alerts().empty());

    Grid(Data("asc/elev_window.asc"), 1.0);
    EXPECT_EQ(grid->points.size(), 2500u);
    EXPECT_FALSE(grid->report.HasIssues());
    // 600 m cells under a filter of 700 m: merged, and the cells named as the cause, but no degrees.
    Grid(Data("asc/elev_window.asc"), 700.0);
    EXPECT_EQ(grid->report.Count(ReadIssue::PointsMerged), 2500u - grid->points.size());
    EXPECT_EQ(grid->report.Words(ReadIssue::CellsWithinFilter).ToStdString(), "600");
    EXPECT_EQ(grid->report.Count(ReadIssue::GeographicCoordinates), 0u);

    Points(Data("xyz/points_dup.txt"), 0.1);
    EXPECT_EQ(points->report.Count(ReadIssue::PointsMerged), 60u);
    EXPECT_EQ(points->report.Words(ReadIssue::PointsMerged).ToStdString(), "0.1 m");
    EXPECT_EQ(points->report.Count(ReadIssue::CellsWithinFilter), 0u);
    EXPECT_EQ(points->report.Count(ReadIssue::GeographicCoordinates), 0u);
}

}  // namespace layouts_from_file_test
