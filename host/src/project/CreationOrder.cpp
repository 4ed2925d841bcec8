/*
 * Keeps entries sorted by serial, each a 64-bit word with the serial in its low half and the gap
 * and aside flags above it. Binary searches use Before, which compares only the low 32 bits. Set
 * decides per entry whether the GUID can be rebuilt from the serial or has to be stored in aside_,
 * and keeps the flag and the map in step. Remove marks a gap instead of erasing and counts the
 * gaps, and Add refills a gap of the same serial.
 */
#include "project/CreationOrder.hpp"

#include "project/Guids.hpp"

#include <algorithm>

namespace {
// Only the entry's serial is compared, so the flags never change the order.
bool Before(uint64_t entry, uint64_t serial) { return uint32_t(entry) < serial; }
}  // namespace

API_Guid CreationOrder::GuidOf(uint64_t entry) const {
    const uint32_t serial = uint32_t(entry);
    return (entry & kAside) != 0 ? aside_.at(serial) : HostGuid(serial, kElementGuidKind);
}

std::vector<uint64_t>::const_iterator CreationOrder::LowerBound(uint64_t serial) const {
    return std::lower_bound(entries_.begin(), entries_.end(), serial, Before);
}

std::vector<uint64_t>::iterator CreationOrder::Find(uint32_t serial) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), uint64_t(serial), Before);
    // A gap entry is returned too, and the callers check kGap themselves.
    return it != entries_.end() && uint32_t(*it) == serial ? it : entries_.end();
}

void CreationOrder::Set(uint64_t& entry, uint32_t serial, const API_Guid& guid) {
    // When the serial makes this GUID, any aside copy is dropped and the entry holds the bare
    // serial, with both flags clear.
    if (guid == HostGuid(serial, kElementGuidKind)) {
        if ((entry & kAside) != 0) aside_.erase(serial);
        entry = serial;
        return;
    }
    // Otherwise the GUID is stored aside, and the entry carries the aside flag with the gap flag
    // clear.
    aside_[serial] = guid;
    entry = serial | kAside;
}

void CreationOrder::Add(uint64_t serial64, const API_Guid& guid) {
    const uint32_t serial = uint32_t(serial64);
    // New elements come last; only an undone deletion comes back into the middle.
    if (entries_.empty() || uint32_t(entries_.back()) < serial) {
        uint64_t entry = serial;
        Set(entry, serial, guid);
        entries_.push_back(entry);
        return;
    }
    auto it = std::lower_bound(entries_.begin(), entries_.end(), uint64_t(serial), Before);
    if (it != entries_.end() && uint32_t(*it) == serial) {
        // Refilling a gap takes it off the count; an entry that is not a gap only gets its GUID
        // replaced.
        if ((*it & kGap) != 0) --gaps_;
        Set(*it, serial, guid);
        return;
    }
    uint64_t entry = serial;
    Set(entry, serial, guid);
    // Inserting at the lower bound keeps the order: serial 4 lands between 3 and 5.
    entries_.insert(it, entry);
}

void CreationOrder::InSerialRange(uint64_t first, uint64_t end, std::vector<std::pair<uint64_t, API_Guid>>* out) const {
    // Gaps are skipped, and `end` is compared with the 32-bit serial.
    for (auto it = LowerBound(first); it != entries_.end() && uint32_t(*it) < end; ++it)
        if ((*it & kGap) == 0) out->emplace_back(uint32_t(*it), GuidOf(*it));
}

void CreationOrder::Remove(uint64_t serial64) {
    // A serial above 32 bits can never have been added.
    if (serial64 > UINT32_MAX) return;
    const uint32_t serial = uint32_t(serial64);
    const auto it = Find(serial);
    // A serial that is absent or already a gap changes nothing, so gaps_ counts each removed
    // serial once.
    if (it == entries_.end() || (*it & kGap) != 0) return;
    if ((*it & kAside) != 0) aside_.erase(serial);
    *it = serial | kGap;
    ++gaps_;
    // The sweep runs when gaps pass half the list: with 10 entries, the sixth gap gives 12 > 10,
    // and erasing the gaps leaves 4.
    if (gaps_ * 2 > entries_.size()) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](uint64_t e) { return (e & kGap) != 0; }),
                       entries_.end());
        gaps_ = 0;
    }
}
