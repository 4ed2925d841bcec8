#pragma once
// The project's elements by GUID: this host's own elements by the serial their GUID carries, in blocks of slots
// side by side (a lookup reads one slot; an import's million points take two thousand blocks, not a million), any
// other in a hash table (a lookup costs the same at any project size). Walking them meets them in
// no particular order, with their creation order kept per database and per type as they come and
// go, so that listing them (all, or one type in the current database) walks only what it lists and sorts nothing.
// An element's type, database and creation serial never change once it is stored; its name (the one a script or
// test gives it) changes only through SetName, so that the names are kept by name too and finding one walks
// nothing.
#include "APIDefs.hpp"
#include "project/CreationOrder.hpp"
#include "project/GuidTable.hpp"
#include "project/Guids.hpp"
#include "project/StoredElement.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct GuidTypeLess {
    bool operator()(const std::pair<API_Guid, API_ElemTypeID>& a, const std::pair<API_Guid, API_ElemTypeID>& b) const {
        const GuidLess less;
        if (less(a.first, b.first)) return true;
        if (less(b.first, a.first)) return false;
        return a.second < b.second;
    }
};

class ElementStore {
public:
    // An element as a walk meets it: its GUID and the element. This host's elements are kept without their GUID
    // (their serial, the place they stand at, gives it back): sixteen bytes each of an import's million points.
    struct value_type {
        API_Guid first;
        const StoredElement& second;
    };

    // Walks the elements in the table's order (no particular one).
    class const_iterator {
    public:
        struct Arrow {
            value_type entry;
            const value_type* operator->() const { return &entry; }
        };
        const_iterator(const ElementStore* store, size_t slot) : store_(store), slot_(slot) { Skip(); }
        value_type operator*() const { return {store_->GuidAt(slot_), *store_->ElementAt(slot_)}; }
        Arrow operator->() const { return {**this}; }
        // Where the element stands (see NodeAt).
        size_t Position() const { return slot_; }
        const_iterator& operator++() {
            ++slot_;
            Skip();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return slot_ == other.slot_; }
        bool operator!=(const const_iterator& other) const { return slot_ != other.slot_; }

    private:
        void Skip() {
            while (slot_ < store_->capacity() && store_->ElementAt(slot_) == nullptr) ++slot_;
        }
        const ElementStore* store_;
        size_t slot_;
    };

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, capacity()); }
    const_iterator find(const API_Guid& guid) const { return const_iterator(this, PositionOf(guid)); }
    // Calls f(guid, element) for each element in the store's order, reading ahead: the elements' blocks, then the
    // record and user data each points to, are asked for some elements before f reads them, so that a walk over
    // millions of elements waits for memory a few times over, not once an element and block.
    template <typename F>
    void ForEachReadingAhead(F&& f) const {
        ForEachReadingAhead(0, capacity(), std::forward<F>(f));
    }
    // The same for the positions from `from` to before `to` (they run to capacity()): walks of ranges at once.
    template <typename F>
    void ForEachReadingAhead(size_t from, size_t to, F&& f) const {
        constexpr size_t kNode = 16, kParts = 8;  // how far ahead each level is asked for
        const size_t n = std::min(to, capacity());
        for (size_t i = from; i < n; ++i) {
            if (i + kNode < n) __builtin_prefetch(ElementAt(i + kNode));
            if (i + kParts < n)
                if (const StoredElement* ahead = ElementAt(i + kParts)) {
                    ahead->record.Prefetch();
                    if (ahead->userData) ahead->userData->bytes.Prefetch();
                }
            if (const StoredElement* v = ElementAt(i)) f(GuidAt(i), *v);
        }
    }
    size_t size() const { return bySerial_.count() + table_.size(); }
    // The positions an element may stand at: the serials the blocks reach, then the table's slots.
    size_t capacity() const { return bySerial_.size() + table_.capacity(); }
    bool empty() const { return size() == 0; }
    size_t count(const API_Guid& guid) const { return PositionOf(guid) < capacity() ? 1 : 0; }

    // The element to change in place (its type and database left as they are); the change must be made before the
    // next TypeStamp is asked for.
    StoredElement* FindMutable(const API_Guid& guid);
    // Stores the element under the GUID (in place of the one stored there); the GUID is not null.
    StoredElement& Put(const API_Guid& guid, StoredElement&& element);
    void Erase(const API_Guid& guid);
    void Erase(const_iterator it);
    // Erases the element and hands it over: an element deleted for good is moved, not copied (a terrain's mesh
    // is tens of megabytes).
    StoredElement Take(const_iterator it);

    // Every element in creation order.
    std::vector<API_Guid> InCreationOrder() const;
    // The elements of the databases (one or two) in creation order: of one type, or of every type (typeID 0).
    std::vector<API_Guid> InDatabases(const std::vector<API_Guid>& databases, API_ElemTypeID typeID) const;
    // The elements whose creation serial is from `first` to before `end`.
    std::vector<API_Guid> WithSerials(uint64_t first, uint64_t end) const;
    // The elements of every database whose type `wanted` takes, in creation order.
    std::vector<API_Guid> OfTypes(const std::function<bool(API_ElemTypeID)>& wanted) const;
    // How many elements of each type every database holds together.
    std::map<API_ElemTypeID, int64_t> CountByType() const;

    using NameIndex = std::map<std::string, std::set<API_Guid, GuidLess>>;
    // Names the element ("" takes its name away); false when no element has the GUID.
    bool SetName(const API_Guid& guid, const std::string& name);
    // Each name the elements carry, with the elements that carry it in GUID order.
    const NameIndex& Names() const { return byName_; }

    // A stamp of the store's elements of one type: a new one whenever one of them is stored, erased or handed out
    // to be changed (an undo does all three through this store), and two stores show one stamp for a type only when
    // one holds an unchanged copy of the other's elements of it. A count over a type's elements kept with the stamp
    // holds while the stamp does: the terrain's million points stay as they are while the road is built.
    uint64_t TypeStamp(API_ElemTypeID type) const { return stamps_.Of(type); }

private:
    // This host's elements by serial, in blocks of kBlock slots: a block is made when an element first lands in it
    // and given back when its last one goes (an import undone leaves none). An element stays where it is while the
    // store grows. Each element in a block of its own cost the allocator a call, sixteen bytes of its bookkeeping
    // and eight of a pointer to it, and an import's million points were spread as the heap had room.
    class SerialSlots {
    public:
        static constexpr size_t kBlock = 512;  // 64 KiB blocks: taken from the heap, below the size mapped apart
        static_assert(sizeof(StoredElement) <= 128, "an element's slot: what each of an import's points costs");

        SerialSlots() = default;
        SerialSlots(SerialSlots&& other) noexcept
            : blocks_(std::move(other.blocks_)), count_(std::exchange(other.count_, 0)) {}
        SerialSlots& operator=(SerialSlots&& other) noexcept {
            blocks_ = std::move(other.blocks_);
            count_ = std::exchange(other.count_, 0);
            return *this;
        }
        ~SerialSlots() = default;

        // The serials the blocks reach, and the elements in them.
        size_t size() const { return blocks_.size() * kBlock; }
        size_t count() const { return count_; }
        // The element of the serial, or null.
        StoredElement* At(size_t serial) const {
            const size_t b = serial / kBlock;
            return b < blocks_.size() && blocks_[b] ? blocks_[b]->At(serial % kBlock) : nullptr;
        }
        // Stores the element in the serial's slot, which is empty.
        StoredElement& Make(size_t serial, StoredElement&& element);
        // Destroys the element of the serial's slot, which holds one.
        void Drop(size_t serial);

    private:
        class Block {
        public:
            Block() = default;
            Block(const Block&) = delete;
            Block& operator=(const Block&) = delete;
            ~Block();
            StoredElement* At(size_t i) const { return (used_[i / 64] >> (i % 64) & 1) != 0 ? Slot(i) : nullptr; }
            StoredElement& Make(size_t i, StoredElement&& element);
            // Whether the block is left empty.
            bool Drop(size_t i);

        private:
            StoredElement* Slot(size_t i) const {
                return std::launder(
                    reinterpret_cast<StoredElement*>(const_cast<unsigned char*>(bytes_) + i * sizeof(StoredElement)));
            }
            uint64_t used_[kBlock / 64] = {};
            size_t count_ = 0;
            // Left as the heap gives it: a slot is written when its element is made.
            alignas(StoredElement) unsigned char bytes_[kBlock * sizeof(StoredElement)];
        };
        std::vector<std::unique_ptr<Block>> blocks_;
        size_t count_ = 0;
    };

    class TypeStamps {
    public:
        TypeStamps() { Fresh(); }
        TypeStamps(const TypeStamps&) = default;
        TypeStamps& operator=(const TypeStamps&) = default;
        // What is left of a store moved from holds no copy of anything: new stamps.
        TypeStamps(TypeStamps&& other) noexcept : stamps_(other.stamps_) { other.Fresh(); }
        TypeStamps& operator=(TypeStamps&& other) noexcept {
            stamps_ = other.stamps_;
            other.Fresh();
            return *this;
        }
        ~TypeStamps() = default;
        uint64_t Of(API_ElemTypeID type) const { return stamps_[Slot(type)]; }
        void Renew(API_ElemTypeID type) { stamps_[Slot(type)] = Next(); }

    private:
        static constexpr size_t kSlots = 128;  // the types up to API_LastElemTypeID; the last slot for any beyond
        static size_t Slot(API_ElemTypeID type) {
            return type >= 0 && size_t(type) < kSlots - 1 ? size_t(type) : kSlots - 1;
        }
        // Shared by every store, so that no two stores (or states of one) are ever given the same stamp.
        static uint64_t Next() {
            static std::atomic<uint64_t> next{1};
            return next.fetch_add(1, std::memory_order_relaxed);
        }
        void Fresh() { stamps_.fill(Next()); }
        std::array<uint64_t, kSlots> stamps_{};
    };

    // The slot of the element found last, tried first: the module asks for a listed element's filter, record and
    // user data one call after another, and each call finds it again. Checked against the slot's key, so a table
    // changed since answers as the table does; atomic, as ranges of a walk may look elements up at once. A copy of
    // the store starts without one.
    class LastSlot {
    public:
        LastSlot() = default;
        LastSlot(const LastSlot&) {}
        LastSlot& operator=(const LastSlot&) { return *this; }
        size_t Get() const { return slot_.load(std::memory_order_relaxed); }
        void Set(size_t slot) const { slot_.store(slot, std::memory_order_relaxed); }

    private:
        mutable std::atomic<size_t> slot_{SIZE_MAX};
    };
    size_t TableSlotOf(const API_Guid& guid) const {
        const size_t last = last_.Get();
        if (last < table_.capacity() && table_.SlotAt(last).key == guid && !GuidTable<void>::IsNull(guid)) return last;
        const size_t slot = table_.IndexOf(guid);
        if (slot < table_.capacity()) last_.Set(slot);
        return slot;
    }

    // The element's position, or capacity() when there is none.
    size_t PositionOf(const API_Guid& guid) const {
        uint32_t serial;
        if (ElementGuidSerial(guid, &serial) && bySerial_.At(serial) != nullptr) return serial;
        if (table_.empty()) return capacity();
        const size_t slot = TableSlotOf(guid);
        return slot < table_.capacity() ? bySerial_.size() + slot : capacity();
    }
    // The element at the position, or null.
    StoredElement* ElementAt(size_t position) const {
        return position < bySerial_.size() ? bySerial_.At(position)
                                           : table_.SlotAt(position - bySerial_.size()).value.get();
    }
    // The GUID of the element at the position.
    API_Guid GuidAt(size_t position) const {
        return position < bySerial_.size() ? HostGuid(uint32_t(position), kElementGuidKind)
                                           : table_.SlotAt(position - bySerial_.size()).key;
    }
    // Whether the blocks may reach the serial: no more than two slots a stored element, beside a few thousand
    // for any store (serials far beyond those stored go to the table).
    bool SerialsMayReach(uint32_t serial) const {
        return serial < bySerial_.size() || serial < 4096 || serial < 2 * (size() + 1);
    }

    void Index(const API_Guid& guid, const StoredElement& e);
    void Unindex(const API_Guid& guid, const StoredElement& e);
    void UnindexName(const API_Guid& guid, const std::string& name);
    // Merges lists by serial.
    static std::vector<API_Guid> Merged(const std::vector<const CreationOrder*>& lists);

    // The lists of the database's types.
    std::vector<const CreationOrder*> ListsOf(const API_Guid& database) const;

    // An element of this host is in the table only when the blocks did not reach its serial as it was stored.
    SerialSlots bySerial_;
    // Each element there in a block of its own, so that it stays where it is while the table grows.
    GuidTable<std::unique_ptr<StoredElement>> table_;
    // By database, then type: a database's elements are its types' lists merged (a list of every element beside
    // them would cost an import's million points 24 bytes more each).
    std::map<std::pair<API_Guid, API_ElemTypeID>, CreationOrder, GuidTypeLess> byType_;
    NameIndex byName_;
    LastSlot last_;
    TypeStamps stamps_;
};
