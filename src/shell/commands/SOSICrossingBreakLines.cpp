#include "shell/commands/SOSICrossingBreakLines.hpp"

#include "foundation/Alert.hpp"
#include "foundation/ErrorCode.hpp"
#include "foundation/Language.hpp"
#include "foundation/ModuleLog.hpp"
#include "sosi/SOSIData.hpp"
#include "sosi/SOSIOutputSteps.hpp"
#include "terrain/ConstraintInput.hpp"
#include "terrain/TerrainInputQueries.hpp"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t MoreText = 157;    // "{1} and {2} more"
constexpr size_t NamedInAlert = 10;  // an alert stays readable; the log names more
constexpr size_t NamedInLog = 100;

struct GuidOrder {
    bool operator()(const API_Guid& a, const API_Guid& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

// The object as its file gives it: the group line's keyword and serial number, and its type.
std::string ObjectName(const SOSIData& d) {
    std::string name = "KURVE";
    if (!d.id.IsEmpty()) name += " " + d.id.ToStdString();
    if (!d.type.IsEmpty()) name += " (" + d.type.ToStdString() + ")";
    return name;
}

std::string Joined(const std::vector<std::string>& names, size_t most) {
    std::string text;
    for (size_t i = 0; i < names.size() && i < most; ++i) text += (i == 0 ? "" : "; ") + names[i];
    return text;
}

// "all its 3 segments", "its one segment" or "1 of its 3 segments".
std::string SegmentsLost(uint32_t lost, uint32_t of) {
    if (lost >= of) return of == 1 ? "its one segment" : "all its " + std::to_string(of) + " segments";
    return std::to_string(lost) + " of its " + std::to_string(of) + " segments";
}

}  // namespace

void NoteCrossingSOSIBreakLines(const QV_List<SOSIData>& data, ReadReport& report) {
    const SOSIBuildState& state = SOSIOutputState();
    if (state.madeConstraints.empty()) return;
    std::map<API_Guid, int32_t, GuidOrder> objectOf;
    std::map<int32_t, uint32_t> made;  // constraints made of each object
    for (const auto& [guid, object] : state.madeConstraints) {
        objectOf.emplace(guid, object);
        ++made[object];
    }
    QV_List<API_Element> constraints;
    // Unlisted, the upkeep cannot run either: nothing is taken away.
    if (!CollectConstraints(constraints)) return;
    uint32_t segments = 0;
    std::map<int32_t, uint32_t> lost;  // constraints each object loses
    for (int32_t j : ConstraintInput::CrossedConstraints(constraints)) {
        const auto madeOne = objectOf.find(constraints[j].header.guid);
        if (madeOne == objectOf.end()) continue;
        ++segments;
        ++lost[madeOne->second];
    }
    if (segments == 0) return;
    // Each break line with how much of it goes: a line that loses every segment is gone from the terrain.
    std::vector<std::string> names;
    names.reserve(lost.size());
    for (const auto& [object, count] : lost) {
        const std::string name = object >= 0 && object < data.GetCount() ? ObjectName(data[object]) : "?";
        const uint32_t of = made[object];
        names.push_back(name + ", " + SegmentsLost(count, of));
    }
    const std::string lines = std::to_string(names.size()) + (names.size() == 1 ? " break line: " : " break lines: ");

    QV_String words((lines + Joined(names, NamedInAlert)).c_str(), Encoding_UTF8);
    if (names.size() > NamedInAlert)
        words = AlertWords(AlertText{ErrorTableBase, MoreText},
                           {words, QV_String(std::to_string(names.size() - NamedInAlert).c_str())});
    report.Note(ReadIssue::CrossingBreakLinesOf, words, segments);

    std::string line = "import: " + std::to_string(segments) +
        " break-line segments cross earlier constraints and are left out, of " + lines + Joined(names, NamedInLog);
    if (names.size() > NamedInLog) line += " and " + std::to_string(names.size() - NamedInLog) + " more";
    ModuleLog::Log(line.c_str());
}
