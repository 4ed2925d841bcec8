// The delivered events' list hands back every event pushed, in order, whatever runs the GUIDs make: elements made
// one after another, others, the null GUID of a series' ends, a first field at its top.
#include "project/DeliveredEvents.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace delivered_events_test {

bool Same(const DeliveredEvent& a, const DeliveredEvent& b) {
    return a.code == b.code && std::memcmp(&a.guid, &b.guid, sizeof a.guid) == 0;
}

TEST(DeliveredEvents, WalksBackWhatWasPushedInOrder) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        DeliveredEvents list;
        std::vector<DeliveredEvent> expected;
        API_Guid next = {};
        next.time_low = random() % 4 == 0 ? 0xFFFFFFF0u : random() % 1000;
        next.time_mid = 0x0E1E;
        for (int step = 0; step < 30000; ++step) {
            DeliveredEvent e;
            const uint32_t what = random() % 100;
            e.code = random() % 8 != 0 ? 1 : int32_t(random() % 7) - 2;
            if (what < 70) {
                e.guid = next;  // the next element made
                ++next.time_low;
            } else if (what < 85) {
                e.guid = {};
            } else {
                e.guid.time_low = random();
                e.guid.node[random() % 6] = uint8_t(random());
            }
            list.push_back(e);
            expected.push_back(e);
            if (random() % 5000 == 0) {
                list.clear();
                expected.clear();
            }
            if (step % 1499 != 0) continue;
            size_t i = 0;
            for (const DeliveredEvent& got : list) {
                ASSERT_LT(i, expected.size()) << "seed " << seed << " step " << step;
                ASSERT_TRUE(Same(got, expected[i])) << "seed " << seed << " step " << step << " event " << i;
                ++i;
            }
            ASSERT_EQ(i, expected.size()) << "seed " << seed << " step " << step;
            ASSERT_EQ(list.empty(), expected.empty());
        }
    }
}

}  // namespace delivered_events_test
