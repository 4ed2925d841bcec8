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
    ElementRecord(ElementRecord&& other) noexcept : header(other.header), tail_(other.tail_), size_(other.size_) {
        other.tail_ = nullptr;
        other.size_ = 0;
    }
    ElementRecord& operator=(const ElementRecord& other);
    ElementRecord& operator=(ElementRecord&& other) noexcept {
        if (this != &other) {
            header = other.header;
            Release();
            tail_ = other.tail_;
            size_ = other.size_;
            other.tail_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }
    ElementRecord& operator=(const API_Element& record);
    ~ElementRecord() { Release(); }

    // The whole record.
    API_Element Get() const;
    // The whole record written over `out`: a caller's record filled in place, with no second kilobyte copied.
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
    size_t TailSize() const { return size_; }
    const uint8_t* Tail() const { return tail_; }
    // A block for `size` bytes, rounded up to whole words.
    void Allocate(size_t size);
    void Release();
    // The bytes from the end of the head on, up to the last one that is not zero, in a block of whole words (zeros
    // after them), and their count: a terrain point's twenty-four bytes take a block of twenty-four, with no count in
    // front that made it one of forty; none when they are all zero. The address stays a plain pointer, so that a
    // leak checker sees the block is held.
    uint8_t* tail_ = nullptr;
    uint16_t size_ = 0;
};
