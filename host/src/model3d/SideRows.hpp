#pragma once
// Polygon sides found again by their two vertices, each side given as (low vertex, high vertex), as SideSlots finds
// them but without counting the sides first: every low vertex has a row of eight slots, the size of a cache line, so
// that a side costs about one read of memory; the sides of a vertex past its eight (a fan) are kept in a map.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

class SideRows {
public:
    // For low vertices from 0 to `range` - 1.
    explicit SideRows(size_t range) : rows_(Rows(range)) {}
    // The value kept for the side (low, high); a side not met before takes `value`, and `added` tells so.
    int32_t& Find(int32_t low, int32_t high, int32_t value, bool* added) {
        Row& row = rows_[size_t(low)];
        for (auto& slot : row.slots) {
            if (slot.first == high) {
                *added = false;
                return slot.second;
            }
            if (slot.first < 0) {
                *added = true;
                slot = {high, value};
                return slot.second;
            }
        }
        const auto [at, added_] = spilled_.try_emplace(Key(low, high), value);
        *added = added_;
        return at->second;
    }
    // The value kept for the side (low, high), null when it has not been met; `low` within the range.
    int32_t* Found(int32_t low, int32_t high) {
        Row& row = rows_[size_t(low)];
        for (auto& slot : row.slots) {
            if (slot.first == high) return &slot.second;
            if (slot.first < 0) return nullptr;
        }
        const auto at = spilled_.find(Key(low, high));
        return at == spilled_.end() ? nullptr : &at->second;
    }
    // Asks for the row of a low vertex ahead of its Find: a walk over sides in no order of their vertices finds each
    // row in memory rather than waits for it.
    void Ahead(int32_t low) const { __builtin_prefetch(&rows_[size_t(low)], 1); }
    // The number of low vertices the rows are for.
    size_t Range() const { return rows_.size(); }

private:
    static uint64_t Key(int32_t low, int32_t high) { return (uint64_t(uint32_t(low)) << 32) | uint32_t(high); }
    struct Row {
        std::array<std::pair<int32_t, int32_t>, 8> slots;  // high vertex (-1: free), value
    };
    static std::vector<Row> Rows(size_t range) {
        Row empty;
        empty.slots.fill({-1, 0});
        return std::vector<Row>(range, empty);
    }
    std::vector<Row> rows_;
    std::unordered_map<uint64_t, int32_t> spilled_;
};
