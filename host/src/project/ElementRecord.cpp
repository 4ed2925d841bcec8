#include "project/ElementRecord.hpp"

#include <algorithm>
#include <cstring>

namespace {
uint64_t WordAt(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The length up to the last byte that is not zero. Most of a record is zeros behind a few dozen bytes: the zeros
// are passed thirty-two and then eight at a time, the words read straight into registers (read through an array,
// they went through the stack first).
size_t KeptLength(const uint8_t* bytes, size_t size) {
    while (size >= 32) {
        const uint8_t* p = bytes + size - 32;
        if ((WordAt(p) | WordAt(p + 8) | WordAt(p + 16) | WordAt(p + 24)) != 0) break;
        size -= 32;
    }
    while (size >= 8 && WordAt(bytes + size - 8) == 0) size -= 8;
    while (size > 0 && bytes[size - 1] == 0) --size;
    return size;
}
}  // namespace

uint8_t* ElementRecord::Room(size_t size) {
    const size_t words = (size + 7) / 8;
    if (words <= kInlineWords) {
        Release();
        size_ = uint16_t(size);
        return reinterpret_cast<uint8_t*>(tail_.words);
    }
    if (InPlace() || words != (TailSize() + 7) / 8) {
        Release();
        tail_.block = reinterpret_cast<uint8_t*>(new uint64_t[words]);
    }
    size_ = uint16_t(size);
    return tail_.block;
}

void ElementRecord::Release() {
    if (!InPlace()) delete[] reinterpret_cast<uint64_t*>(tail_.block);
    tail_ = Storage();
    size_ = 0;
}

ElementRecord::ElementRecord(const ElementRecord& other) : header(other.header) {
    const size_t size = other.TailSize();
    if (size > 0) std::memcpy(Room(size), other.Tail(), (size + 7) / 8 * 8);
}

ElementRecord& ElementRecord::operator=(const ElementRecord& other) {
    if (this != &other) *this = ElementRecord(other);
    return *this;
}

ElementRecord& ElementRecord::operator=(const API_Element& record) {
    std::memcpy(&header, record.bytes, sizeof header);
    const uint8_t* tail = record.bytes + sizeof(API_Elem_Head);
    const size_t size = KeptLength(tail, kTailCapacity);
    const size_t words = (size + 7) / 8;
    // Whole words, read one by one: the bytes after the last that is not zero are zeros up to the record's end,
    // and a copy of a few words costs no string instruction's start.
    uint8_t* out = Room(size);
    for (size_t w = 0; w < words; ++w) std::memcpy(out + 8 * w, tail + 8 * w, 8);
    return *this;
}

API_Element ElementRecord::Get() const {
    API_Element r;
    CopyTo(&r);
    return r;
}

void ElementRecord::CopyTo(API_Element* out) const {
    std::memcpy(out->bytes, &header, sizeof header);
    uint8_t* tail = out->bytes + sizeof(API_Elem_Head);
    const size_t size = TailSize();
    if (size > 0) std::memcpy(tail, Tail(), size);
    std::memset(tail + size, 0, kTailCapacity - size);
}

void ElementRecord::CopyBytes(size_t offset, size_t count, void* out) const {
    uint8_t* o = static_cast<uint8_t*>(out);
    for (; count > 0 && offset < sizeof header; --count) *o++ = reinterpret_cast<const uint8_t*>(&header)[offset++];
    if (count == 0) return;
    const size_t from = offset - sizeof header, size = TailSize();
    const size_t kept = from < size ? std::min(count, size - from) : 0;
    if (kept > 0) std::memcpy(o, Tail() + from, kept);
    std::memset(o + kept, 0, count - kept);
}

bool ElementRecord::SameAs(const API_Element& record) const {
    if (std::memcmp(&header, record.bytes, sizeof header) != 0) return false;
    const uint8_t* tail = record.bytes + sizeof(API_Elem_Head);
    const size_t size = TailSize();
    if (size > 0 && std::memcmp(Tail(), tail, size) != 0) return false;
    return KeptLength(tail + size, kTailCapacity - size) == 0;
}

uint64_t ElementRecord::Hash() const {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the head, the tail kept and its length
    const auto add = [&h](const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    add(reinterpret_cast<const uint8_t*>(&header), sizeof header);
    const size_t size = TailSize();
    if (size > 0) add(Tail(), size);
    // The zeros after the tail are implied by its length (it ends at the last byte that is not zero).
    const uint64_t length = size;
    add(reinterpret_cast<const uint8_t*>(&length), sizeof length);
    return h;
}
