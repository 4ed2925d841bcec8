// The project's element store, whatever GUIDs its elements carry (this host's, near or far in serial, others):
// what is stored is found, walked once and listed in creation order, as an ordered map of the same elements says.
#include "project/ElementStore.hpp"
#include "project/Guids.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace element_store_test {

StoredElement Element(const API_Guid& guid, uint32_t serial, int32_t layer) {
    API_Element record = {};
    record.header.typeID = API_HotspotID;
    record.header.guid = guid;
    record.header.layer = layer;
    StoredElement e;
    e.record = record;
    e.serial = serial;
    return e;
}
TEST(ElementStore, FindsWalksAndListsWhatAnOrderedMapHolds) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        std::mt19937 random(seed);
        ElementStore store;
        std::map<API_Guid, std::pair<uint32_t, int32_t>, GuidLess> expected;  // serial and layer
        uint32_t nextSerial = 1;
        std::vector<API_Guid> made;
        for (int step = 0; step < 30000; ++step) {
            // Phases of many deletions leave the serials far beyond the elements stored: those made then go to the
            // table, and the array reaches them once the next phase has stored more.
            const bool deleting = step / 3000 % 2 == 1;
            const uint32_t op = random() % 100;
            if (op < (deleting ? 20u : 55u) || made.empty()) {
                // Mostly the next serial, as this host makes them; some far beyond, some of another form.
                const uint32_t serial = nextSerial++;
                API_Guid g = HostGuid(serial, kElementGuidKind);
                const uint32_t form = random() % 10;
                if (form == 0) g = HostGuid(serial + 5000000, kElementGuidKind);
                if (form == 1) g.node[random() % 6] ^= uint8_t(1 + random() % 255);
                const int32_t layer = int32_t(random() % 50);
                store.Put(g, Element(g, serial, layer));
                expected[g] = {serial, layer};
                made.push_back(g);
            } else if (op < (deleting ? 40u : 75u)) {
                // Stored again in place of itself (an undo gives an element back), with another layer.
                const API_Guid g = made[random() % made.size()];
                const auto it = expected.find(g);
                if (it == expected.end()) {
                    continue;
                }
                const int32_t layer = int32_t(random() % 50);
                store.Put(g, Element(g, it->second.first, layer));
                it->second.second = layer;
            } else {
                const API_Guid g = made[random() % made.size()];
                const auto it = store.find(g);
                ASSERT_EQ(it != store.end(), expected.count(g) == 1) << "seed " << seed << " step " << step;
                if (it != store.end()) store.Erase(it);
                expected.erase(g);
            }
            if (step % 2000 == 1999) {
                ASSERT_EQ(store.size(), expected.size());
                for (const API_Guid& g : made) {
                    const auto it = store.find(g);
                    const auto want = expected.find(g);
                    ASSERT_EQ(it != store.end(), want != expected.end()) << GuidText(g);
                    ASSERT_EQ(store.count(g), expected.count(g));
                    if (want == expected.end()) continue;
                    ASSERT_TRUE(it->first == g);
                    ASSERT_EQ(it->second.record.header.layer, want->second.second);
                    ASSERT_EQ(store.FindMutable(g)->serial, want->second.first);
                }
                std::map<API_Guid, int32_t, GuidLess> walked, read;
                for (const auto& kv : store)
                    ASSERT_TRUE(walked.emplace(kv.first, kv.second.record.header.layer).second);
                store.ForEachReadingAhead(
                    [&](const API_Guid& g, const StoredElement& e) { read.emplace(g, e.record.header.layer); });
                ASSERT_EQ(walked.size(), expected.size());
                ASSERT_TRUE(walked == read);
                for (const auto& kv : expected) ASSERT_EQ(walked.at(kv.first), kv.second.second);
                std::vector<API_Guid> inOrder;
                for (const API_Guid& g : made)
                    if (expected.count(g) != 0) inOrder.push_back(g);
                ASSERT_TRUE(store.InCreationOrder() == inOrder);
            }
        }
    }
}

}  // namespace element_store_test
