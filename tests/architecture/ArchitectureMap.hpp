#pragma once
// The map of docs/ARCHITECTURE.md as the architecture tests read it: the subsystem folders of src/ and what each
// may use, and the calls up that the map allows by name.
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace ArchitectureMap {

// The whole text of docs/ARCHITECTURE.md.
inline std::string MapText() {
    std::ifstream in(std::string(LODRAVIX_SOURCE_DIR) + "/docs/ARCHITECTURE.md");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text from the heading `heading` (a whole line) up to the next heading of level 2; empty when there is none.
inline std::string Section(const std::string& map, const std::string& heading) {
    const size_t begin = map.find("\n" + heading + "\n");
    if (begin == std::string::npos) return "";
    const size_t end = map.find("\n## ", begin + heading.size() + 1);
    return map.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

struct Map {
    std::vector<std::string> folders;  // as in the table, without the trailing '/'
    std::map<std::string, std::set<std::string>> uses;
};

inline Map ReadMap() {
    Map map;
    std::ifstream in(std::string(LODRAVIX_SOURCE_DIR) + "/docs/ARCHITECTURE.md");
    const std::regex row(R"(^\| `([a-z/]+)/` \|.*\|([^|]*)\|$)");
    const std::regex use("`([a-z/]+)/`");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        const std::string folder = m[1];
        map.folders.push_back(folder);
        const std::string last = m[2];
        for (auto it = std::sregex_iterator(last.begin(), last.end(), use); it != std::sregex_iterator(); ++it)
            map.uses[folder].insert((*it)[1]);
    }
    return map;
}

// The listed folder a path under src/ belongs to: the longest one that prefixes it.
inline std::string FolderOf(const Map& map, const std::string& relative) {
    std::string best;
    for (const std::string& f : map.folders)
        if (relative.compare(0, f.size() + 1, f + "/") == 0 && f.size() > best.size()) best = f;
    return best;
}

// A call up the map allows: `name` (a function) defined in folder `to`, called from folder `from`. Read from the
// rows "| `Name` | `to/File.cpp` | `from/File.cpp` |".
struct UpwardLink {
    std::string name, to, from;
};

inline std::vector<UpwardLink> ReadUpwardLinks(const Map& map) {
    std::vector<UpwardLink> links;
    std::ifstream in(std::string(LODRAVIX_SOURCE_DIR) + "/docs/ARCHITECTURE.md");
    const std::regex row(
        R"(^\| `([A-Za-z_][A-Za-z0-9_]*)` \| `([a-z/]+/[A-Za-z0-9_]+\.cpp)` \| `([a-z/]+/[A-Za-z0-9_]+\.cpp)` \|$)");
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, row)) links.push_back({m[1], FolderOf(map, m[2]), FolderOf(map, m[3])});
    }
    return links;
}

}  // namespace ArchitectureMap
