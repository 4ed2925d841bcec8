#pragma once
// The lines a tool prints (nm, objdump), and the build's list of the module's objects, for the checks that read
// the built objects.
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace CommandLines {

// The lines a command prints on its standard output; empty when it cannot run.
inline std::vector<std::string> RunLines(const std::string& command) {
    std::vector<std::string> lines;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return lines;
    std::string line;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        line += buffer;
        if (line.back() != '\n') continue;
        line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    return lines;
}

// The build's object map: each folder of src/ with its object files, and "module" with the built module alone.
inline std::map<std::string, std::vector<std::string>> ReadObjectMap(const std::string& path) {
    std::map<std::string, std::vector<std::string>> objects;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string f; std::getline(split, f, '\t');) fields.push_back(f);
        if (fields.size() >= 2) objects[fields[0]].assign(fields.begin() + 1, fields.end());
    }
    return objects;
}

}  // namespace CommandLines
