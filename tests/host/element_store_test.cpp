// The project's element store, whatever GUIDs its elements carry (this host's, near or far in serial, others):
// what is stored is found, walked once and listed in creation order, as an ordered map of the same elements says.
#include "project/ElementStore.hpp"
#include "project/Guids.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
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
                    ASSERT_EQ(it->second.record.Layer(), want->second.second);
                    ASSERT_EQ(store.FindMutable(g)->serial, want->second.first);
                }
                std::map<API_Guid, int32_t, GuidLess> walked, read;
                for (const auto& kv : store) ASSERT_TRUE(walked.emplace(kv.first, kv.second.record.Layer()).second);
                store.ForEachReadingAhead(
                    [&](const API_Guid& g, const StoredElement& e) { read.emplace(g, e.record.Layer()); });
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
                walked += placed.count(g) != 0 && e.record.TypeID() == API_HotspotID ? 1 : 0;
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
        ASSERT_EQ(store.find(foreign)->second.record.Layer(), 4);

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

// An element of any kind as a survey or a script makes it: a head whose fields are set or left as most leave them
// (no group, no reserved bytes, this host's GUID), a part after it of random bytes with projected coordinates in
// front, and a memo, name, bodies and user data only now and then.
StoredElement AnyElement(std::mt19937& random, const API_Guid& guid, uint32_t serial) {
    const auto often = [&](int inTen) { return int(random() % 10) < inTen; };
    API_Element r;
    std::memset(&r, 0, sizeof r);
    r.header.typeID = API_ElemTypeID(1 + random() % API_LastElemTypeID);
    r.header.variationID = often(2) ? int32_t(random() % 5) : 0;
    r.header.guid = guid;
    if (often(1)) r.header.groupGuid = HostGuid(uint32_t(random()), uint16_t(0x6000 + random() % 16));
    r.header.modiStamp = int64_t(random());
    r.header.floorInd = int16_t(often(3) ? int(random() % 9) - 4 : 0);
    r.header.hasMemo = uint8_t(often(2));
    r.header.locked = uint8_t(often(1));
    r.header.drwIndex = int16_t(often(2) ? random() % 40 : 0);
    r.header.renovationStatus = int16_t(often(1) ? random() % 4 : 0);
    r.header.hotlinkIndex = often(1) ? int32_t(random() % 3) : 0;
    r.header.layer = int32_t(1 + random() % 12);
    r.header.userDataVersion = often(5) ? int32_t(1 + random() % 3) : 0;
    if (often(1)) r.header.reserved[random() % sizeof r.header.reserved] = uint8_t(1 + random() % 255);
    uint8_t* tail = r.bytes + sizeof(API_Elem_Head);
    const double at[3] = {500000.0 + random() % 500000 / 100.0, 6600000.0 + random() % 500000 / 100.0,
                          80.0 + random() % 4000 / 100.0};
    std::memcpy(tail, at, sizeof at);
    const size_t end = often(6) ? sizeof at : sizeof at + random() % (sizeof r - sizeof(API_Elem_Head) - sizeof at);
    for (size_t i = sizeof at; i < end; ++i) tail[i] = uint8_t(random() % 3 == 0 ? 0 : random());

    StoredElement e;
    e.record = r;
    e.serial = serial;
    if (often(2)) {
        StoredMemo memo;
        memo.coords = std::vector<API_Coord>{{at[0], at[1]}, {at[0] + 1.5, at[1]}, {at[0], at[1] + 2.5}};
        memo.textContent = std::string("point ") + std::to_string(serial);
        e.memo = std::move(memo);
    }
    if (often(2)) e.memo.SetName("element " + std::to_string(random() % 50));
    if (often(1)) e.memo.SetBodies({{{{0, 0, 0}, {1, 0, 0}, {0, 1, 2}}, {{1, 2, 3}}}});
    if (often(5)) {
        StoredUserData u;
        u.dataVersion = int16_t(r.header.userDataVersion);
        u.platformSign = uint16_t(random());
        u.flags = uint32_t(random() % 4);
        std::string bytes(8 + random() % 700, '\0');
        for (size_t i = 0; i < bytes.size(); i += 1 + random() % 40) bytes[i] = char(random());
        u.bytes = bytes;
        e.userData = std::move(u);
    }
    return e;
}

// Field by field: the head's, the whole record's bytes, the memo, name, bodies, user data and what the store keeps
// beside them.
void ExpectSame(const StoredElement& kept, const StoredElement& made, const API_Guid& guid) {
    const API_Element a = kept.record.Get(), b = made.record.Get();
    const API_Elem_Head head = kept.record.Head();
    EXPECT_TRUE(kept.record.Guid() == guid && head.guid == guid) << GuidText(guid);
    EXPECT_EQ(kept.record.TypeID(), b.header.typeID);
    EXPECT_EQ(kept.record.Layer(), b.header.layer);
    EXPECT_EQ(kept.record.FloorInd(), b.header.floorInd);
    EXPECT_EQ(kept.record.ModiStamp(), b.header.modiStamp);
    EXPECT_TRUE(head.groupGuid == b.header.groupGuid);
    EXPECT_EQ(head.variationID, b.header.variationID);
    EXPECT_EQ(head.drwIndex, b.header.drwIndex);
    EXPECT_EQ(head.userDataVersion, b.header.userDataVersion);
    EXPECT_EQ(std::memcmp(&head, &b.header, sizeof head), 0) << GuidText(guid);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << GuidText(guid);
    EXPECT_TRUE(kept.record.SameAs(b));
    EXPECT_EQ(kept.record.Hash(), made.record.Hash());
    EXPECT_TRUE(kept.memo->SameAs(made.memo));
    EXPECT_EQ(kept.Name(), made.Name());
    ASSERT_EQ(kept.Bodies().size(), made.Bodies().size());
    for (size_t i = 0; i < kept.Bodies().size(); ++i) {
        EXPECT_EQ(kept.Bodies()[i].polygons, made.Bodies()[i].polygons);
        EXPECT_EQ(kept.Bodies()[i].vertices.size(), made.Bodies()[i].vertices.size());
    }
    ASSERT_EQ(kept.userData.has_value(), made.userData.has_value());
    if (kept.userData) {
        EXPECT_EQ(kept.userData->dataVersion, made.userData->dataVersion);
        EXPECT_EQ(kept.userData->platformSign, made.userData->platformSign);
        EXPECT_EQ(kept.userData->flags, made.userData->flags);
        EXPECT_TRUE(kept.userData->bytes == made.userData->bytes);
    }
    EXPECT_TRUE(kept.database == made.database);
    EXPECT_EQ(kept.serial, made.serial);
}

TEST(ElementStore, ElementsOfEveryKindReadBackFieldByFieldPutUndoneAndPutAgain) {
    for (uint32_t seed = 1; seed <= 3; ++seed) {
        std::mt19937 random(seed);
        ElementStore store;
        std::map<API_Guid, StoredElement, GuidLess> made;
        std::vector<API_Guid> order;
        for (uint32_t serial = 1; serial <= 6000; ++serial) {
            // Mostly this host's GUIDs, some of another form (an element a file brought along).
            API_Guid g = HostGuid(serial, kElementGuidKind);
            if (random() % 25 == 0) g.node[random() % 6] ^= uint8_t(1 + random() % 255);
            StoredElement e = AnyElement(random, g, serial);
            made.emplace(g, e);
            order.push_back(g);
            store.Put(g, std::move(e));
        }
        const auto readBack = [&] {
            ASSERT_EQ(store.size(), made.size());
            for (const auto& [g, e] : made) {
                const auto it = store.find(g);
                ASSERT_TRUE(it != store.end()) << GuidText(g);
                ASSERT_TRUE(it->first == g);
                ExpectSame(it->second, e, g);
            }
            size_t walked = 0;
            for (const auto& kv : store) walked += made.count(kv.first);
            ASSERT_EQ(walked, made.size());
            std::map<std::string, size_t> named;
            for (const auto& [g, e] : made) named[e.Name()] += e.Name().empty() ? 0 : 1;
            for (const auto& [name, guids] : store.Names()) EXPECT_EQ(guids.size(), named[name]) << name;
        };
        readBack();
        // Each written again with its head changed as an edit changes it, then back.
        for (size_t i = 0; i < order.size(); i += 1 + random() % 9) {
            StoredElement* e = store.FindMutable(order[i]);
            ASSERT_NE(e, nullptr);
            const API_Elem_Head before = e->record.Head();
            e->record.EditHead([&](API_Elem_Head& h) {
                h.modiStamp += 1;
                h.groupGuid = HostGuid(uint32_t(i), 0x6001);
            });
            EXPECT_EQ(e->record.ModiStamp(), before.modiStamp + 1);
            e->record.SetHead(before);
        }
        readBack();

        // Undone, newest first, as an undo takes the elements back (each handed over), then put again (a redo).
        std::vector<std::pair<API_Guid, StoredElement>> taken;
        for (auto g = order.rbegin(); g != order.rend(); ++g) taken.emplace_back(*g, store.Take(store.find(*g)));
        ASSERT_TRUE(store.empty());
        ASSERT_TRUE(store.Names().empty());
        for (const auto& [g, e] : taken) ExpectSame(e, made.at(g), g);
        std::shuffle(taken.begin(), taken.end(), random);
        for (auto& [g, e] : taken) store.Put(g, std::move(e));
        readBack();
        ASSERT_TRUE(store.InCreationOrder() == order);
    }
}

}  // namespace element_store_test
