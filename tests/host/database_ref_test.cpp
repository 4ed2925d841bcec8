// An element's database kept as a number: it reads back as the GUID it was made from and compares as that GUID,
// whatever GUIDs come and in whatever order, copies included.
#include "project/DatabaseRef.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace database_ref_test {

TEST(DatabaseRef, ReadsBackAndComparesAsTheGuidItWasMadeFrom) {
    std::mt19937 random(5);
    // A small pool (databases recur: this host makes them again after a reset), some sharing their first field.
    std::vector<API_Guid> pool(600);
    for (API_Guid& g : pool) {
        g.time_low = uint32_t(random() % 40);
        g.time_mid = uint16_t(random() % 3);
        g.node[5] = uint8_t(random());
    }
    pool[0] = API_Guid();
    std::vector<std::pair<DatabaseRef, API_Guid>> made;
    for (int step = 0; step < 5000; ++step) {
        const API_Guid& g = pool[random() % pool.size()];
        const DatabaseRef ref(g);
        ASSERT_TRUE(API_Guid(ref) == g) << step;
        ASSERT_TRUE(ref == g) << step;
        made.emplace_back(ref, g);
    }
    for (size_t k = 0; k < 3000; ++k) {
        const auto& a = made[random() % made.size()];
        const auto& b = made[random() % made.size()];
        const DatabaseRef copy = a.first;
        ASSERT_TRUE(API_Guid(copy) == a.second);
        ASSERT_EQ(a.first == b.first, a.second == b.second) << k;
        ASSERT_EQ(a.first != b.first, !(a.second == b.second)) << k;
        ASSERT_EQ(a.first == b.second, a.second == b.second) << k;
    }
    EXPECT_TRUE(DatabaseRef() == API_Guid());
}

}  // namespace database_ref_test
