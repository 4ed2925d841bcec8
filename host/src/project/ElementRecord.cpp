#include "project/ElementRecord.hpp"

#include "project/Guids.hpp"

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

void ElementRecord::ReleaseRest() {
    delete[] reinterpret_cast<uint64_t*>(rest_);
    rest_ = nullptr;
}

API_Guid ElementRecord::Guid() const {
    if (guidForm_ == kSerialGuid) return HostGuid(serial_, kElementGuidKind);
    API_Guid guid = APINULLGuid;
    if (guidForm_ == kGuidInRest) std::memcpy(&guid, rest_, sizeof guid);
    return guid;
}

void ElementRecord::WriteHead(API_Elem_Head* head) const {
    uint8_t* out = reinterpret_cast<uint8_t*>(head);
    std::memcpy(out, kept_, kFrontEnd);
    std::memcpy(out + kMiddle, kept_ + kFrontEnd, kMiddleEnd - kMiddle);
    if (rest_ != nullptr) {
        std::memcpy(out + kFrontEnd, rest_, kMiddle - kFrontEnd);
        std::memcpy(out + kMiddleEnd, rest_ + (kMiddle - kFrontEnd), sizeof(API_Elem_Head) - kMiddleEnd);
    } else {
        std::memset(out + kFrontEnd, 0, kMiddle - kFrontEnd);
        std::memset(out + kMiddleEnd, 0, sizeof(API_Elem_Head) - kMiddleEnd);
    }
    if (guidForm_ != kGuidInRest) {
        const API_Guid guid = Guid();
        std::memcpy(out + kFrontEnd, &guid, sizeof guid);
    }
}

void ElementRecord::SetHead(const API_Elem_Head& head) {
    const uint8_t* in = reinterpret_cast<const uint8_t*>(&head);
    std::memcpy(kept_, in, kFrontEnd);
    std::memcpy(kept_ + kFrontEnd, in + kMiddle, kMiddleEnd - kMiddle);
    uint32_t serial = 0;
    if (head.guid == APINULLGuid) {
        guidForm_ = kNullGuid;
    } else if (ElementGuidSerial(head.guid, &serial)) {
        guidForm_ = kSerialGuid;
    } else {
        guidForm_ = kGuidInRest;
    }
    serial_ = serial;
    // The rest's bytes but the GUID's when it is kept as a serial (or null: zeros either way).
    const size_t restFrom = guidForm_ == kGuidInRest ? kFrontEnd : size_t(kRestGroup);
    const bool anyRest = KeptLength(in + restFrom, kMiddle - restFrom) != 0 ||
        KeptLength(in + kMiddleEnd, sizeof(API_Elem_Head) - kMiddleEnd) != 0;
    if (!anyRest) {
        ReleaseRest();
        return;
    }
    if (rest_ == nullptr) rest_ = reinterpret_cast<uint8_t*>(new uint64_t[kRest / 8]);
    std::memcpy(rest_, in + kFrontEnd, kMiddle - kFrontEnd);
    if (guidForm_ != kGuidInRest) std::memset(rest_, 0, sizeof(API_Guid));
    std::memcpy(rest_ + (kMiddle - kFrontEnd), in + kMiddleEnd, sizeof(API_Elem_Head) - kMiddleEnd);
}

ElementRecord::ElementRecord(const ElementRecord& other) {
    std::memcpy(kept_, other.kept_, sizeof kept_);
    serial_ = other.serial_;
    guidForm_ = other.guidForm_;
    if (other.rest_ != nullptr) {
        rest_ = reinterpret_cast<uint8_t*>(new uint64_t[kRest / 8]);
        std::memcpy(rest_, other.rest_, kRest);
    }
    const size_t size = other.TailSize();
    if (size > 0) std::memcpy(Room(size), other.Tail(), (size + 7) / 8 * 8);
}

ElementRecord& ElementRecord::operator=(const ElementRecord& other) {
    if (this != &other) *this = ElementRecord(other);
    return *this;
}

ElementRecord& ElementRecord::operator=(const API_Element& record) {
    API_Elem_Head head;
    std::memcpy(&head, record.bytes, sizeof head);
    SetHead(head);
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
    WriteHead(reinterpret_cast<API_Elem_Head*>(out->bytes));
    uint8_t* tail = out->bytes + sizeof(API_Elem_Head);
    const size_t size = TailSize();
    if (size > 0) std::memcpy(tail, Tail(), size);
    std::memset(tail + size, 0, kTailCapacity - size);
}

void ElementRecord::CopyBytes(size_t offset, size_t count, void* out) const {
    uint8_t* o = static_cast<uint8_t*>(out);
    if (count > 0 && offset < sizeof(API_Elem_Head)) {
        const API_Elem_Head head = Head();
        const size_t n = std::min(count, sizeof head - offset);
        std::memcpy(o, reinterpret_cast<const uint8_t*>(&head) + offset, n);
        o += n;
        offset += n;
        count -= n;
    }
    if (count == 0) return;
    const size_t from = offset - sizeof(API_Elem_Head), size = TailSize();
    const size_t kept = from < size ? std::min(count, size - from) : 0;
    if (kept > 0) std::memcpy(o, Tail() + from, kept);
    std::memset(o + kept, 0, count - kept);
}

bool ElementRecord::SameAs(const API_Element& record) const {
    const API_Elem_Head head = Head();
    if (std::memcmp(&head, record.bytes, sizeof head) != 0) return false;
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
    const API_Elem_Head head = Head();
    add(reinterpret_cast<const uint8_t*>(&head), sizeof head);
    const size_t size = TailSize();
    if (size > 0) add(Tail(), size);
    // The zeros after the tail are implied by its length (it ends at the last byte that is not zero).
    const uint64_t length = size;
    add(reinterpret_cast<const uint8_t*>(&length), sizeof length);
    return h;
}
