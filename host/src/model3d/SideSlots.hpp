#pragma once
// Polygon sides found again by their two vertices, each side given as (low vertex, high vertex): every low vertex
// has slots side by side, as many as sides leave it, and a side looks for its high vertex only among those its low
// vertex has filled so far. A solid of millions of sides is sorted by nothing and read once in its own order; a
// side costs a look at its low vertex's few slots, as long as no vertex has many sides (a fan).
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class SideSlots {
public:
    // For low vertices from `lowest` to `lowest + range - 1`.
    SideSlots(int64_t lowest, size_t range) : lowest_(lowest), buckets_(range + 1, {0, 0}) {}
    // Counts one side that leaves `low`: every side is counted before Ready.
    void Count(int32_t low) { ++buckets_[size_t(low - lowest_) + 1].first; }
    // Makes the slots; false (and none made) when more than `most` sides leave one vertex.
    bool Ready(int32_t most) {
        for (size_t b = 1; b < buckets_.size(); ++b) {
            if (buckets_[b].first > most) return false;
            buckets_[b].first += buckets_[b - 1].first;
        }
        for (auto& b : buckets_) b.second = b.first;
        slots_.resize(size_t(buckets_.back().first));
        return true;
    }
    // The value kept for the side (low, high); a side not met before takes `value`, and `added` tells so.
    int32_t& Find(int32_t low, int32_t high, int32_t value, bool* added) {
        auto& bucket = buckets_[size_t(low - lowest_)];
        int32_t k = bucket.first;
        while (k < bucket.second && slots_[size_t(k)].first != high) ++k;
        *added = k == bucket.second;
        if (*added) slots_[size_t(bucket.second++)] = {high, value};
        return slots_[size_t(k)].second;
    }
    // The value kept for the side (low, high), null when it has not been met; `low` within the range.
    int32_t* Found(int32_t low, int32_t high) {
        const auto& bucket = buckets_[size_t(low - lowest_)];
        for (int32_t k = bucket.first; k < bucket.second; ++k)
            if (slots_[size_t(k)].first == high) return &slots_[size_t(k)].second;
        return nullptr;
    }
    // The number of low vertices the slots are for.
    size_t Range() const { return buckets_.size() - 1; }

private:
    int64_t lowest_;
    std::vector<std::pair<int32_t, int32_t>> buckets_;  // per low vertex: its first slot, the end of those filled
    std::vector<std::pair<int32_t, int32_t>> slots_;    // high vertex, value
};
