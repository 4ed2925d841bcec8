#pragma once
// A set of GUIDs, as GuidSet, that keeps the GUIDs of this host's elements as one bit each by serial: an import
// observes a million points, one bit each (a GuidSet spent 32 bytes a point on its slots, and copied them all as
// it grew). Any other GUID, and an element's whose serial lies too far beyond those kept (a bit array must not
// grow to it for a few members), goes to a GuidSet beside the bits.
#include "APIDefs.hpp"
#include "project/GuidTable.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

class ElementGuidSet {
public:
    size_t count(const API_Guid& g) const;
    // True when the GUID was not in the set.
    bool insert(const API_Guid& g);
    template <typename It>
    void insert(It first, It last) {
        for (; first != last; ++first) insert(*first);
    }
    size_t erase(const API_Guid& g);
    void clear();
    void swap(ElementGuidSet& other);
    size_t size() const { return bitCount_ + others_.size(); }

private:
    bool HasBit(uint32_t serial) const {
        const size_t word = serial / 64;
        return word < bits_.size() && (bits_[word] >> (serial % 64) & 1) != 0;
    }
    // Whether the bits may reach the serial: they stay under four bytes a member, beside a few thousand bits for
    // any set.
    bool BitsMayReach(uint32_t serial) const;

    std::vector<uint64_t> bits_;
    size_t bitCount_ = 0;
    // The rest; may hold an element's GUID whose serial the bits reach since they grew.
    GuidSet others_;
};
