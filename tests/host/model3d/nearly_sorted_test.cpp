// The sort for items mostly in order gives std::sort's result whatever the disorder: a few items moved, inserted or
// swapped, a block moved, everything reversed or at random, and items that are equal.
#include "model3d/NearlySorted.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <vector>

namespace nearly_sorted_test {

std::vector<int> Disordered(std::mt19937& random, int kind) {
    const size_t n = random() % 400;
    std::vector<int> v(n);
    for (int& x : v) x = int(random() % 1000);
    std::sort(v.begin(), v.end());
    if (v.size() < 2) return v;
    std::uniform_int_distribution<size_t> at(0, v.size() - 1);
    switch (kind) {
        case 0:  // a few swapped
            for (int k = 0; k < 3; ++k) std::swap(v[at(random)], v[at(random)]);
            break;
        case 1:  // a few inserted anywhere
            for (int k = 0; k < 5; ++k) v.insert(v.begin() + long(at(random)), int(random() % 1000));
            break;
        case 2: {  // a block moved
            const size_t a = at(random), b = at(random), c = at(random);
            std::rotate(v.begin() + long(std::min({a, b, c})), v.begin() + long(std::max(std::min(a, b), c)),
                        v.begin() + long(std::max({a, b, c})));
            break;
        }
        case 3: std::reverse(v.begin(), v.end()); break;
        default: std::shuffle(v.begin(), v.end(), random); break;
    }
    return v;
}

TEST(NearlySorted, GivesTheSortedOrderWhateverTheDisorder) {
    std::mt19937 random(17);
    for (int round = 0; round < 2000; ++round) {
        std::vector<int> v = Disordered(random, round % 6), expected = v;
        std::sort(expected.begin(), expected.end());
        SortNearlySorted(v, std::less<>());
        EXPECT_EQ(v, expected) << "round " << round;
    }
}

TEST(NearlySorted, KeepsItemsThatCompareEqualInTheOrderOfTheirTieBreak) {
    // Points with their numbers, equal points told apart by number, as the canonical order of a mesh has them.
    std::mt19937 random(23);
    using Item = std::array<int, 2>;  // key, number
    const auto less = [](const Item& a, const Item& b) { return a[0] != b[0] ? a[0] < b[0] : a[1] < b[1]; };
    for (int round = 0; round < 500; ++round) {
        std::vector<Item> v;
        for (int i = 0; i < int(random() % 300); ++i) v.push_back({int(random() % 20), i});
        std::sort(v.begin(), v.end(), less);
        for (int k = 0; k < 4 && !v.empty(); ++k) std::swap(v[random() % v.size()], v[random() % v.size()]);
        std::vector<Item> expected = v;
        std::sort(expected.begin(), expected.end(), less);
        SortNearlySorted(v, less);
        EXPECT_EQ(v, expected) << "round " << round;
    }
}

}  // namespace nearly_sorted_test
