#pragma once
// The lines a tool prints (nm, objdump), for the checks that read the built objects.
#include <cstdio>
#include <memory>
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

}  // namespace CommandLines
