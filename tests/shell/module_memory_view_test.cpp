// The module's memory read out for the fault sweep: every setting of every tool by its row, the session's values
// and the caches, a line each under a key of its own; reading changes nothing.
#include "settings/Settings.hpp"
#include "shell/ModuleMemoryView.hpp"
#include "shell/ShellState.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace module_memory_view_test {

std::string ValueOf(const std::vector<std::string>& lines, const std::string& key) {
    for (const std::string& line : lines)
        if (line.rfind(key + " ", 0) == 0) return line.substr(key.size() + 1);
    return "(none)";
}

TEST(ModuleMemoryView, EveryLineHasAKeyOfItsOwnAndReadingChangesNothing) {
    const std::vector<std::string> lines = ModuleMemoryLines();
    std::set<std::string> keys;
    for (const std::string& line : lines) {
        const size_t part = line.find(' ');
        ASSERT_NE(part, std::string::npos) << line;
        const std::string kind = line.substr(0, part);
        EXPECT_TRUE(kind == "settings" || kind == "session" || kind == "project" || kind == "cache") << line;
        EXPECT_TRUE(keys.insert(line.substr(0, line.find(' ', part + 1))).second) << line;
    }
    EXPECT_EQ(ModuleMemoryLines(), lines);
}

// Each setting changed shows in its own line and no other, and comes back when put back: drawn over the rows of
// several records, with the next point code number an import proposes among them.
TEST(ModuleMemoryView, AChangedSettingShowsInItsOwnLine) {
    const Settings kept = GlobalSettings;
    const uint8_t xyz = XYZButtonState;
    const std::vector<std::string> before = ModuleMemoryLines();
    std::mt19937 random(20261215);
    for (int round = 0; round < 60; ++round) {
        // Another value than the one kept: a drawn step away from it.
        const int32_t step = int32_t(random() % 90) + 1;
        std::string key;
        switch (round % 4) {
            case 0:
                GlobalSettings.points.codeNumber += step;
                key = "settings points.codeNumber";
                break;
            case 1:
                GlobalSettings.contour.mainStep += step;
                key = "settings contour.mainStep";
                break;
            case 2:
                GlobalSettings.treeFromPart = uint8_t(GlobalSettings.treeFromPart + step);
                key = "settings treeFromPart";
                break;
            default:
                XYZButtonState = uint8_t(XYZButtonState + step);
                key = "session XYZButtonState";
                break;
        }
        const std::vector<std::string> after = ModuleMemoryLines();
        ASSERT_EQ(after.size(), before.size());
        size_t changed = 0;
        for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i] ? 1 : 0;
        EXPECT_EQ(changed, 1u) << key;
        EXPECT_NE(ValueOf(after, key), ValueOf(before, key)) << key;
        GlobalSettings = kept;
        XYZButtonState = xyz;
        EXPECT_EQ(ModuleMemoryLines(), before) << key;
    }
}

}  // namespace module_memory_view_test
