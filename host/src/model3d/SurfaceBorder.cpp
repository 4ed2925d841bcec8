#include "model3d/SurfaceBorder.hpp"

#include "model3d/ModelBody.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

namespace {
// In a slot: a second side runs the slot's side; the first ran it from the higher vertex down.
constexpr uint32_t kTwice = uint32_t(1) << 31, kDown = uint32_t(1) << 30;

// Calls f(from, to) for each side of a triangle, as it runs them.
template <typename F>
void ForSides(const std::array<int32_t, 3>& t, F&& f) {
    f(t[0], t[1]);
    f(t[1], t[2]);
    f(t[2], t[0]);
}

// A survey's millions of sides found again in four bytes a side run upwards (from its lower vertex to its higher
// one, or from a vertex to itself) and four a vertex, sorted by nothing. A surface runs each inner side once each
// way: a vertex has a slot for each side it runs upwards, and a side either way takes the slot of its lower vertex
// that holds it, else a free one (the higher vertex + 1, kTwice, kDown). Where a vertex's slots are full (sides of
// the border, of a triangle turned over, take some) a side is kept aside, as are all others of its side then: few.
// False (nothing found) where vertex numbers are out of range.
bool BorderBySlots(const Surface& surface, std::vector<std::pair<int32_t, int32_t>>* border) {
    const std::vector<std::array<int32_t, 3>>& triangles = surface.triangles;
    const size_t n = surface.points.size(), nT = triangles.size();
    if (n == 0 || n >= size_t(kDown) || nT > size_t(std::numeric_limits<int32_t>::max()) / 3) return false;
    for (const auto& t : triangles)
        for (int32_t v : t)
            if (v < 0 || size_t(v) >= n) return false;
    // The triangles' corners lie anywhere in the vertices' counts and slots: those of a few triangles ahead are
    // asked for.
    constexpr size_t kAhead = 8;
    // A vertex's slots run from first[v] to first[v + 1].
    std::vector<uint32_t> first(n + 1, 0);
    for (size_t i = 0; i < nT; ++i) {
        if (i + kAhead < nT)
            for (int32_t v : triangles[i + kAhead]) __builtin_prefetch(&first[size_t(v) + 1], 1);
        ForSides(triangles[i], [&](int32_t u, int32_t v) {
            if (u <= v) ++first[size_t(u) + 1];
        });
    }
    for (size_t v = 1; v <= n; ++v) {
        // The point of a fan (many sides) has no slots, rather than a long row to look through for each side: its
        // sides are set aside.
        if (first[v] > uint32_t(BodyBuilder::kFewSides)) first[v] = 0;
        first[v] += first[v - 1];
    }
    std::vector<uint32_t> slots(first[n], 0);
    std::vector<uint64_t> aside;  // (low, high, whether run downwards)
    for (size_t i = 0; i < nT; ++i) {
        if (i + 2 * kAhead < nT)
            for (int32_t v : triangles[i + 2 * kAhead]) __builtin_prefetch(&first[size_t(v)]);
        if (i + kAhead < nT)
            ForSides(triangles[i + kAhead], [&](int32_t u, int32_t v) {
                __builtin_prefetch(slots.data() + first[size_t(std::min(u, v))], 1);
            });
        ForSides(triangles[i], [&](int32_t u, int32_t v) {
            const uint32_t low = uint32_t(std::min(u, v)), high = uint32_t(std::max(u, v)), down = u > v ? 1 : 0;
            uint32_t* slot = slots.data() + first[low];
            const uint32_t* end = slots.data() + first[low + 1];
            while (slot != end && *slot != 0 && (*slot & ~(kTwice | kDown)) != high + 1) ++slot;
            if (slot == end)
                aside.push_back((((uint64_t(low) << 32) | high) << 1) | down);
            else
                *slot = *slot != 0 ? *slot | kTwice : (high + 1) | (down != 0 ? kDown : 0);
        });
    }
    for (size_t low = 0; low < n; ++low)
        for (uint32_t s = first[low]; s < first[low + 1]; ++s) {
            const uint32_t slot = slots[s];
            if (slot == 0 || (slot & kTwice) != 0) continue;
            const int32_t high = int32_t((slot & ~kDown) - 1);
            border->push_back((slot & kDown) == 0 ? std::make_pair(int32_t(low), high)
                                                  : std::make_pair(high, int32_t(low)));
        }
    std::sort(aside.begin(), aside.end());
    for (size_t i = 0; i < aside.size();) {
        size_t j = i + 1;
        while (j < aside.size() && aside[j] >> 1 == aside[i] >> 1) ++j;
        if (j == i + 1) {
            const int32_t low = int32_t(aside[i] >> 33), high = int32_t(uint32_t(aside[i] >> 1));
            border->push_back((aside[i] & 1) == 0 ? std::make_pair(low, high) : std::make_pair(high, low));
        }
        i = j;
    }
    return true;
}
}  // namespace

void SurfaceBorder(const Surface& surface, std::vector<std::pair<int32_t, int32_t>>* border) {
    border->clear();
    if (BorderBySlots(surface, border)) return;
    border->clear();
    std::vector<std::pair<int32_t, int32_t>> sides;  // (low, high) of side k of triangle t at [3 t + k]
    sides.reserve(surface.triangles.size() * 3);
    for (const auto& t : surface.triangles)
        for (int k = 0; k < 3; ++k) {
            const int32_t u = t[size_t(k)], v = t[size_t((k + 1) % 3)];
            sides.push_back({std::min(u, v), std::max(u, v)});
        }
    std::vector<int32_t> groupOf;
    std::vector<int32_t> uses(GroupEqualSides(sides, &groupOf), 0);
    for (int32_t g : groupOf) ++uses[size_t(g)];
    for (size_t i = 0; i < sides.size(); ++i)
        if (uses[size_t(groupOf[i])] == 1) {
            const int32_t from = surface.triangles[i / 3][i % 3];
            border->push_back({from, from == sides[i].first ? sides[i].second : sides[i].first});
        }
}
