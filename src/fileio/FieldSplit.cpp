/*
 * Finds the usual width of space runs in a line, rewrites runs as TABs and cuts lines into fields.
 * All three go through ForEachFieldBreak, so the rewrite and the cut follow the same break rule.
 */
#include "fileio/FieldSplit.hpp"

#include <cstring>

int32_t MostFrequentSpaceRun(std::string_view line) {
    uint32_t counts[51] = {};
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] != ' ') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < line.size() && line[j] == ' ') ++j;
        // A run at the end of the line, or one longer than 50 spaces, is not counted. For "a  b  c
        // d" the counts are counts[2] = 2 and counts[1] = 1, so the answer is 2.
        if (j < line.size() && j - i <= 50) ++counts[j - i];
        i = j;
    }
    int32_t best = 1;
    // The strict > lets a longer length win only when it has more runs, which leaves the shortest
    // length on a tie.
    for (int32_t length = 1; length <= 50; ++length)
        if (counts[length] > counts[best]) best = length;
    return best;
}

std::string ConvertSpaceRuns(std::string_view line, int32_t minBlanks) {
    std::string out;
    out.reserve(line.size());
    const char* from = line.data();
    ForEachFieldBreak(line, DelimiterSpaces, '\t', minBlanks, [&](const char* b, const char* e) {
        out.append(from, size_t(b - from));
        out.push_back('\t');
        from = e;
    });
    // The text after the last break is copied unchanged, including any trailing spaces.
    out.append(from, size_t(line.data() + line.size() - from));
    return out;
}

size_t SplitFields(std::string_view line, int32_t mode, char delimiter, int32_t minBlanks,
                   std::vector<std::string_view>& fields, size_t most) {
    fields.clear();
    size_t beyond = 0;
    const char* from = line.data();
    auto take = [&](const char* to) {
        const std::string_view field(from, size_t(to - from));
        // Fields past `most` are only checked for a value and then dropped.
        if (fields.size() < most)
            fields.push_back(field);
        else if (field.find_first_not_of(" \t") != std::string_view::npos)
            ++beyond;
    };
    ForEachFieldBreak(line, mode, delimiter, minBlanks, [&](const char* b, const char* e) {
        take(b);
        from = e;
    });
    // The text after the last break always becomes a field, so an empty line yields one empty
    // field.
    take(line.data() + line.size());
    return beyond;
}
