/*
 * Keeps a set of GUIDs in an open-addressed table with linear probing. GUIDs whose time_low
 * differs only within one run of kRun share a slot, keyed by the run's base GUID, and a bit mask
 * marks which of them are present. size_ counts GUIDs, used_ counts occupied slots, and the null
 * GUID is tracked apart in hasNull_. Occupied slots are kept at no more than three quarters of the
 * table, so every probe loop meets an empty slot and stops.
 */
#include "foundation/GuidHashSet.hpp"

#include <cstring>

namespace {
bool IsNull(const API_Guid& g) {
    uint64_t x[2];
    std::memcpy(x, &g, sizeof x);
    return (x[0] | x[1]) == 0;
}
bool Same(const API_Guid& a, const API_Guid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

API_Guid GuidHashSet::BaseOf(const API_Guid& guid) {
    API_Guid base = guid;
    // Rounds time_low down to a multiple of kRun, so every GUID of one run gets the same base and
    // slot.
    base.time_low -= guid.time_low % kRun;
    return base;
}

size_t GuidHashSet::Home(const API_Guid& base) const {
    uint64_t x[2];
    std::memcpy(x, &base, sizeof x);
    // Both halves folded in and spread by one multiply: GUIDs may differ in a few bits of either half.
    const uint64_t folded = x[0] ^ ((x[1] << 31) | (x[1] >> 33));
    const uint64_t spread = folded * 0xD6E8FEB86659FD93ull;
    return size_t(spread ^ (spread >> 32)) & Mask();
}

size_t GuidHashSet::IndexOf(const API_Guid& base) const {
    if (slots_.empty()) return 0;
    for (size_t i = Home(base);; i = (i + 1) & Mask()) {
        // An empty slot ends the probe: the base is absent, and the answer is slots_.size(), which
        // callers test with i < slots_.size().
        if (slots_[i].bits == 0) return slots_.size();
        if (Same(slots_[i].base, base)) return i;
    }
}

bool GuidHashSet::Contains(const API_Guid& guid) const {
    if (IsNull(guid)) return hasNull_;
    const size_t i = IndexOf(BaseOf(guid));
    return i < slots_.size() && (slots_[i].bits & BitOf(guid)) != 0;
}

void GuidHashSet::GrowTo(size_t slots) {
    std::vector<Slot> old(slots, Slot{API_Guid{}, 0});
    // Swapping first makes slots_ the new table, so Home and Mask place each old slot by the new
    // size.
    old.swap(slots_);
    for (const Slot& s : old) {
        if (s.bits == 0) continue;
        size_t i = Home(s.base);
        while (slots_[i].bits != 0) i = (i + 1) & Mask();
        slots_[i] = s;
    }
}

void GuidHashSet::Reserve(size_t count) {
    const size_t runs = (count + kRun - 1) / kRun;
    size_t slots = slots_.empty() ? 16 : slots_.size();
    while (runs * 4 > slots * 3) slots *= 2;
    if (slots > slots_.size()) GrowTo(slots);
}

bool GuidHashSet::Insert(const API_Guid& guid) {
    if (IsNull(guid)) {
        const bool added = !hasNull_;
        hasNull_ = true;
        return added;
    }
    const API_Guid base = BaseOf(guid);
    const uint64_t bit = BitOf(guid);
    if (slots_.empty()) GrowTo(16);
    size_t i = Home(base);
    for (; slots_[i].bits != 0; i = (i + 1) & Mask()) {
        if (!Same(slots_[i].base, base)) continue;
        // A run already in the table only gains its bit: size_ grows but used_ does not.
        if ((slots_[i].bits & bit) != 0) return false;
        slots_[i].bits |= bit;
        ++size_;
        return true;
    }
    if ((used_ + 1) * 4 > slots_.size() * 3) {
        GrowTo(slots_.size() * 2);
        // Growth moves every slot, so the empty slot found before is stale and the probe starts
        // again from the new home.
        i = Home(base);
        while (slots_[i].bits != 0) i = (i + 1) & Mask();
    }
    slots_[i] = Slot{base, bit};
    ++used_;
    ++size_;
    return true;
}

bool GuidHashSet::Erase(const API_Guid& guid) {
    if (IsNull(guid)) {
        const bool had = hasNull_;
        hasNull_ = false;
        return had;
    }
    size_t hole = IndexOf(BaseOf(guid));
    const uint64_t bit = BitOf(guid);
    if (hole >= slots_.size() || (slots_[hole].bits & bit) == 0) return false;
    --size_;
    slots_[hole].bits &= ~bit;
    // Other GUIDs of the run keep the slot; only an emptied slot needs the shift below.
    if (slots_[hole].bits != 0) return true;
    --used_;
    // A slot of the run after the hole moves back into it unless its home lies between the hole and it, so that
    // no search meets an empty slot before its GUIDs.
    for (size_t i = (hole + 1) & Mask(); slots_[i].bits != 0; i = (i + 1) & Mask()) {
        const size_t home = Home(slots_[i].base);
        // With hole 5 and i 7, a home of 6 keeps the slot in place and a home of 4 moves it to 5;
        // the second test covers a run that wraps past the table's end.
        const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (stays) continue;
        slots_[hole] = slots_[i];
        slots_[i] = Slot{API_Guid{}, 0};
        hole = i;
    }
    return true;
}

void GuidHashSet::Clear() {
    // Swapping with an empty vector frees the table's memory; the next Insert regrows it to 16
    // slots.
    std::vector<Slot>().swap(slots_);
    used_ = 0;
    size_ = 0;
    hasNull_ = false;
}
