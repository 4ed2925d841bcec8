// The map's recipes and its list of mutable globals name files that exist: every path in backticks there (a path
// with a <placeholder> names its folder up to it), and every file the globals' table names.
#include "ArchitectureMap.hpp"

#include <gtest/gtest.h>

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
