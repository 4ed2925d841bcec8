// The list of GUIDs in runs hands back every GUID added, in order, whatever runs they make: GUIDs made one after
// another, others, the null GUID, a first field at its top.
#include "foundation/GuidRuns.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace guid_runs_test {

TEST(GuidRuns, HandsBackWhatWasAddedInOrder) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        GuidRuns list;
        std::vector<API_Guid> expected;
        API_Guid next = {};
        next.time_low = random() % 4 == 0 ? 0xFFFFFFF0u : random() % 1000;
        next.time_mid = 0x0E1E;
        for (int step = 0; step < 30000; ++step) {
            API_Guid g = {};
            const uint32_t what = random() % 100;
            if (what < 75) {
                g = next;  // the next element made
                ++next.time_low;
            } else if (what < 80) {
                g = next;  // one skipped
                next.time_low += 2;
            } else if (what < 88) {
                g.time_low = next.time_low;  // its serial, another tail
                g.node[random() % 6] = uint8_t(1 + random());
            } else if (what < 92) {
                g = {};
            } else {
                g.time_low = random();
                g.time_mid = uint16_t(random());
            }
            list.push_back(g);
            expected.push_back(g);
            if (random() % 6000 == 0) {
                list.clear();
                expected.clear();
            }
            ASSERT_EQ(list.size(), expected.size());
            ASSERT_EQ(list.empty(), expected.empty());
            if (step % 1499 != 0) continue;
            const std::vector<API_Guid> got = list.ToVector();
            ASSERT_EQ(got.size(), expected.size()) << "seed " << seed << " step " << step;
            ASSERT_EQ(std::memcmp(got.data(), expected.data(), got.size() * sizeof(API_Guid)), 0)
                << "seed " << seed << " step " << step;
        }
    }
}

}  // namespace guid_runs_test
