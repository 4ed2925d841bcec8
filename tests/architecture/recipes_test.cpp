// The map's recipes and its list of mutable globals name files that exist: every path in backticks there (a path
// with a <placeholder> names its folder up to it), and every file the globals' table names. The recipes are
// followed: each one's steps counted against its "Files touched" line and its bound, and checked against the places
// the code keeps (the rows of the tables, the layouts, the families' lists, the tests that take every row).
#include "ArchitectureMap.hpp"

#include "foundation/DeclaredAlert.hpp"
#include "library/BodyWordsReference.hpp"
#include "library/LibraryBody.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace recipes_test {

namespace fs = std::filesystem;

using ArchitectureMap::Section;
std::string ReadMap() { return ArchitectureMap::MapText(); }

const std::regex& TreePath() {
    static const std::regex path(
        "`((?:src|host|platform|tests|library|resources|fuzz|bench|examples|docs|scripts)/[^` ]*)`");
    return path;
}

// Counts the paths checked.
int ExpectPathsExist(const std::string& section, const std::string& where) {
    int paths = 0;
    for (std::sregex_iterator it(section.begin(), section.end(), TreePath()), end; it != end; ++it) {
        std::string path = (*it)[1];
        const size_t placeholder = path.find('<');
        if (placeholder != std::string::npos) path = path.substr(0, path.rfind('/', placeholder) + 1);
        ++paths;
        EXPECT_TRUE(fs::exists(fs::path(LODRAVIX_SOURCE_DIR) / path)) << where << " names " << path;
    }
    return paths;
}

TEST(Recipes, EveryPathARecipeNamesExists) {
    const std::string recipes = Section(ReadMap(), "## Recipes");
    ASSERT_FALSE(recipes.empty()) << "docs/ARCHITECTURE.md has no recipes";
    EXPECT_GT(ExpectPathsExist(recipes, "the recipes"), 50);
}

// The text of the map from the heading `first` up to the next heading of any level.
std::string Subsection(const std::string& map, const std::string& first) {
    const size_t begin = map.find("\n" + first);
    if (begin == std::string::npos) return "";
    const size_t end = map.find("\n#", begin + first.size() + 1);
    return map.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::string ReadSource(const std::string& path) {
    std::ifstream in(fs::path(LODRAVIX_SOURCE_DIR) / path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The setting recipe's steps name where the code keeps a setting: the rows in a table record of src/settings/, the
// items in the layouts that record names, the reading line in a .cpp of src/: three steps, two files of code.
TEST(Recipes, TheSettingRecipeNamesWhereRowsAndLayoutsAre) {
    const std::string recipe = Subsection(ReadMap(), "### A setting ");
    ASSERT_FALSE(recipe.empty()) << "docs/ARCHITECTURE.md has no setting recipe";
    std::vector<std::string> steps;
    std::istringstream lines(recipe);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) && line.find(". ") == 1)
            steps.push_back(line);
        else if (!steps.empty() && line.rfind("   ", 0) == 0)
            steps.back() += line;
    }
    ASSERT_EQ(steps.size(), 3u) << "a new setting is its row, its layout items and the line that reads it";
    std::set<std::string> files;
    std::vector<std::vector<std::string>> paths(steps.size());
    for (size_t k = 0; k < steps.size(); ++k)
        for (std::sregex_iterator it(steps[k].begin(), steps[k].end(), TreePath()), end; it != end; ++it) {
            if ((*it)[1].str().rfind("tests/", 0) == 0) continue;  // the test that holds a step, no file touched
            paths[k].push_back((*it)[1]);
            files.insert((*it)[1]);
        }
    // The rows: a table record in src/settings/, whose layouts step 2 names one by one.
    ASSERT_EQ(paths[0].size(), 1u);
    const std::string rows = ReadSource(paths[0][0]);
    EXPECT_EQ(paths[0][0].rfind("src/settings/", 0), 0u) << paths[0][0];
    EXPECT_NE(rows.find("LODRAVIX_SETTINGS_RECORD"), std::string::npos) << paths[0][0] << " holds no table";
    std::smatch layouts;
    ASSERT_TRUE(std::regex_search(rows, layouts, std::regex("DialogLayouts\\[2\\] = \\{(\\d+), (\\d+)\\}")))
        << paths[0][0] << " names no layouts";
    std::set<std::string> named(paths[1].begin(), paths[1].end());
    for (int k = 1; k <= 2; ++k) {
        if (layouts[k] == "0") continue;
        EXPECT_EQ(named.count("resources/DLOG/" + layouts[k].str() + ".txt"), 1u) << "layout " << layouts[k];
    }
    for (const std::string& path : paths[1]) EXPECT_EQ(path.rfind("resources/DLOG/", 0), 0u) << path;
    // The reading line: code above the settings.
    ASSERT_FALSE(paths[2].empty());
    EXPECT_EQ(paths[2][0].rfind("src/", 0), 0u);
    EXPECT_EQ(paths[2][0].rfind("src/settings/", 0), std::string::npos) << "the setting is read where it is used";
    EXPECT_EQ(files.size(), 2u + paths[1].size()) << "files touched: the rows, the layouts shown in, the reader";
    // No table record stands anywhere but src/settings/, and the settings store names no field of one.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(LODRAVIX_SOURCE_DIR) / "src")) {
        const std::string path = fs::relative(entry.path(), LODRAVIX_SOURCE_DIR).string();
        if (!entry.is_regular_file() || path.rfind("src/settings/", 0) == 0) continue;
        const std::string text = ReadSource(path);
        EXPECT_EQ(text.find("LODRAVIX_SETTINGS_RECORD("), std::string::npos) << path << " declares a table";
    }
    EXPECT_EQ(ReadSource("src/settings/Settings.cpp").find("SetDefault("), std::string::npos)
        << "the settings store sets a field's default by name; its row's after-load rule says it";
}

// A recipe as the map writes it: its numbered steps (with their continuation lines), the paths each step names, the
// count its "Files touched" line states and the tests it names as holding the new thing without an edit.
struct Recipe {
    std::string text;
    std::vector<std::string> steps;
    std::vector<std::vector<std::string>> paths;
    int stated = -1;
    std::vector<std::string> checkers;

    // The files the steps touch: every path they name, the layouts (resources/DLOG/) counting as one.
    std::set<std::string> Touched() const {
        std::set<std::string> files;
        for (const std::vector<std::string>& step : paths)
            for (const std::string& path : step)
                files.insert(path.rfind("resources/DLOG/", 0) == 0 ? "resources/DLOG/" : path);
        return files;
    }
};

Recipe ReadRecipe(const std::string& heading) {
    Recipe r;
    r.text = Subsection(ReadMap(), heading);
    std::istringstream lines(r.text);
    bool inSteps = false;
    std::string checked;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) && line.find(". ") == 1) {
            r.steps.push_back(line);
            inSteps = true;
        } else if (inSteps && line.rfind("   ", 0) == 0) {
            r.steps.back() += line;
        } else {
            inSteps = false;
        }
    }
    for (const std::string& step : r.steps) {
        r.paths.emplace_back();
        for (std::sregex_iterator it(step.begin(), step.end(), TreePath()), end; it != end; ++it)
            r.paths.back().push_back((*it)[1]);
    }
    std::smatch m;
    if (std::regex_search(r.text, m, std::regex("Files touched: (\\d+)"))) r.stated = std::stoi(m[1]);
    const size_t by = r.text.find("Checked without an edit by");
    if (by != std::string::npos) {
        const std::string rest = r.text.substr(by, r.text.find("\n\n", by) - by);
        for (std::sregex_iterator it(rest.begin(), rest.end(), TreePath()), end; it != end; ++it)
            r.checkers.push_back((*it)[1]);
    }
    return r;
}

// What every followed recipe holds: steps, a count that is the steps' own and within the change's bound, and tests
// that hold every row without an edit, which exist.
Recipe FollowRecipe(const std::string& heading, size_t bound) {
    Recipe r = ReadRecipe(heading);
    EXPECT_FALSE(r.text.empty()) << "the map has no recipe " << heading;
    EXPECT_FALSE(r.steps.empty()) << heading;
    EXPECT_EQ(size_t(r.stated), r.Touched().size()) << heading << ": the count is not the steps' files";
    EXPECT_LE(r.Touched().size(), bound) << heading;
    for (const std::string& checker : r.checkers) EXPECT_TRUE(fs::exists(fs::path(LODRAVIX_SOURCE_DIR) / checker));
    return r;
}

bool Names(const Recipe& r, const std::string& path) {
    for (const std::vector<std::string>& step : r.paths)
        if (std::find(step.begin(), step.end(), path) != step.end()) return true;
    return false;
}
bool Checks(const Recipe& r, const std::string& path) {
    return std::find(r.checkers.begin(), r.checkers.end(), path) != r.checkers.end();
}

TEST(Recipes, TheSettingRecipeIsThreeFilesAndItsTestsTakeEveryRow) {
    const Recipe r = FollowRecipe("### A setting ", 3);
    ASSERT_TRUE(Checks(r, "tests/settings/dialog_layout_items_test.cpp"));
    EXPECT_NE(ReadSource("tests/settings/dialog_layout_items_test.cpp").find("Record::Rows"), std::string::npos);
}

// A setting the placed objects keep is its part's parameter, its view's list, its row and its layouts: the view's
// name table and the row's place are made from the list and the table, so neither is a step.
TEST(Recipes, TheObjectSettingRecipeIsThePartTheListTheRowAndItsLayouts) {
    const Recipe r = FollowRecipe("### An object's setting", 4);
    EXPECT_TRUE(Names(r, "src/elements/ParamIndexes.hpp"));
    EXPECT_FALSE(Names(r, "src/elements/ParamNames.cpp"));
    EXPECT_TRUE(Checks(r, "tests/elements/param_names_test.cpp"));
    EXPECT_TRUE(Checks(r, "tests/settings/element_section_order_test.cpp"));
}

// An alert is its table line and its call; the table's lines are the module's declared alerts, every one of them,
// and the test that holds them walks that list.
TEST(Recipes, TheAlertRecipeIsTheTableAndTheCall) {
    const Recipe r = FollowRecipe("### An alert", 2);
    ASSERT_EQ(r.paths.size(), 2u);
    ASSERT_EQ(r.paths[0].size(), 1u);
    EXPECT_EQ(r.paths[0][0], "src/foundation/AlertTable.hpp");
    EXPECT_EQ(r.paths[1].at(0).rfind("src/<", 0), 0u) << "the call is where the fault is found";
    std::istringstream table(ReadSource(r.paths[0][0]));
    size_t lines = 0;
    for (std::string line; std::getline(table, line);)
        lines += std::regex_search(line, std::regex("^(CODE|TEXT|RESULT)_ALERT\\(")) ? 1 : 0;
    EXPECT_EQ(lines, DeclaredAlerts().size()) << "every line of the table is a declared alert";
    ASSERT_TRUE(Checks(r, "tests/foundation/declared_alert_test.cpp"));
    EXPECT_NE(ReadSource("tests/foundation/declared_alert_test.cpp").find("DeclaredAlerts()"), std::string::npos);
}

// A script command is a line of its family's file and its test; each family is declared once, added to the language
// once and kept in a file of its own, so the recipe's one file is where the command goes.
TEST(Recipes, TheScriptCommandRecipeIsItsFamilysFileAndItsTest) {
    const Recipe r = FollowRecipe("### A script command of the stand-in host", 2);
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_EQ(r.paths[0].at(0), "host/src/script/<Family>Commands.cpp");
    EXPECT_EQ(r.paths[1].at(0).rfind("tests/host/", 0), 0u);
    const std::string declared = ReadSource("host/src/script/ScriptCommands.hpp");
    const std::string added = ReadSource("host/src/script/StandardLanguage.cpp");
    int families = 0;
    const std::regex family("void Add([A-Za-z]+)Commands\\(ScriptLanguage& language\\);");
    for (std::sregex_iterator it(declared.begin(), declared.end(), family), end; it != end; ++it) {
        ++families;
        const std::string name = (*it)[1];
        EXPECT_NE(added.find("Add" + name + "Commands(L);"), std::string::npos) << name << " is not added";
        const std::string file = "host/src/script/" + name + "Commands.cpp";
        EXPECT_NE(ReadSource(file).find("void Add" + name + "Commands("), std::string::npos) << file;
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(LODRAVIX_SOURCE_DIR) / "host/src/script"))
        files += std::regex_match(entry.path().filename().string(), std::regex("[A-Za-z]+Commands\\.cpp")) ? 1 : 0;
    EXPECT_EQ(files, families) << "a file of commands whose family is not declared, or the other way round";
    EXPECT_GT(families, 10);
}

// A reader option is its row (with the conversion that reads it) and its layout item; every reader with a table is
// taken by the test that holds the rows against their layouts and the reader's defaults.
TEST(Recipes, TheReaderOptionRecipeIsTheRowAndTheLayout) {
    const Recipe r = FollowRecipe("### A reader option", 2);
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_EQ(r.paths[0].at(0), "src/fileio/<X>FileCls.hpp");
    EXPECT_EQ(r.paths[1].at(0), "resources/DLOG/<layout>.txt");
    ASSERT_TRUE(Checks(r, "tests/dialogs/reader_option_items_test.cpp"));
    const std::string checker = ReadSource("tests/dialogs/reader_option_items_test.cpp");
    int readers = 0;
    const std::regex owner("class ([A-Za-z]+) : public [A-Za-z]+ \\{[^}]*LODRAVIX_READER_OPTIONS\\(");
    for (const auto& entry : fs::directory_iterator(fs::path(LODRAVIX_SOURCE_DIR) / "src/fileio")) {
        if (entry.path().extension() != ".hpp") continue;
        const std::string text = ReadSource("src/fileio/" + entry.path().filename().string());
        for (std::sregex_iterator it(text.begin(), text.end(), owner), end; it != end; ++it) {
            ++readers;
            EXPECT_TRUE(std::regex_search(checker, std::regex("CheckTable<([A-Za-z]+::)?" + (*it)[1].str() + ">")))
                << (*it)[1] << "'s options are not checked";
        }
    }
    EXPECT_GE(readers, 3);
}

// A body word is its row and its builder: every family of the rows has its dispatch in the file the recipe names for
// it, every row says what it builds and the words' reference the parts' writers read (which library/README.md points
// to) writes each row up, and the test takes every row.
TEST(Recipes, TheBodyWordRecipeIsTheRowAndTheBuilder) {
    const Recipe r = FollowRecipe("### A body word of a library part", 2);
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_EQ(r.paths[0].at(0), "host/src/library/BodyWords.hpp");
    std::vector<std::string> named;
    for (std::sregex_iterator it(r.text.begin(), r.text.end(), TreePath()), end; it != end; ++it)
        if ((*it)[1].str().rfind("host/src/model3d/", 0) == 0) named.push_back((*it)[1]);
    for (const char* family : {"Standing", "Earthwork"}) {
        bool dispatched = false;
        for (const std::string& path : named)
            dispatched = dispatched ||
                ReadSource(path).find(std::string("LODRAVIX_BODY_BUILDERS(") + family + ",") != std::string::npos;
        EXPECT_TRUE(dispatched) << "the recipe names no builder file for the family " << family;
    }
    EXPECT_NE(ReadSource("library/README.md").find("`standin-host --help-body-words`"), std::string::npos)
        << "library/README.md does not point the parts' writers at the words' reference";
    std::ostringstream written;
    WriteBodyWordsReference(written);
    // The reference as running text: its wrapping is no part of what it says.
    std::string reference;
    std::istringstream words(written.str());
    for (std::string word; words >> word;) reference += word + " ";
    for (const BodyWordRow& row : BodyWordRows) {
        EXPECT_GE(std::string(row.what).size(), 40u) << row.word << " does not say what it builds";
        std::string what;
        std::istringstream said(row.what);
        for (std::string word; said >> word;) what += word + " ";
        EXPECT_NE(reference.find(std::string("body ") + row.word + " <"), std::string::npos) << row.word;
        EXPECT_NE(reference.find(what), std::string::npos) << row.word << " is not written up in the reference";
    }
    ASSERT_TRUE(Checks(r, "tests/host/library/library_body_test.cpp"));
    EXPECT_NE(ReadSource("tests/host/library/library_body_test.cpp").find("BodyWordRows"), std::string::npos);
}

// An outcome is its predicate with its row and its cases: every row of the judge's table has a case.
TEST(Recipes, TheOutcomeRecipeIsTheJudgeAndItsCases) {
    const Recipe r = FollowRecipe("### An outcome of the fault sweep", 2);
    ASSERT_EQ(r.paths.size(), 2u);
    EXPECT_TRUE(Names(r, "tests/shell/SweepJudge.hpp"));
    EXPECT_TRUE(Names(r, "tests/shell/sweep_judge_test.cpp"));
    const std::string judge = ReadSource("tests/shell/SweepJudge.hpp");
    const std::string cases = ReadSource("tests/shell/sweep_judge_test.cpp");
    const std::string table = judge.substr(judge.find("Outcomes() {"));
    int rows = 0;
    const std::regex row("\\{\"([^\"]+)\", ([A-Za-z]+), (true|false),");
    for (std::sregex_iterator it(table.begin(), table.end(), row), end; it != end; ++it) {
        ++rows;
        const std::string name = (*it)[1], predicate = (*it)[2];
        EXPECT_TRUE(cases.find("\"" + name + "\"") != std::string::npos ||
                    cases.find(predicate + "(") != std::string::npos)
            << "the outcome \"" << name << "\" has no case";
    }
    EXPECT_GT(rows, 15);
}

// An example is one script: every script of examples/ is a test and is swept, without a list to add it to.
TEST(Recipes, TheExampleRecipeIsTheScript) {
    const Recipe r = FollowRecipe("### An example", 1);
    ASSERT_EQ(r.paths.size(), 1u);
    EXPECT_EQ(r.paths[0].at(0), "examples/<name>.script");
    EXPECT_NE(ReadSource("tests/CMakeLists.txt").find("${CMAKE_SOURCE_DIR}/examples/*.script"), std::string::npos);
    EXPECT_NE(ReadSource("tests/shell/fault_injection_test.cpp").find("directory_iterator(ExamplesDir())"),
              std::string::npos);
}

// The table's rows: | `name` | `src/<file>` | written from: `folder/File`, ... (each a .cpp of src/).
TEST(Recipes, EveryFileTheGlobalsTableNamesExists) {
    const std::string globals = Section(ReadMap(), "## Mutable globals of `src/`");
    ASSERT_FALSE(globals.empty()) << "docs/ARCHITECTURE.md has no list of mutable globals";
    int rows = 0;
    std::istringstream lines(globals);
    const std::regex writer("`([a-z][A-Za-z0-9_/]*/[A-Za-z0-9_]+)`");
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| `", 0) != 0) continue;
        ++rows;
        ExpectPathsExist(line, "the globals' table");
        const std::string writers = line.substr(line.rfind(" | "));
        for (std::sregex_iterator it(writers.begin(), writers.end(), writer), end; it != end; ++it)
            EXPECT_TRUE(fs::exists(fs::path(LODRAVIX_SOURCE_DIR) / "src" / ((*it)[1].str() + ".cpp")))
                << "the globals' table names src/" << (*it)[1] << ".cpp";
    }
    EXPECT_GT(rows, 40);
}

}  // namespace recipes_test
