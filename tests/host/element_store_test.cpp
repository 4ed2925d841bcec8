// The project's element store, whatever GUIDs its elements carry (this host's, near or far in serial, others):
// what is stored is found, walked once and listed in creation order, as an ordered map of the same elements says.
#include "project/ElementStore.hpp"
#include "project/Guids.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

// A survey point as an import places it: a hotspot at projected coordinates with its height.
StoredElement SurveyPoint(const API_Guid& guid, uint32_t serial, double x, double y, double z) {
    StoredElement e = Element(guid, serial, 1);
    API_Element record = e.record;
    record.hotspot.pos = {x, y};
    record.hotspot.height = z;
    e.record = record;
    return e;
}

TEST(ElementStore, AnImportsPointsPutUndoneAndPutAgainReadBackAsPlaced) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> offset(0.0, 5000.0);
        ElementStore store;
        // A few elements before the import, one named, one of another form of GUID.
        uint32_t serial = 1;
        for (; serial <= 40; ++serial)
            store.Put(HostGuid(serial, kElementGuidKind), Element(HostGuid(serial, kElementGuidKind), serial, 3));
        API_Guid foreign = HostGuid(7, kElementGuidKind);
        foreign.node[0] ^= 0x5a;
        store.Put(foreign, Element(foreign, serial++, 4));
        ASSERT_TRUE(store.SetName(HostGuid(5, kElementGuidKind), "benchmark"));
        const size_t sizeBefore = store.size(), capacityBefore = store.capacity();
        const std::vector<API_Guid> orderBefore = store.InCreationOrder();

        // The import: tens of thousands of points, over many of the store's blocks.
        const uint32_t first = serial, count = 20000 + random() % 20000;
        std::map<API_Guid, API_Coord3D, GuidLess> placed;
        for (uint32_t k = 0; k < count; ++k, ++serial) {
            const API_Guid g = HostGuid(serial, kElementGuidKind);
            const API_Coord3D at{500000.0 + offset(random), 6600000.0 + offset(random), 80.0 + offset(random) / 50};
            store.Put(g, SurveyPoint(g, serial, at.x, at.y, at.z));
            placed[g] = at;
        }
        const auto readBack = [&] {
            ASSERT_EQ(store.size(), sizeBefore + placed.size());
            for (const auto& [g, at] : placed) {
                const auto it = store.find(g);
                ASSERT_TRUE(it != store.end()) << GuidText(g);
                const API_Element r = it->second.record.Get();
                ASSERT_EQ(r.hotspot.pos.x, at.x);
                ASSERT_EQ(r.hotspot.pos.y, at.y);
                ASSERT_EQ(r.hotspot.height, at.z);
            }
            size_t walked = 0;
            store.ForEachReadingAhead([&](const API_Guid& g, const StoredElement& e) {
                walked += placed.count(g) != 0 && e.record.header.typeID == API_HotspotID ? 1 : 0;
            });
            ASSERT_EQ(walked, placed.size());
        };
        readBack();
        ASSERT_EQ(store.WithSerials(first, serial).size(), count);

        // Some deleted and given back (an undo of the deletion), at a block's start, middle and end.
        std::vector<StoredElement> taken;
        std::vector<API_Guid> takenGuids;
        for (uint32_t k = 0; k < count; k += 1 + random() % 700) {
            const API_Guid g = HostGuid(first + k, kElementGuidKind);
            takenGuids.push_back(g);
            taken.push_back(store.Take(store.find(g)));
        }
        ASSERT_EQ(store.size(), sizeBefore + placed.size() - taken.size());
        for (size_t i = 0; i < taken.size(); ++i) store.Put(takenGuids[i], std::move(taken[i]));
        readBack();

        // The import undone, newest first, as the undo takes it back: the store as it was, its blocks given back.
        const std::vector<API_Guid> made = store.WithSerials(first, serial);
        for (auto it = made.rbegin(); it != made.rend(); ++it) store.Erase(*it);
        ASSERT_EQ(store.size(), sizeBefore);
        ASSERT_EQ(store.capacity(), capacityBefore);
        ASSERT_TRUE(store.InCreationOrder() == orderBefore);
        ASSERT_EQ(store.Names().at("benchmark").size(), 1u);
        ASSERT_EQ(store.find(foreign)->second.record.header.layer, 4);

        // Put again in another order (a redo by GUID) and read back.
        std::vector<std::pair<API_Guid, API_Coord3D>> again(placed.begin(), placed.end());
        std::shuffle(again.begin(), again.end(), random);
        for (const auto& [g, at] : again) {
            uint32_t s = 0;
            ASSERT_TRUE(ElementGuidSerial(g, &s));
            store.Put(g, SurveyPoint(g, s, at.x, at.y, at.z));
        }
        readBack();
        std::vector<API_Guid> inOrder = orderBefore;
        for (uint32_t k = 0; k < count; ++k) inOrder.push_back(HostGuid(first + k, kElementGuidKind));
        ASSERT_TRUE(store.InCreationOrder() == inOrder);
    }
}

}  // namespace element_store_test
