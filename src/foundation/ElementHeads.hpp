#pragma once
// A list of element heads kept compactly: each head as its GUID, its modification stamp and the number of its
// shape (the rest of its 112 bytes), the shapes kept once. The elements of one series of events differ mostly in
// those two fields alone, so that an import's million heads take 28 bytes each, not 112, and grow in chunks that
// are never copied whole. A head reads back byte for byte, by value.
#include "foundation/IndexIterator.hpp"
#include "foundation/QV_List.hpp"

#include "APIDefs.hpp"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class ElementHeads {
public:
    ElementHeads() = default;
    // The heads of a list, in its order (implicit: a step that takes heads takes a list too).
    ElementHeads(const QV_List<API_Elem_Head>& list);

    int32_t GetCount() const { return int32_t(count_); }
    bool IsEmpty() const { return count_ == 0; }
    API_Elem_Head operator[](int32_t i) const;
    // Appends the head.
    void Insert(const API_Elem_Head& head);
    // Empties the list and gives its memory back.
    void Clear();
    // Drops the heads for whose index `drop` answers true; the others keep their order.
    template <typename Drop>
    void RemoveIf(Drop drop) {
        size_t to = 0;
        for (size_t i = 0; i < count_; ++i) {
            if (drop(int32_t(i))) continue;
            if (to != i) At(to) = At(i);
            ++to;
        }
        Truncate(to);
    }
    // The heads as a list of the host's records.
    QV_List<API_Elem_Head> ToList() const;

    // Walks the heads in order, each read by value.
    using const_iterator = IndexIterator<ElementHeads, API_Elem_Head, int32_t>;
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, GetCount()); }

private:
    struct Item {
        API_Guid guid;
        uint32_t stamp[2];  // the modification stamp's bytes (four-byte words: the item stays 28 bytes)
        uint32_t shape;
    };
    static constexpr size_t kChunk = 1u << 14;

    Item& At(size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const Item& At(size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    uint32_t ShapeOf(const API_Elem_Head& head);
    void Truncate(size_t count);

    std::vector<std::vector<Item>> chunks_;  // each reserved to kChunk items once
    size_t count_ = 0;
    std::vector<API_Elem_Head> shapes_;  // heads with a null GUID and a zero stamp
    std::unordered_multimap<uint64_t, uint32_t> shapesByHash_;
    uint32_t lastShape_ = 0;  // the shape last met: a series' heads mostly share one
};
