// Every include of the module stays inside the map of docs/ARCHITECTURE.md: a folder includes only itself, the
// folders its row names, the host's public interfaces (platform/include) and the standard library.
#include "ArchitectureMap.hpp"
#include "TestSupport.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace layering_test {

namespace fs = std::filesystem;

using namespace ArchitectureMap;

// Only the files directly in platform/include are listed, by bare file name, so a slash-free
// include that matches one counts as a host header.
std::set<std::string> PublicHostHeaders() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(std::string(LODRAVIX_SOURCE_DIR) + "/platform/include"))
        names.insert(e.path().filename().string());
    return names;
}

TEST(Layering, TheMapNamesEverySubsystemFolderOnce) {
    const Map map = ReadMap();
    const std::set<std::string> listed(map.folders.begin(), map.folders.end());
    // A folder listed twice leaves the set smaller than the vector, failing this check.
    EXPECT_EQ(listed.size(), map.folders.size());
    for (const char* f : {"foundation", "geometry", "geometry/project", "elements", "settings", "shell", "terrain",
                          "earthworks", "siteobjects", "fileio", "sosi", "dialogs"})
        EXPECT_EQ(listed.count(f), 1u) << f;
    // Every folder named in a row's uses column must itself be a row of the table.
    for (const auto& [folder, uses] : map.uses)
        for (const std::string& u : uses) EXPECT_EQ(listed.count(u), 1u) << folder << " uses unknown " << u;
}

// Lower never uses higher: a row names only folders of the rows above it, so the uses form no circle.
TEST(Layering, EveryFolderUsesOnlyFoldersAboveIt) {
    const Map map = ReadMap();
    for (size_t row = 0; row < map.folders.size(); ++row) {
        const std::string& folder = map.folders[row];
        if (map.uses.count(folder) == 0) continue;
        for (const std::string& u : map.uses.at(folder)) {
            // The used folder's row index. A name missing from the table gives folders.size(), and
            // a folder using itself gives row, so both fail. Example: row 3 may use row 1 but not
            // row 5.
            const size_t used = size_t(std::find(map.folders.begin(), map.folders.end(), u) - map.folders.begin());
            EXPECT_LT(used, row) << folder << "/ uses " << u << "/, which is not above it";
        }
    }
}

// Faults are collected into one stream, so a single failure lists every bad include with its file
// and line.
TEST(Layering, EveryIncludeOfTheModuleIsInsideTheMap) {
    const Map map = ReadMap();
    ASSERT_FALSE(map.folders.empty());
    const std::set<std::string> hostHeaders = PublicHostHeaders();
    const fs::path src = fs::path(LODRAVIX_SOURCE_DIR) / "src";
    // Only quoted includes match, so angle-bracket includes of the standard library are never
    // checked.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::ifstream rules(src / "CMakeLists.txt");
    // The whole build script is read once, then searched for "/" plus each generated table's name.
    const std::string buildRules{std::istreambuf_iterator<char>(rules), std::istreambuf_iterator<char>()};
    std::ostringstream faults;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp") continue;
        ++files;
        const std::string relative = fs::relative(e.path(), src).generic_string();
        // FolderOf takes the longest matching row, so a file under geometry/project/ belongs to
        // geometry/project rather than geometry. An empty result means no row covers the file; it
        // is reported and its includes are skipped.
        const std::string own = FolderOf(map, relative);
        if (own.empty()) {
            faults << relative << ": not inside a folder of the map\n";
            continue;
        }
        std::ifstream in(e.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[1];
            // A target without a slash must be a generated table, a host header or a file beside
            // the one that includes it.
            if (target.find('/') == std::string::npos) {
                // A table the build makes from the resources (".inc") is named where src/CMakeLists.txt makes it.
                if (fs::path(target).extension() == ".inc") {
                    // For example, "x.inc" passes only if "/x.inc" occurs somewhere in
                    // src/CMakeLists.txt.
                    if (buildRules.find("/" + target) == std::string::npos)
                        faults << relative << ":" << lineNo << ": \"" << target << "\" is not made by the build\n";
                    continue;
                }
                // The beside-it check resolves against the including file's own directory, not
                // against src/.
                if (hostHeaders.count(target) == 0 && !fs::exists(e.path().parent_path() / target))
                    faults << relative << ":" << lineNo << ": \"" << target
                           << "\" is neither beside it nor a host header\n";
                continue;
            }
            // A target with a slash is read relative to src/; it must lie in a mapped folder and
            // exist there. Including its own folder is always allowed, and any other folder must
            // appear in the including folder's row.
            const std::string used = FolderOf(map, target);
            if (used.empty() || !fs::exists(src / target))
                faults << relative << ":" << lineNo << ": \"" << target << "\" is not a header of the module\n";
            else if (used != own && (map.uses.count(own) == 0 || map.uses.at(own).count(used) == 0))
                faults << relative << ":" << lineNo << ": " << own << "/ may not use " << used << "/\n";
        }
    }
    // If 50 or fewer sources are found the test fails, so a wrong or empty source directory cannot
    // pass with no faults.
    EXPECT_GT(files, 50);
    EXPECT_EQ(faults.str(), "");
}

}  // namespace layering_test
