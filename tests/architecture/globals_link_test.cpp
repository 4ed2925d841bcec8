// The map's list of mutable globals holds at link level: every object the module's code keeps in writable static
// storage (.data, .bss and their thread-local kin: namespace-scope variables, class statics and function-local
// statics alike) is a row of "Mutable globals of `src/`" or of "Made once, then only read", under the file that
// defines it; and every row names an object the build still has. Tables that are truly constant live in read-only
// sections and need no row. The source check cannot see a static hidden in a function; objdump can.
#include "ArchitectureMap.hpp"
#include "CommandLines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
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

// A static found in an object: its normalised name and the files that may define it. One file for an object
// compiled alone; a unity unit's object (LODRAVIX_UNITY) holds several files' statics, so its statics are placed by
// the unit's sources that name them (usually one). None for a static of an inline function or a template, made in
// every object that uses it (a "unique" symbol): it is keyed by its name alone.
struct Found {
    std::string name;
    std::set<std::string> files;
    bool operator<(const Found& other) const { return std::tie(name, files) < std::tie(other.name, other.files); }
};

std::string TextOf(const std::string& path) {
    static std::map<std::string, std::string> read;
    auto [it, fresh] = read.try_emplace(path);
    if (fresh) {
        std::ifstream in(path);
        std::ostringstream all;
        all << in.rdbuf();
        it->second = all.str();
    }
    return it->second;
}

// The sources a unity unit includes: "build/.../Unity/unity_0_cxx.cxx.o" was compiled from
// "build/.../Unity/unity_0_cxx.cxx", whose lines are `#include "/abs/src/folder/File.cpp"`. Empty for any other object.
std::vector<std::string> UnitSources(const std::string& object) {
    const fs::path path(object);
    if (path.parent_path().filename() != "Unity" || path.extension() != ".o") return {};
    std::vector<std::string> sources;
    std::istringstream lines(TextOf(fs::path(object).replace_extension().string()));
    const std::regex include(R"re(^#include "([^"]+\.cpp)")re");
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, include)) sources.push_back(m[1].str());
    }
    return sources;
}

bool NamesWord(const std::string& text, const std::string& word) {
    const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        if ((at == 0 || !isWordChar(text[at - 1])) &&
            (at + word.size() == text.size() || !isWordChar(text[at + word.size()])))
            return true;
    return false;
}

// The unit's sources that may define `name` ("Cache()::own"): those naming its last identifier; where several do,
// those naming every identifier of it; where still several, all of them (the row must name one).
std::set<std::string> DefiningFiles(const std::string& name, const std::vector<std::string>& sources) {
    std::vector<std::string> words;
    for (size_t from = 0; from <= name.size();) {
        size_t to = name.find("::", from);
        if (to == std::string::npos) to = name.size();
        std::string word = name.substr(from, to - from);
        if (word.size() > 2 && word.compare(word.size() - 2, 2, "()") == 0) word.resize(word.size() - 2);
        if (!word.empty()) words.push_back(word);
        from = to + 2;
    }
    std::vector<std::string> naming;
    for (const std::string& source : sources)
        if (!words.empty() && NamesWord(TextOf(source), words.back())) naming.push_back(source);
    if (naming.size() > 1) {
        std::vector<std::string> all;
        for (const std::string& source : naming) {
            bool every = true;
            for (const std::string& w : words) every = every && NamesWord(TextOf(source), w);
            if (every) all.push_back(source);
        }
        if (!all.empty()) naming = all;
    }
    std::set<std::string> files;
    for (const std::string& source : naming) files.insert(fs::path(source).filename().string());
    return files;
}

std::set<Found> WritableObjects(const std::vector<std::string>& objects) {
    std::set<Found> found;
    // One objdump for all: each object's table follows a line "<path>:     file format elf64-x86-64".
    std::string command = std::string(LODRAVIX_OBJDUMP) + " -t -C";
    for (const std::string& object : objects) command += " '" + object + "'";
    std::string file;
    std::vector<std::string> unit;
    for (const std::string& line : RunLines(command + " 2>/dev/null")) {
        const size_t format = line.find(":     file format ");
        if (format != std::string::npos) {
            file = fs::path(line.substr(0, format)).stem().string();  // "Alert.cpp.o" -> "Alert.cpp"
            unit = UnitSources(line.substr(0, format));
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
        name = Normalised(name);
        std::set<std::string> files;
        if (line[17] != 'u') files = unit.empty() ? std::set<std::string>{file} : DefiningFiles(name, unit);
        found.insert({name, files});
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
    size_t sources = 0;  // a unity unit's object stands for each source it includes
    for (const std::string& object : objects) sources += std::max<size_t>(1, UnitSources(object).size());
    ASSERT_GT(sources, 200u);
    const std::set<Found> found = WritableObjects(objects);
    ASSERT_GT(found.size(), 40u) << "objdump read too little: " << LODRAVIX_OBJDUMP;

    std::set<std::string> names;
    for (const Key& k : listed) names.insert(k.first);
    std::set<Key> foundKeys;  // (name, file) for each file that may define a found static; (name, "") if unique
    for (const Found& f : found) {
        bool isListed = f.files.empty() && names.count(f.name) == 1;
        for (const std::string& file : f.files) {
            isListed = isListed || listed.count({f.name, file}) == 1;
            foundKeys.insert({f.name, file});
        }
        if (f.files.empty()) foundKeys.insert({f.name, ""});
        std::string where;
        for (const std::string& file : f.files) where += (where.empty() ? "" : " or ") + file;
        EXPECT_TRUE(isListed) << "`" << f.name << "` of src/.../" << (where.empty() ? "?" : where)
                              << " is kept in writable static storage and is no row of the map's globals";
    }
    for (const Key& k : listed)
        EXPECT_TRUE(foundKeys.count(k) == 1 || foundKeys.count({k.first, ""}) == 1)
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
