#pragma once
// An element's record as the project keeps it: the head as it is, and of the 912 bytes after it only those up to
// the last one that is not zero (a hotspot's part is a few dozen bytes, the rest of the record is zeros). It reads
// back as the whole record, byte for byte.
#include "APIDefs.hpp"
#include "APIElements.hpp"

#include <cstdint>
#include <memory>

class ElementRecord {
public:
    API_Elem_Head header = {};

    ElementRecord() = default;
    ElementRecord(const API_Element& record) { *this = record; }
    ElementRecord(const ElementRecord& other);
    ElementRecord(ElementRecord&& other) noexcept : header(other.header) { Take(other); }
    ElementRecord& operator=(const ElementRecord& other);
    ElementRecord& operator=(ElementRecord&& other) noexcept {
        if (this != &other) {
            header = other.header;
            Release();
            Take(other);
        }
        return *this;
    }
    ElementRecord& operator=(const API_Element& record);
    ~ElementRecord() { Release(); }

    // The whole record.
    API_Element Get() const;
    // The whole record written straight into `out` (no record in between: a read of a million points).
    void CopyTo(API_Element* out) const;
    operator API_Element() const { return Get(); }
    // Changes the record through `edit` on the whole of it.
    template <typename F>
    void Edit(F&& edit) {
        API_Element r = Get();
        edit(r);
        *this = r;
    }
    bool SameAs(const API_Element& record) const;
    // Writes `count` bytes of the whole record from `offset` to `out`: a field read without the whole record.
    void CopyBytes(size_t offset, size_t count, void* out) const;
    // Asks the processor for the tail ahead of a read.
    void Prefetch() const { __builtin_prefetch(Tail()); }
    // A hash of the whole record's bytes.
    uint64_t Hash() const;

private:
    static constexpr size_t kTailCapacity = sizeof(API_Element) - sizeof(API_Elem_Head);
    static_assert(kTailCapacity < 65536, "the tail's size fits sixteen bits");
    static_assert(kTailCapacity % 8 == 0, "a tail rounded up to whole words stays inside the record");
    // A tail of up to three words stands in the record itself: a terrain point's twenty-four bytes took a block of
    // thirty-two besides, and an allocation, for each of an import's million points.
    static constexpr size_t kInlineWords = 3;
    bool InPlace() const { return size_ <= 8 * kInlineWords; }
    size_t TailSize() const { return size_; }
    const uint8_t* Tail() const { return InPlace() ? reinterpret_cast<const uint8_t*>(tail_.words) : tail_.block; }
    // Room for a tail of `size` bytes in whole words (a block kept when it has as many): where to write them.
    uint8_t* Room(size_t size);
    void Release();
    void Take(ElementRecord& other) {
        tail_ = other.tail_;
        size_ = other.size_;
        other.tail_ = Storage();
        other.size_ = 0;
    }
    // The bytes from the end of the head on, up to the last one that is not zero, in whole words (zeros after
    // them), and their count: in place up to three words, else in a block of their own (a plain pointer, so that a
    // leak checker sees the block is held); none when they are all zero.
    union Storage {
        uint8_t* block;
        uint64_t words[kInlineWords];
    };
    Storage tail_ = Storage();
    uint16_t size_ = 0;
};
