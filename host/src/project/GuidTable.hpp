#pragma once
// A hash table keyed by GUID with its slots in one array (open addressing, a deletion shifts the slots after it
// back): a lookup reads one slot or a few, not a chain of nodes spread over the heap, and growing walks that one
// array. The null GUID marks an empty slot and is never a key (GuidSet keeps it apart).
//
// The hash keeps a GUID's lowest four bits as the slot's (GuidHash): this host's serials fill the sixteen slots of
// a block side by side. A key whose slot is taken tries the same place in the next block, and so on: the slots of
// one place in every block are a lane of their own. Probed slot by slot instead, a run that found its block taken
// passed the other run's sixteen keys first, and a new key passed every key up to the end of the blocks filled
// one after another, tens of them. A table grows when it is three quarters full, and also when a lane is full
// (keys that share their lowest bits), so that every lane keeps an empty slot.
#include "APIDefs.hpp"
#include "project/Guids.hpp"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

// A slot: its key and value; a set's slot is its key alone (a value byte would cost four with the padding).
template <typename V>
struct GuidSlot {
    API_Guid key = {};
    V value = {};
};
template <>
struct GuidSlot<void> {
    API_Guid key = {};
};

// V void: a set of keys (Insert answers no value).
template <typename V>
class GuidTable {
public:
    using Slot = GuidSlot<V>;

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        std::vector<Slot>().swap(slots_);
        std::fill(std::begin(lanes_), std::end(lanes_), size_t(0));
        size_ = 0;
    }

    // The slot of the key, or capacity() when it is absent.
    size_t IndexOf(const API_Guid& key) const {
        if (slots_.empty() || IsNull(key)) return slots_.size();
        for (size_t i = Home(key);; i = Next(i)) {
            if (IsNull(slots_[i].key)) return slots_.size();
            if (slots_[i].key == key) return i;
        }
    }
    V* Find(const API_Guid& key) {
        const size_t i = IndexOf(key);
        return i < slots_.size() ? &slots_[i].value : nullptr;
    }
    const V* Find(const API_Guid& key) const {
        const size_t i = IndexOf(key);
        return i < slots_.size() ? &slots_[i].value : nullptr;
    }
    // The value of the key, made (V()) when it is absent, and whether it was made. The key is not null.
    std::pair<V*, bool> Insert(const API_Guid& key) {
        const std::pair<size_t, bool> made = InsertSlot(key);
        return {ValueAt(made.first), made.second};
    }
    // The same answering the key's slot (valid until the next insertion or erasure).
    std::pair<size_t, bool> InsertSlot(const API_Guid& key) {
        if ((size_ + 1) * 4 > slots_.size() * 3) Grow();
        size_t i = Home(key);
        for (; !IsNull(slots_[i].key); i = Next(i))
            if (slots_[i].key == key) return {i, false};
        // The lane's last empty slot is not taken: it ends the lookups of absent keys.
        if (lanes_[Lane(key)] + 1 == LaneLength()) {
            Grow();
            for (i = Home(key); !IsNull(slots_[i].key);) i = Next(i);
        }
        slots_[i].key = key;
        ++lanes_[Lane(key)];
        ++size_;
        return {i, true};
    }
    // False when the key is absent. Slots after it may move back.
    bool Erase(const API_Guid& key) {
        size_t hole = IndexOf(key);
        if (hole >= slots_.size()) return false;
        slots_[hole] = Slot();
        --lanes_[Lane(key)];
        --size_;
        // Every slot of the lane's run after the hole that may sit in it (its home is not between the hole and it)
        // moves back, so that no lookup meets an empty slot before its key.
        for (size_t i = Next(hole); !IsNull(slots_[i].key); i = Next(i)) {
            const size_t home = Home(slots_[i].key);
            const bool stays = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (stays) continue;
            slots_[hole] = std::move(slots_[i]);
            slots_[i] = Slot();
            hole = i;
        }
        return true;
    }

    // The slots in array order, for walks: empty ones have a null key.
    size_t capacity() const { return slots_.size(); }
    const Slot& SlotAt(size_t i) const { return slots_[i]; }
    // The value in a slot that holds a key.
    V* ValueAt(size_t i) {
        if constexpr (std::is_void_v<V>)
            return nullptr;
        else
            return &slots_[i].value;
    }
    static bool IsNull(const API_Guid& g) {
        uint64_t x[2];
        std::memcpy(x, &g, sizeof x);
        return (x[0] | x[1]) == 0;
    }

private:
    static constexpr size_t kLanes = size_t(1) << GuidHash::kRunBits;
    static constexpr size_t kLeastCapacity = 4 * kLanes;
    static size_t Lane(const API_Guid& key) { return GuidHash()(key) & (kLanes - 1); }
    size_t Mask() const { return slots_.size() - 1; }
    size_t Home(const API_Guid& key) const { return GuidHash()(key) & Mask(); }
    size_t Next(size_t i) const { return (i + kLanes) & Mask(); }
    size_t LaneLength() const { return slots_.size() / kLanes; }
    // Twice the room, or more while a lane would have no empty slot after one more key.
    void Grow() {
        size_t capacity = slots_.empty() ? kLeastCapacity : slots_.size() * 2;
        size_t fullest = 0;
        for (size_t n : lanes_) fullest = std::max(fullest, n);
        while (fullest + 2 > capacity / kLanes) capacity *= 2;
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.resize(capacity);
        for (Slot& s : old) {
            if (IsNull(s.key)) continue;
            size_t i = Home(s.key);
            while (!IsNull(slots_[i].key)) i = Next(i);
            slots_[i] = std::move(s);
        }
    }

    std::vector<Slot> slots_;    // a power of two of them, at most three quarters used
    size_t lanes_[kLanes] = {};  // keys in each lane
    size_t size_ = 0;
};

// A set of GUIDs (the null one too).
class GuidSet {
public:
    size_t count(const API_Guid& g) const {
        return GuidTable<void>::IsNull(g) ? hasNull_ : table_.IndexOf(g) < table_.capacity();
    }
    bool insert(const API_Guid& g) {
        if (GuidTable<void>::IsNull(g)) return !std::exchange(hasNull_, true);
        return table_.Insert(g).second;
    }
    template <typename It>
    void insert(It first, It last) {
        for (; first != last; ++first) insert(*first);
    }
    size_t erase(const API_Guid& g) {
        if (GuidTable<void>::IsNull(g)) return std::exchange(hasNull_, false) ? 1 : 0;
        return table_.Erase(g) ? 1 : 0;
    }
    void clear() {
        table_.clear();
        hasNull_ = false;
    }
    void swap(GuidSet& other) {
        std::swap(table_, other.table_);
        std::swap(hasNull_, other.hasNull_);
    }
    size_t size() const { return table_.size() + (hasNull_ ? 1 : 0); }

private:
    GuidTable<void> table_;
    bool hasNull_ = false;
};
