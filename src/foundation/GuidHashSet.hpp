#pragma once
// A set of GUIDs in one array (open addressing, linear probing; an erase shifts the slots after it back): adding
// or finding one reads a slot or a few next to it, at any size. It keeps no order. GUIDs that differ only in the
// lowest six bits of their first field share a slot, one bit each: GUIDs handed out one after another (an import's
// million points) fill sixty-four a slot, in a table that stays in the cache, where a slot each took 32 MB.
#include "APIDefs.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

class GuidHashSet {
public:
    // True when the GUID was not in the set.
    bool Insert(const API_Guid& guid);
    // True when the GUID was in the set.
    bool Erase(const API_Guid& guid);
    bool Contains(const API_Guid& guid) const;
    // Room for `count` GUIDs in all without growing on the way, when they come in runs.
    void Reserve(size_t count);
    void Clear();
    size_t Size() const { return size_ + (hasNull_ ? 1 : 0); }

private:
    static constexpr uint32_t kRun = 64;  // GUIDs a slot holds
    // The GUIDs of one slot: the first of them (its lowest six bits zero) and a bit for each.
    struct Slot {
        API_Guid base;
        uint64_t bits;  // zero: the slot is empty
    };
    static API_Guid BaseOf(const API_Guid& guid);
    static uint64_t BitOf(const API_Guid& guid) { return uint64_t(1) << (guid.time_low % kRun); }
    size_t Home(const API_Guid& base) const;
    size_t Mask() const { return slots_.size() - 1; }
    // The slot that holds the base, or slots_.size() when none does.
    size_t IndexOf(const API_Guid& base) const;
    void GrowTo(size_t slots);  // a power of two, more than now

    std::vector<Slot> slots_;  // a power of two of them, at most three quarters used
    size_t used_ = 0;          // the slots in use
    size_t size_ = 0;          // the GUIDs in slots_
    bool hasNull_ = false;     // the null GUID is kept apart
};
