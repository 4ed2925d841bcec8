// The set the element events keep their observed and waiting elements in: whatever the GUIDs (this host's
// elements, near or far in serial, others, the null one), it answers as an ordered set does.
#include "project/ElementGuidSet.hpp"
#include "project/Guids.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

namespace element_guid_set_test {

// Mostly this host's elements from a pool of serials that grows as an import's do, some far beyond (the bits must
// not reach them for a few members, and later may), the same serials in GUIDs of another kind, random GUIDs and
// the null one.
API_Guid Key(std::mt19937& random, uint32_t reach) {
    const uint32_t pick = random() % 20;
    if (pick < 12) return HostGuid(random() % reach, kElementGuidKind);
    if (pick < 14) return HostGuid(reach * 8 + random() % 50000, kElementGuidKind);
    if (pick < 16) return HostGuid(random() % reach, 0xDB00);
    if (pick < 19) {
        API_Guid g = HostGuid(random() % reach, kElementGuidKind);
        g.node[random() % 6] ^= uint8_t(1 + random() % 255);
        return g;
    }
    return API_Guid();
}
TEST(ElementGuidSet, AnswersAsAnOrderedSetThroughInsertionsErasuresCopiesAndSwaps) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        ElementGuidSet set, kept;
        std::set<API_Guid, GuidLess> expected, expectedKept;
        uint32_t reach = 64;
        for (int step = 0; step < 40000; ++step) {
            // Serials grow: the bits come to reach GUIDs first kept beside them.
            if (step % 500 == 0 && reach < 200000) reach += reach / 2;
            const API_Guid g = Key(random, reach);
            const uint32_t op = random() % 100;
            if (op < 60) {
                ASSERT_EQ(set.insert(g), expected.insert(g).second) << "seed " << seed << " step " << step;
            } else if (op < 95) {
                ASSERT_EQ(set.erase(g), expected.erase(g)) << "seed " << seed << " step " << step;
            } else if (op < 97) {
                kept = set;  // a copy is its own
                expectedKept = expected;
            } else if (op < 99) {
                set.swap(kept);
                expected.swap(expectedKept);
            } else if (random() % 8 == 0) {
                set.clear();
                expected.clear();
            }
            ASSERT_EQ(set.count(g), expected.count(g)) << "seed " << seed << " step " << step;
            if (step % 1000 == 999) {
                ASSERT_EQ(set.size(), expected.size());
                for (const API_Guid& e : expected) ASSERT_EQ(set.count(e), 1u) << GuidText(e);
                for (uint32_t s = 0; s < reach; s += 1 + reach / 4000) {
                    const API_Guid probe = HostGuid(s, kElementGuidKind);
                    ASSERT_EQ(set.count(probe), expected.count(probe)) << s;
                }
                ASSERT_EQ(kept.size(), expectedKept.size());
                for (const API_Guid& e : expectedKept) ASSERT_EQ(kept.count(e), 1u) << GuidText(e);
            }
        }
    }
}

// A million of this host's elements in creation order, as an import observes them, all found again and each
// erased once.
TEST(ElementGuidSet, KeepsAnImportsElementsAndLetsEachGoOnce) {
    ElementGuidSet set;
    constexpr uint32_t n = 1000000;
    for (uint32_t s = 1; s <= n; ++s) ASSERT_TRUE(set.insert(HostGuid(s, kElementGuidKind)));
    ASSERT_EQ(set.size(), n);
    ASSERT_FALSE(set.insert(HostGuid(n / 2, kElementGuidKind)));
    ASSERT_EQ(set.count(HostGuid(n + 1, kElementGuidKind)), 0u);
    ASSERT_EQ(set.count(HostGuid(n / 2, 0xDB00)), 0u);
    for (uint32_t s = 1; s <= n; s += 3) ASSERT_EQ(set.erase(HostGuid(s, kElementGuidKind)), 1u);
    for (uint32_t s = 1; s <= n; ++s) ASSERT_EQ(set.count(HostGuid(s, kElementGuidKind)), (s - 1) % 3 == 0 ? 0u : 1u);
    ASSERT_EQ(set.erase(HostGuid(1, kElementGuidKind)), 0u);
}

}  // namespace element_guid_set_test
