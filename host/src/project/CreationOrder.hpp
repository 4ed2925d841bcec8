#pragma once
// GUIDs in creation order, by the serial each element was made with. A removed one leaves a gap that is swept when
// gaps are half the list; one that comes back (an undo) fills its gap again. An element of this host carries the
// GUID its serial makes: eight bytes an entry then, where the serial and GUID took twenty-four in each of an
// import's million points; any other GUID is kept aside by serial.
#include "APIDefs.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class CreationOrder {
public:
    // Serials are of 32 bits, as elements keep them; one serial is in the list at most once (added again, its
    // GUID is replaced).
    void Add(uint64_t serial, const API_Guid& guid);
    void Remove(uint64_t serial);
    bool Empty() const { return entries_.size() == gaps_; }
    size_t Count() const { return entries_.size() - gaps_; }
    // The serials and GUIDs from `first` to before `end`.
    void InSerialRange(uint64_t first, uint64_t end, std::vector<std::pair<uint64_t, API_Guid>>* out) const;
    // Calls f(serial, guid) for each in creation order.
    template <typename F>
    void ForEach(F&& f) const {
        for (const uint64_t e : entries_)
            if ((e & kGap) == 0) f(uint64_t(uint32_t(e)), GuidOf(e));
    }

private:
    // An entry: the serial in the low 32 bits, then the flags.
    static constexpr uint64_t kGap = uint64_t(1) << 32;
    static constexpr uint64_t kAside = uint64_t(1) << 33;  // the GUID is kept in aside_
    API_Guid GuidOf(uint64_t entry) const;
    // The entry of the serial, or entries_.end().
    std::vector<uint64_t>::iterator Find(uint32_t serial);
    std::vector<uint64_t>::const_iterator LowerBound(uint64_t serial) const;
    void Set(uint64_t& entry, uint32_t serial, const API_Guid& guid);

    std::vector<uint64_t> entries_;  // by serial
    std::map<uint32_t, API_Guid> aside_;
    size_t gaps_ = 0;
};
