// The map's list of mutable globals holds at link level: every object the module's code keeps in writable static
// storage (.data, .bss and their thread-local kin: namespace-scope variables, class statics and function-local
// statics alike) is a row of "Mutable globals of `src/`" or of "Made once, then only read", under the file that
// defines it; and every row names an object the build still has. Tables that are truly constant live in read-only
// sections and need no row. The source check cannot see a static hidden in a function; objdump can.
#include "ArchitectureMap.hpp"
#include "CommandLines.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace globals_link_test {

namespace fs = std::filesystem;

using CommandLines::RunLines;

// "(anonymous namespace)::" and template arguments dropped and each function's argument list emptied:
// `Cache(unsigned int)::own` and `SHPFileData::RecordNumbers(int) const::none` become `Cache()::own` and
// `SHPFileData::RecordNumbers()::none`.
std::string Normalised(std::string name) {
    for (size_t at; (at = name.find("(anonymous namespace)::")) != std::string::npos;) name.erase(at, 23);
    std::string bare;
    int angle = 0;
    for (char c : name) {
        if (c == '<') ++angle;
        if (angle == 0) bare += c;
        if (c == '>' && angle > 0) --angle;
    }
    name = bare;
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '(') {
            out += name[i];
            continue;
        }
        int depth = 0;
        size_t j = i;
        for (; j < name.size(); ++j) {
            if (name[j] == '(') ++depth;
            if (name[j] == ')' && --depth == 0) break;
        }
        out += "()";
        i = j;
        if (name.compare(i + 1, 6, " const") == 0) i += 6;
    }
    return out;
}

// What the compiler and the runtimes add on their own: guards, type data, personality references, the
// sanitizers' counters and ODR indicators (`__odr_asan.<name>`), the coverage build's counters.
bool MadeByTheToolchain(const std::string& name) {
    static const char* const kinds[] = {"guard variable", "typeinfo",   "vtable",  "DW.ref.",
                                        "__asan",         "__odr_asan", "__ubsan", "__gcov",
                                        "__sancov",       "__llvm",     ".L",      "construction vtable"};
    for (const char* k : kinds)
        if (name.find(k) != std::string::npos) return true;
    return false;
}

using Key = std::pair<std::string, std::string>;  // (normalised name, defining file's name)

// A static of an inline function or a template is made in every object that uses it (a "unique" symbol): it is
// keyed by its name alone, with no file.
std::set<Key> WritableObjects(const std::vector<std::string>& objects) {
    std::set<Key> found;
    // One objdump for all: each object's table follows a line "<path>:     file format elf64-x86-64".
    std::string command = std::string(LODRAVIX_OBJDUMP) + " -t -C";
    for (const std::string& object : objects) command += " '" + object + "'";
    std::string file;
    for (const std::string& line : RunLines(command + " 2>/dev/null")) {
        const size_t format = line.find(":     file format ");
        if (format != std::string::npos) {
            file = fs::path(line.substr(0, format)).stem().string();  // "Alert.cpp.o" -> "Alert.cpp"
            continue;
        }
        // "0000000000000000 l     O .bss\t0000000000000008 (anonymous namespace)::g_hostTable"
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.size() < 26 || line[23] != 'O') continue;
        std::istringstream head(line.substr(25, tab - 25));
        std::string section;
        head >> section;
        const bool writable = section == ".bss" || section == ".data" || section == ".tbss" || section == ".tdata" ||
            section.rfind(".bss.", 0) == 0 ||
            (section.rfind(".data.", 0) == 0 && section.rfind(".data.rel.ro", 0) != 0) ||
            section.rfind(".tbss.", 0) == 0 || section.rfind(".tdata.", 0) == 0;
        if (!writable) continue;
        std::string rest = line.substr(tab + 1);
        const size_t space = rest.find(' ');
        if (space == std::string::npos) continue;
        std::string name = rest.substr(space + 1);
        if (name.rfind(".hidden ", 0) == 0) name = name.substr(8);
        if (name.empty() || MadeByTheToolchain(name)) continue;
        found.insert({Normalised(name), line[17] == 'u' ? std::string() : file});
    }
    return found;
}

using ArchitectureMap::Section;

// The rows "| `name` (...) | `src/<folder>/<File>.cpp` | ...".
std::set<Key> Rows(const std::string& section) {
    std::set<Key> rows;
    const std::regex row(R"(^\| `([^`]+)`[^|]*\| `src/([^`]+)` \|)");
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, row)) rows.insert({m[1].str(), fs::path(m[2].str()).filename().string()});
    }
    return rows;
}

TEST(GlobalsLink, EveryWritableStaticOfTheModuleIsListedUnderItsFile) {
    const std::string text = ArchitectureMap::MapText();
    std::set<Key> listed = Rows(Section(text, "## Mutable globals of `src/`"));
    const std::set<Key> once = Rows(Section(text, "## Made once, then only read"));
    ASSERT_GT(listed.size(), 40u) << "docs/ARCHITECTURE.md lost its list of mutable globals";
    listed.insert(once.begin(), once.end());

    std::vector<std::string> objects;
    for (const auto& [folder, theirs] : CommandLines::ReadObjectMap(LODRAVIX_OBJECT_MAP))
        if (folder != "module") objects.insert(objects.end(), theirs.begin(), theirs.end());
    ASSERT_GT(objects.size(), 200u);
    const std::set<Key> found = WritableObjects(objects);
    ASSERT_GT(found.size(), 40u) << "objdump read too little: " << LODRAVIX_OBJDUMP;

    std::set<std::string> names;
    for (const Key& k : listed) names.insert(k.first);
    std::set<std::string> foundNames;
    for (const Key& k : found) {
        foundNames.insert(k.first);
        const bool isListed = k.second.empty() ? names.count(k.first) == 1 : listed.count(k) == 1;
        EXPECT_TRUE(isListed) << "`" << k.first << "` of src/.../" << k.second
                              << " is kept in writable static storage and is no row of the map's globals";
    }
    for (const Key& k : listed)
        EXPECT_TRUE(found.count(k) == 1 || (found.count({k.first, ""}) == 1))
            << "the map lists `" << k.first << "` in " << k.second
            << ", which the build no longer keeps in writable storage";
}

// The normalising the test relies on.
TEST(GlobalsLink, NamesAreNormalisedWithoutArgumentsOrAnonymousNamespaces) {
    EXPECT_EQ(Normalised("(anonymous namespace)::Cache(unsigned int)::own"), "Cache()::own");
    EXPECT_EQ(Normalised("SHPFileData::RecordNumbers(int) const::none"), "SHPFileData::RecordNumbers()::none");
    EXPECT_EQ(Normalised("LogMadeElements(std::map<int, unsigned int, std::less<int>, std::allocator<std::pair<int "
                         "const, unsigned int> > > const&)::names"),
              "LogMadeElements()::names");
    EXPECT_EQ(Normalised("ASCFile::(anonymous namespace)::TextsOf(std::vector<A> const&, B const&)::none"),
              "ASCFile::TextsOf()::none");
    EXPECT_EQ(Normalised("Basin::BasinLibIndex"), "Basin::BasinLibIndex");
    EXPECT_EQ(Normalised("SOSISparseList<QV_List<API_Coord3D> >::List() const::empty"),
              "SOSISparseList::List()::empty");
}

}  // namespace globals_link_test
