#pragma once
// Polygon sides found again by their two vertices, each side given as (low vertex, high vertex), as SideSlots finds
// them but without counting the sides first: every low vertex has a row of eight slots, the size of a cache line, so
// that a side costs about one read of memory; the sides of a vertex past its eight (a fan) are kept in a map.
#include "ParallelRanges.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

class SideRows {
public:
    // For low vertices from 0 to `range` - 1.
    explicit SideRows(size_t range) : range_(range), rows_(new Row[range]) {
        // A survey's rows are tens of MB: emptied in ranges at once, each range's pages first touched on its core.
        ForEachRange(range, RangeCount(range, 1 << 16, 4), [&](size_t, size_t from, size_t to) {
            for (size_t r = from; r < to; ++r)
                for (Slot& slot : rows_[r].slots) slot = {-1, 0};
        });
    }
    // The value kept for the side (low, high); a side not met before takes `value`, and `added` tells so.
    int32_t& Find(int32_t low, int32_t high, int32_t value, bool* added) {
        Row& row = rows_[size_t(low)];
        for (Slot& slot : row.slots) {
            if (slot.high == high) {
                *added = false;
                return slot.value;
            }
            if (slot.high < 0) {
                *added = true;
                slot = {high, value};
                return slot.value;
            }
        }
        const auto [at, added_] = spilled_.try_emplace(Key(low, high), value);
        *added = added_;
        return at->second;
    }
    // The value kept for the side (low, high), null when it has not been met; `low` within the range.
    int32_t* Found(int32_t low, int32_t high) {
        Row& row = rows_[size_t(low)];
        for (Slot& slot : row.slots) {
            if (slot.high == high) return &slot.value;
            if (slot.high < 0) return nullptr;
        }
        const auto at = spilled_.find(Key(low, high));
        return at == spilled_.end() ? nullptr : &at->second;
    }
    // Asks for the row of a low vertex ahead of its Find: a walk over sides in no order of their vertices finds each
    // row in memory rather than waits for it.
    void Ahead(int32_t low) const { __builtin_prefetch(&rows_[size_t(low)], 1); }
    // The number of low vertices the rows are for.
    size_t Range() const { return range_; }

private:
    static uint64_t Key(int32_t low, int32_t high) { return (uint64_t(uint32_t(low)) << 32) | uint32_t(high); }
    // Trivial, so that the rows are made without being written, and emptied in ranges.
    struct Slot {
        int32_t high;  // -1: free
        int32_t value;
    };
    struct Row {
        Slot slots[8];
    };
    size_t range_;
    std::unique_ptr<Row[]> rows_;
    std::unordered_map<uint64_t, int32_t> spilled_;
};
