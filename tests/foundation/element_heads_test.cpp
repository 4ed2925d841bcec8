// ElementHeads: every head reads back byte for byte, in order, whatever its fields; dropping keeps the order.
#include "foundation/ElementHeads.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace element_heads_test {

// The memset zeroes the padding too, so Same, which compares raw bytes, sees only the fields set
// here. When varied is false, typeID and layer stay at 1, so only the guid and stamp bits differ.
API_Elem_Head Head(std::mt19937& rng, bool varied) {
    API_Elem_Head h;
    std::memset(&h, 0, sizeof h);
    h.typeID = varied ? API_ElemTypeID(rng() % 4 + 1) : API_ElemTypeID(1);
    h.guid.time_low = uint32_t(rng());
    h.guid.node[5] = uint8_t(rng());
    // The stamp puts a random value above bit 20 and adds a value below 1000 in the low bits.
    h.modiStamp = int64_t(rng()) << 20 | int64_t(rng() % 1000);
    h.layer = varied ? int32_t(rng() % 3) : 1;
    if (varied && rng() % 5 == 0) h.reserved[43] = uint8_t(rng());
    return h;
}

// The whole struct is compared byte for byte, including reserved and padding.
bool Same(const API_Elem_Head& a, const API_Elem_Head& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ElementHeadsTest, HeadsReadBackByteForByteInOrder) {
    // A fixed seed makes every run build the same heads.
    std::mt19937 rng(7);
    for (const bool varied : {false, true}) {
        std::vector<API_Elem_Head> made;
        ElementHeads heads;
        // Over a chunk's size, so that the heads run into a second chunk.
        for (int i = 0; i < 20000; ++i) {
            made.push_back(Head(rng, varied));
            heads.Insert(made.back());
        }
        ASSERT_EQ(heads.GetCount(), int32_t(made.size()));
        // The heads are read once by index here and once more by iteration below.
        for (size_t i = 0; i < made.size(); ++i) ASSERT_TRUE(Same(heads[int32_t(i)], made[i])) << i;
        size_t walked = 0;
        for (const API_Elem_Head& h : heads) EXPECT_TRUE(Same(h, made[walked++]));
        EXPECT_EQ(walked, made.size());
    }
}

TEST(ElementHeadsTest, DroppingKeepsTheOthersInOrderAndInsertsFollowThem) {
    std::mt19937 rng(11);
    std::vector<API_Elem_Head> made;
    ElementHeads heads;
    for (int i = 0; i < 17000; ++i) {
        made.push_back(Head(rng, true));
        heads.Insert(made.back());
    }
    // The predicate gets each head's index and keeps every multiple of 3: 0, 3, 6 and so on, 5667
    // of the 17000.
    heads.RemoveIf([](int32_t i) { return i % 3 != 0; });
    std::vector<API_Elem_Head> kept;
    for (size_t i = 0; i < made.size(); i += 3) kept.push_back(made[i]);
    kept.push_back(Head(rng, true));
    // A head inserted after the removal has to come after the survivors, giving a count of 5668.
    heads.Insert(kept.back());
    ASSERT_EQ(heads.GetCount(), int32_t(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(Same(heads[int32_t(i)], kept[i])) << i;
    heads.RemoveIf([](int32_t) { return true; });
    EXPECT_TRUE(heads.IsEmpty());
}

TEST(ElementHeadsTest, AListConvertsBothWaysAndClearEmpties) {
    std::mt19937 rng(3);
    QV_List<API_Elem_Head> list;
    for (int i = 0; i < 5; ++i) list.Insert(Head(rng, true));
    // The ElementHeads is built from the list by a conversion, and ToList brings it back.
    const ElementHeads heads = list;
    const QV_List<API_Elem_Head> back = heads.ToList();
    ASSERT_EQ(back.GetCount(), list.GetCount());
    for (int32_t i = 0; i < list.GetCount(); ++i) EXPECT_TRUE(Same(back[i], list[i]));
    ElementHeads copy = heads;
    // Clearing the copy leaves the original at its 5 heads, so a copy holds heads of its own.
    copy.Clear();
    EXPECT_EQ(copy.GetCount(), 0);
    EXPECT_EQ(heads.GetCount(), 5);
    // After Clear, an insert goes to index 0.
    copy.Insert(list[2]);
    EXPECT_TRUE(Same(copy[0], list[2]));
}

}  // namespace element_heads_test
