/*
 * Stores GUIDs that ElementGuidSerial maps to a serial as bits of bits_ indexed by that serial,
 * counted in bitCount_, and all others in others_. count, insert and erase try the bit first, then
 * others_. BitsMayReach's bound rises with size, so a GUID once put in others_ may later be
 * reachable by a bit.
 */
#include "project/ElementGuidSet.hpp"

#include "project/Guids.hpp"

#include <algorithm>
#include <utility>

namespace {
constexpr size_t kLeastWords = 64;  // bits any set may have, whatever its members
}  // namespace

bool ElementGuidSet::BitsMayReach(uint32_t serial) const {
    const size_t words = size_t(serial) / 64 + 1;
    // Serial 10000 needs 157 words, more than 64, so with an empty bits_ it needs 1256 <=
    // 4*(size+1), that is a set of at least 313 members.
    return words <= bits_.size() || words <= kLeastWords || words * 8 <= 4 * (size() + 1);
}

size_t ElementGuidSet::count(const API_Guid& g) const {
    uint32_t serial;
    if (ElementGuidSerial(g, &serial) && HasBit(serial)) return 1;
    return others_.size() != 0 ? others_.count(g) : 0;
}

bool ElementGuidSet::insert(const API_Guid& g) {
    uint32_t serial;
    if (!ElementGuidSerial(g, &serial) || !BitsMayReach(serial)) {
        if (count(g) != 0) return false;
        return others_.insert(g);
    }
    // The GUID may already sit in others_, put there before the bits could reach its serial.
    if (HasBit(serial) || (others_.size() != 0 && others_.count(g) != 0)) return false;
    const size_t word = serial / 64;
    if (word >= bits_.size()) bits_.resize(std::max(word + 1, bits_.size() * 2));
    bits_[word] |= uint64_t(1) << (serial % 64);
    ++bitCount_;
    return true;
}

size_t ElementGuidSet::erase(const API_Guid& g) {
    uint32_t serial;
    if (ElementGuidSerial(g, &serial) && HasBit(serial)) {
        bits_[serial / 64] &= ~(uint64_t(1) << (serial % 64));
        --bitCount_;
        return 1;
    }
    return others_.size() != 0 ? others_.erase(g) : 0;
}

void ElementGuidSet::clear() {
    std::vector<uint64_t>().swap(bits_);
    bitCount_ = 0;
    others_.clear();
}

void ElementGuidSet::swap(ElementGuidSet& other) {
    bits_.swap(other.bits_);
    std::swap(bitCount_, other.bitCount_);
    others_.swap(other.others_);
}
