// A creation order, whatever GUIDs its elements carry (this host's for their serial, this host's of another
// serial, others): it lists what an ordered map of serials holds, in serial order, through additions in order,
// undone deletions coming back into the middle, replaced GUIDs and removals that leave gaps to be swept.
#include "project/CreationOrder.hpp"
#include "project/Guids.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

namespace creation_order_test {

std::vector<std::pair<uint64_t, API_Guid>> Listed(const CreationOrder& order) {
    std::vector<std::pair<uint64_t, API_Guid>> out;
    order.ForEach([&](uint64_t serial, const API_Guid& guid) { out.emplace_back(serial, guid); });
    return out;
}

API_Guid SomeGuid(std::mt19937& random, uint32_t serial) {
    API_Guid g = HostGuid(serial, kElementGuidKind);
    const uint32_t form = random() % 8;
    if (form == 0) g = HostGuid(serial + 1 + random() % 1000, kElementGuidKind);
    if (form == 1) g.node[random() % 6] ^= uint8_t(1 + random() % 255);
    if (form == 2) g = HostGuid(serial, 0xDB00);
    return g;
}

TEST(CreationOrder, ListsWhatAnOrderedMapOfSerialsHolds) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        CreationOrder order;
        std::map<uint64_t, API_Guid> expected;
        uint32_t nextSerial = 1 + random() % 3;
        for (int step = 0; step < 20000; ++step) {
            const uint32_t op = random() % 100;
            if (op < 45) {
                const uint32_t serial = nextSerial;
                nextSerial += 1 + random() % 3;
                const API_Guid g = SomeGuid(random, serial);
                order.Add(serial, g);
                expected[serial] = g;
            } else if (op < 60) {
                // A serial given before comes back (an undone deletion) or is stored again with another GUID.
                const uint32_t serial = 1 + random() % nextSerial;
                const API_Guid g = SomeGuid(random, serial);
                order.Add(serial, g);
                expected[serial] = g;
            } else {
                const uint32_t serial = 1 + random() % nextSerial;
                order.Remove(serial);
                expected.erase(serial);
            }
            ASSERT_EQ(order.Count(), expected.size()) << "seed " << seed << " step " << step;
            ASSERT_EQ(order.Empty(), expected.empty());
            if (step % 997 != 0) continue;
            const std::vector<std::pair<uint64_t, API_Guid>> want(expected.begin(), expected.end());
            ASSERT_TRUE(Listed(order) == want) << "seed " << seed << " step " << step;
            const uint64_t first = random() % (nextSerial + 1), end = first + random() % 500;
            std::vector<std::pair<uint64_t, API_Guid>> range, wantRange;
            order.InSerialRange(first, end, &range);
            for (auto it = expected.lower_bound(first); it != expected.end() && it->first < end; ++it)
                wantRange.push_back(*it);
            ASSERT_TRUE(range == wantRange) << "seed " << seed << " step " << step;
        }
        const std::vector<std::pair<uint64_t, API_Guid>> want(expected.begin(), expected.end());
        ASSERT_TRUE(Listed(order) == want) << "seed " << seed;
    }
}

}  // namespace creation_order_test
