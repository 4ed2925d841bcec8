#include "project/ElementStore.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>

StoredElement* ElementStore::FindMutable(const API_Guid& guid) {
    const size_t position = PositionOf(guid);
    if (position >= capacity()) return nullptr;
    StoredElement& e = *ElementAt(position);
    stamps_.Renew(e.record.TypeID());
    return &e;
}

StoredElement& ElementStore::Put(const API_Guid& guid, StoredElement&& element) {
    // One stored in the table before the blocks reached its serial stays there.
    const size_t inTable = table_.empty() ? table_.capacity() : TableSlotOf(guid);
    uint32_t serial;
    StoredElement* stored = nullptr;
    if (inTable < table_.capacity()) {
        stored = table_.ValueAt(inTable)->get();
    } else if (ElementGuidSerial(guid, &serial) && SerialsMayReach(serial)) {
        stored = bySerial_.At(serial);
        if (stored == nullptr) {
            StoredElement& made = bySerial_.Make(serial, std::move(element));
            Index(guid, made);
            return made;
        }
    } else {
        const size_t slot = table_.InsertSlot(guid).first;
        // The element made is the one the next calls ask for (its observer, its user data).
        last_.Set(slot);
        std::unique_ptr<StoredElement>& node = *table_.ValueAt(slot);
        if (!node) {
            node = std::make_unique<StoredElement>(std::move(element));
            Index(guid, *node);
            return *node;
        }
        stored = node.get();
    }
    Unindex(guid, *stored);
    *stored = std::move(element);
    Index(guid, *stored);
    return *stored;
}

void ElementStore::Erase(const API_Guid& guid) {
    const auto it = find(guid);
    if (it != end()) Erase(it);
}

void ElementStore::Erase(const_iterator it) { Take(it); }

StoredElement ElementStore::Take(const_iterator it) {
    const API_Guid guid = it->first;
    const size_t position = it.Position();
    // Unindexed while its name and type are still there to read.
    Unindex(guid, it->second);
    StoredElement taken = std::move(*ElementAt(position));
    if (position < bySerial_.size()) {
        bySerial_.Drop(position);
    } else {
        table_.Erase(guid);
    }
    return taken;
}

StoredElement& ElementStore::SerialSlots::Make(size_t serial, StoredElement&& element) {
    const size_t b = serial / kBlock;
    if (b >= blocks_.size()) blocks_.resize(b + 1);
    // Not make_unique, which would zero the block's 64 KiB first: a slot is written when its element is made.
    if (!blocks_[b]) blocks_[b] = std::unique_ptr<Block>(new Block);
    ++count_;
    return blocks_[b]->Make(serial % kBlock, std::move(element));
}

void ElementStore::SerialSlots::Drop(size_t serial) {
    std::unique_ptr<Block>& block = blocks_[serial / kBlock];
    --count_;
    if (!block->Drop(serial % kBlock)) return;
    block.reset();
    // The blocks reach no further than the last element: an import undone leaves the store as it was.
    while (!blocks_.empty() && !blocks_.back()) blocks_.pop_back();
}

ElementStore::SerialSlots::Block::~Block() {
    for (size_t i = 0; i < kBlock && count_ > 0; ++i)
        if (At(i) != nullptr) Drop(i);
}

StoredElement& ElementStore::SerialSlots::Block::Make(size_t i, StoredElement&& element) {
    StoredElement* made = new (bytes_ + i * sizeof(StoredElement)) StoredElement(std::move(element));
    used_[i / 64] |= uint64_t(1) << (i % 64);
    ++count_;
    return *made;
}

bool ElementStore::SerialSlots::Block::Drop(size_t i) {
    Slot(i)->~StoredElement();
    used_[i / 64] &= ~(uint64_t(1) << (i % 64));
    return --count_ == 0;
}

void ElementStore::Index(const API_Guid& guid, const StoredElement& e) {
    stamps_.Renew(e.record.TypeID());
    byType_[{e.database, e.record.TypeID()}].Add(e.serial, guid);
    if (!e.Name().empty()) byName_[e.Name()].insert(guid);
}

void ElementStore::UnindexName(const API_Guid& guid, const std::string& name) {
    if (name.empty()) return;
    const auto it = byName_.find(name);
    if (it == byName_.end()) return;
    it->second.erase(guid);
    if (it->second.empty()) byName_.erase(it);
}

bool ElementStore::SetName(const API_Guid& guid, const std::string& name) {
    StoredElement* e = FindMutable(guid);
    if (e == nullptr) return false;
    UnindexName(guid, e->Name());
    e->memo.SetName(name);
    if (!name.empty()) byName_[name].insert(guid);
    return true;
}

void ElementStore::Unindex(const API_Guid& guid, const StoredElement& e) {
    stamps_.Renew(e.record.TypeID());
    UnindexName(guid, e.Name());
    const auto type = byType_.find({e.database, e.record.TypeID()});
    if (type != byType_.end()) {
        type->second.Remove(e.serial);
        if (type->second.Empty()) byType_.erase(type);
    }
}

std::vector<API_Guid> ElementStore::Merged(const std::vector<const CreationOrder*>& lists) {
    // One pass over all lists at once, the next serial taken from a heap of the lists' heads: a type's million
    // points are read once, however many small lists stand beside them.
    using Item = std::pair<uint64_t, API_Guid>;
    // One list with elements (a survey's points of one type in one database): read straight into the answer, with
    // no copy of the million serials beside it to merge.
    const CreationOrder* only = nullptr;
    size_t filled = 0;
    for (const CreationOrder* list : lists)
        if (!list->Empty()) {
            only = list;
            ++filled;
        }
    if (filled <= 1) {
        std::vector<API_Guid> out;
        if (only == nullptr) return out;
        out.reserve(only->Count());
        only->ForEach([&](uint64_t, const API_Guid& g) { out.push_back(g); });
        return out;
    }
    std::vector<std::vector<Item>> items(lists.size());
    size_t total = 0;
    for (size_t i = 0; i < lists.size(); ++i) {
        items[i].reserve(lists[i]->Count());
        lists[i]->ForEach([&](uint64_t serial, const API_Guid& g) { items[i].emplace_back(serial, g); });
        total += items[i].size();
    }
    std::vector<API_Guid> out;
    out.reserve(total);
    using Head = std::pair<uint64_t, size_t>;  // a list's next serial and the list
    std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
    std::vector<size_t> next(lists.size(), 0);
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].empty()) heads.emplace(items[i][0].first, i);
    while (!heads.empty()) {
        const size_t i = heads.top().second;
        heads.pop();
        out.push_back(items[i][next[i]].second);
        if (++next[i] < items[i].size()) heads.emplace(items[i][next[i]].first, i);
    }
    return out;
}

std::vector<const CreationOrder*> ElementStore::ListsOf(const API_Guid& database) const {
    std::vector<const CreationOrder*> lists;
    for (auto it = byType_.lower_bound({database, std::numeric_limits<API_ElemTypeID>::min()});
         it != byType_.end() && it->first.first == database; ++it)
        lists.push_back(&it->second);
    return lists;
}

std::vector<API_Guid> ElementStore::InCreationOrder() const {
    std::vector<const CreationOrder*> lists;
    for (const auto& kv : byType_) lists.push_back(&kv.second);
    return Merged(lists);
}

std::vector<API_Guid> ElementStore::InDatabases(const std::vector<API_Guid>& databases, API_ElemTypeID typeID) const {
    std::vector<const CreationOrder*> lists;
    for (const API_Guid& db : databases) {
        if (typeID == 0) {
            const std::vector<const CreationOrder*> all = ListsOf(db);
            lists.insert(lists.end(), all.begin(), all.end());
        } else {
            const auto it = byType_.find({db, typeID});
            if (it != byType_.end()) lists.push_back(&it->second);
        }
    }
    return Merged(lists);
}

std::vector<API_Guid> ElementStore::WithSerials(uint64_t first, uint64_t end) const {
    // Database by database, each in creation order.
    std::vector<API_Guid> out;
    std::vector<std::pair<uint64_t, API_Guid>> one;
    for (auto it = byType_.begin(); it != byType_.end();) {
        const API_Guid database = it->first.first;
        one.clear();
        for (; it != byType_.end() && it->first.first == database; ++it) it->second.InSerialRange(first, end, &one);
        std::sort(one.begin(), one.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& item : one) out.push_back(item.second);
    }
    return out;
}

std::vector<API_Guid> ElementStore::OfTypes(const std::function<bool(API_ElemTypeID)>& wanted) const {
    std::vector<const CreationOrder*> lists;
    for (const auto& kv : byType_)
        if (wanted(kv.first.second)) lists.push_back(&kv.second);
    return Merged(lists);
}

std::map<API_ElemTypeID, int64_t> ElementStore::CountByType() const {
    std::map<API_ElemTypeID, int64_t> counts;
    for (const auto& kv : byType_) counts[kv.first.second] += int64_t(kv.second.Count());
    return counts;
}
