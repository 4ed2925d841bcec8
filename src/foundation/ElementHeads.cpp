/*
 * Stores each head as a small item, kept in fixed-size chunks, plus the number of a shared shape,
 * which is the head with its GUID and stamp cleared. ShapeOf finds or adds that shape, first
 * against the last one met and then through a hash index checked byte for byte. operator[] puts
 * the GUID and stamp back on a copy of the shape. RemoveIf compacts items in place and Truncate
 * then drops the surplus chunks.
 */
#include "foundation/ElementHeads.hpp"

#include <cstring>

namespace {
// The stamp is copied as eight raw bytes, so it must lie inside the head.
static_assert(offsetof(API_Elem_Head, modiStamp) + sizeof(int64_t) <= sizeof(API_Elem_Head), "stamp in the head");

uint64_t HashOf(const API_Elem_Head& head) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&head);
    uint64_t h = 1469598103934665603ull;
    // FNV-1a over every byte of the shape; heads with equal hashes are still compared in full.
    for (size_t i = 0; i < sizeof head; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

bool SameBytes(const API_Elem_Head& a, const API_Elem_Head& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

ElementHeads::ElementHeads(const QV_List<API_Elem_Head>& list) {
    for (int32_t i = 0; i < list.GetCount(); ++i) Insert(list[i]);
}

API_Elem_Head ElementHeads::operator[](int32_t i) const {
    const Item& item = At(size_t(i));
    API_Elem_Head head = shapes_[item.shape];
    head.guid = item.guid;
    std::memcpy(&head.modiStamp, item.stamp, sizeof head.modiStamp);
    return head;
}

uint32_t ElementHeads::ShapeOf(const API_Elem_Head& head) {
    API_Elem_Head shape = head;
    shape.guid = API_Guid();
    shape.modiStamp = 0;
    if (lastShape_ < shapes_.size() && SameBytes(shapes_[lastShape_], shape)) return lastShape_;
    const uint64_t hash = HashOf(shape);
    const auto range = shapesByHash_.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it)
        if (SameBytes(shapes_[it->second], shape)) return lastShape_ = it->second;
    shapes_.push_back(shape);
    lastShape_ = uint32_t(shapes_.size() - 1);
    shapesByHash_.emplace(hash, lastShape_);
    return lastShape_;
}

void ElementHeads::Insert(const API_Elem_Head& head) {
    Item item;
    item.guid = head.guid;
    std::memcpy(item.stamp, &head.modiStamp, sizeof item.stamp);
    item.shape = ShapeOf(head);
    // A new chunk, reserved once to kChunk, is started each time the count reaches a chunk
    // boundary.
    if (count_ % kChunk == 0 && count_ / kChunk == chunks_.size()) {
        chunks_.emplace_back();
        chunks_.back().reserve(kChunk);
    }
    chunks_[count_ / kChunk].push_back(item);
    ++count_;
}

void ElementHeads::Truncate(size_t count) {
    count_ = count;
    // Count 20000 keeps two chunks, the second cut to 20000 - 16384 = 3616 items; count 0 keeps
    // none.
    const size_t chunks = (count + kChunk - 1) / kChunk;
    chunks_.resize(chunks);
    if (chunks > 0) chunks_.back().resize(count - (chunks - 1) * kChunk);
}

void ElementHeads::Clear() {
    // Swapping with empty vectors frees their memory, which clear() alone would keep.
    std::vector<std::vector<Item>>().swap(chunks_);
    count_ = 0;
    std::vector<API_Elem_Head>().swap(shapes_);
    shapesByHash_.clear();
    lastShape_ = 0;
}

QV_List<API_Elem_Head> ElementHeads::ToList() const {
    QV_List<API_Elem_Head> list;
    // If the list cannot be sized, it comes back empty.
    if (!list.SetSize(GetCount())) return list;
    for (int32_t i = 0; i < GetCount(); ++i) list[i] = (*this)[i];
    return list;
}
