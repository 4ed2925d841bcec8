// A point file's lines holding more values than its format has columns: one point a line, as ever, and the values
// after the columns counted and told, in the read's notes and in the log. Blank fields after the columns (a line
// ending in its separator) are no values and tell nothing.
#include "ReaderFixture.hpp"
#include "script/ImportResultsNote.hpp"
#include "script/ScriptRunner.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <string>

namespace values_past_columns_test {

const std::string Told = "Lines holding more values than the format has columns";

class ValuesPastColumnsTest : public ReaderTest {};

// The import as the palette runs it, from a module not yet loaded.
class OneLineImportTest : public InProcessHostTest {};

TEST_F(ValuesPastColumnsTest, ValuesAfterTheColumnsAreCountedLineByLine) {
    std::mt19937 rng(17);
    for (int round = 0; round < 60; ++round) {
        const int32_t layout = std::vector<int32_t>{3, 1, 7}[rng() % 3];
        const TextLayout& columns = GetTextLayout(layout);
        const int lines = 1 + int(rng() % 30);
        uint32_t linesWith = 0, values = 0;
        std::string text;
        char number[64];
        for (int i = 0; i < lines; ++i) {
            std::snprintf(number, sizeof number, "%.2f\t%.2f\t%.3f", 500000 + i * 3.0, 6650000 + i * 2.0,
                          100 + double(rng() % 5000) / 1000);
            std::string line = layout == 3 ? number : layout == 1 ? std::string(number) + "\tP1" : "";
            if (layout == 7) line = std::string(number) + "\tP1\tfence";
            const uint32_t more = rng() % 4;
            for (uint32_t k = 0; k < more; ++k) line += k % 2 == 0 ? "\t12.5" : "\tword";
            // Separators with nothing or blanks between them: no values.
            if (rng() % 3 == 0) line += "\t\t \t";
            linesWith += more > 0;
            values += more;
            text += line + "\n";
        }
        TextFileCls reader;
        DGDriver::ClearQueueAndLog();
        Run(
            reader, Write("points.txt", text), [](TextFileCls& r) { r.tolerance = 0; },
            [&](TextFileCls& r) {
                r.layout = layout;
                r.delimiterMode = DelimiterTab;
                r.delimiterChar = '\t';
            });
        SCOPED_TRACE(round);
        EXPECT_EQ(reader.points.size(), size_t(lines));
        EXPECT_EQ(reader.report.Count(ReadIssue::ValuesNotRead), linesWith);
        EXPECT_EQ(reader.unreadValues, values);
        EXPECT_EQ(reader.linesWithUnreadValues, linesWith);
        const std::vector<std::string> alerts = Alerts();
        if (linesWith == 0) {
            EXPECT_TRUE(alerts.empty()) << DGDriver::LogText();
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0],
                      Told + " (" + std::to_string(values) + " values after them were not read) (" +
                          std::to_string(linesWith) + ")");
        }
        EXPECT_EQ(columns.minFields, int32_t(layout == 3 ? 3 : layout == 1 ? 4 : 5));
    }
}

// A whole survey written on one line, blanks between its numbers: the line is one point, as every line is, and the
// import says how many values it left unread, in its notes and in the log.
TEST_F(OneLineImportTest, AFileOnOneLineIsOnePointAndTellsWhatItLeftUnread) {
    constexpr int Points = 20000;
    std::string text;
    char triple[96];
    for (int i = 0; i < Points; ++i) {
        std::snprintf(triple, sizeof triple, "%.2f %.2f %.2f ", 500000 + (i % 200) * 2.0, 6650000 + (i / 200) * 2.0,
                      100 + (i % 7) * 0.25);
        text += triple;
    }
    const std::string path = UserFile("one_line.txt");
    std::ofstream(path, std::ios::binary) << text;
    host->SetDialogNote(ModuleDialogNote);
    std::ostringstream out;
    ScriptRunner runner(*host, out);
    const std::string script = "library load \"@module/library\"\nload\nmenu 32501 1\ndialog 32400 click 2\n"
                               "file-dialog \"" +
        path + "\"\ndialog 32401 click 1\nexpect alert \"" + Told + "\"\n";
    ASSERT_TRUE(runner.RunText(script, "one_line")) << out.str() << log.str();
    const std::string logged = log.str();
    std::smatch told, line;
    ASSERT_TRUE(
        std::regex_search(logged, told, std::regex(Told + R"( \((\d+) values after them were not read\) \(1\))")))
        << logged;
    ASSERT_TRUE(std::regex_search(
        logged, line, std::regex(R"(module: import: (\d+) values after the format's columns not read \(lines: 1\))")))
        << logged;
    // The values of the line less the columns of the format the detection chose (three to five).
    const long unread = std::stol(line[1]);
    EXPECT_EQ(std::stol(told[1]), unread);
    EXPECT_GE(unread, 3L * Points - 5);
    EXPECT_LE(unread, 3L * Points - 3);
    EXPECT_NE(logged.find("read 1, imported 1, skipped 0"), std::string::npos) << logged;
}

}  // namespace values_past_columns_test
