#pragma once
// An element's record as the project keeps it: of the head, the fields an element sets in place and the rest
// (its GUID when this host did not make it, the group, the reserved bytes) in a block made only when one of them is
// not zero; of the 912 bytes after the head only those up to the last one that is not zero (a hotspot's part is a
// few dozen bytes, the rest of the record is zeros). It reads back as the whole record, byte for byte.
#include "APIDefs.hpp"
#include "APIElements.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

class ElementRecord {
public:
    ElementRecord() = default;
    ElementRecord(const API_Element& record) { *this = record; }
    ElementRecord(const ElementRecord& other);
    ElementRecord(ElementRecord&& other) noexcept { Take(other); }
    ElementRecord& operator=(const ElementRecord& other);
    ElementRecord& operator=(ElementRecord&& other) noexcept {
        if (this != &other) {
            Release();
            ReleaseRest();
            Take(other);
        }
        return *this;
    }
    ElementRecord& operator=(const API_Element& record);
    ~ElementRecord() {
        Release();
        ReleaseRest();
    }

    // The head, whole.
    API_Elem_Head Head() const {
        API_Elem_Head head;
        WriteHead(&head);
        return head;
    }
    // Fields of the head read without the whole of it (walks over every element ask for them).
    API_ElemTypeID TypeID() const { return Field<API_ElemTypeID>(offsetof(API_Elem_Head, typeID)); }
    int32_t Layer() const { return Field<int32_t>(offsetof(API_Elem_Head, layer)); }
    int16_t FloorInd() const { return Field<int16_t>(offsetof(API_Elem_Head, floorInd)); }
    int64_t ModiStamp() const { return Field<int64_t>(offsetof(API_Elem_Head, modiStamp)); }
    API_Guid Guid() const;
    // Puts the head in place of the one kept; the rest of the record stays.
    void SetHead(const API_Elem_Head& head);
    // Changes the head through `edit` on the whole of it.
    template <typename F>
    void EditHead(F&& edit) {
        API_Elem_Head head = Head();
        edit(head);
        SetHead(head);
    }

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
    // The head's bytes kept in place: the type and variation, then from the modification stamp to the user data's
    // version (story, flags, drawing order, hotlink, layer) and four reserved bytes after it.
    static constexpr size_t kFrontEnd = offsetof(API_Elem_Head, guid);
    static constexpr size_t kMiddle = offsetof(API_Elem_Head, modiStamp);
    static constexpr size_t kMiddleEnd = offsetof(API_Elem_Head, userDataVersion) + 8;
    static constexpr size_t kKept = kFrontEnd + (kMiddleEnd - kMiddle);
    // The rest of the head in its block: the GUID, the group's GUID, the reserved bytes after the kept ones.
    static constexpr size_t kRestGroup = offsetof(API_Elem_Head, groupGuid);
    static constexpr size_t kRest = sizeof(API_Elem_Head) - kFrontEnd - (kMiddleEnd - kMiddle);
    static_assert(kKept == 40 && kRest == 72 && kRest % 8 == 0, "the head's kept bytes and its rest");
    static_assert(offsetof(API_Elem_Head, groupGuid) + sizeof(API_Guid) == kMiddle, "the rest's bytes stand together");

    static constexpr size_t kTailCapacity = sizeof(API_Element) - sizeof(API_Elem_Head);
    static_assert(kTailCapacity < 65536, "the tail's size fits sixteen bits");
    static_assert(kTailCapacity % 8 == 0, "a tail rounded up to whole words stays inside the record");
    // A tail of up to three words stands in the record itself: a terrain point's twenty-four bytes took a block of
    // thirty-two besides, and an allocation, for each of an import's million points.
    static constexpr size_t kInlineWords = 3;

    // Where a field of the head from the modification stamp on stands among the kept bytes.
    static constexpr size_t KeptAt(size_t offset) { return offset < kFrontEnd ? offset : offset - kMiddle + kFrontEnd; }
    template <typename T>
    T Field(size_t offset) const {
        T value;
        std::memcpy(&value, kept_ + KeptAt(offset), sizeof value);
        return value;
    }
    void WriteHead(API_Elem_Head* head) const;

    bool InPlace() const { return size_ <= 8 * kInlineWords; }
    size_t TailSize() const { return size_; }
    const uint8_t* Tail() const { return InPlace() ? reinterpret_cast<const uint8_t*>(tail_.words) : tail_.block; }
    // Room for a tail of `size` bytes in whole words (a block kept when it has as many): where to write them.
    uint8_t* Room(size_t size);
    void Release();
    void ReleaseRest();
    void Take(ElementRecord& other) {
        std::memcpy(kept_, other.kept_, sizeof kept_);
        tail_ = other.tail_;
        size_ = other.size_;
        rest_ = other.rest_;
        serial_ = other.serial_;
        guidForm_ = other.guidForm_;
        other.tail_ = Storage();
        other.size_ = 0;
        other.rest_ = nullptr;
        other.guidForm_ = kNullGuid;
    }
    // The bytes from the end of the head on, up to the last one that is not zero, in whole words (zeros after
    // them), and their count: in place up to three words, else in a block of their own (a plain pointer, so that a
    // leak checker sees the block is held); none when they are all zero.
    union Storage {
        uint8_t* block;
        uint64_t words[kInlineWords];
    };

    // The GUID: null, one this host made for an element (its serial kept), or any other (in the rest's block).
    enum : uint8_t { kNullGuid, kSerialGuid, kGuidInRest };

    alignas(8) uint8_t kept_[kKept] = {};
    Storage tail_ = Storage();
    // The head's rest, kRest bytes, when one of them is not zero (or the GUID is kept there): most elements have
    // no group and no reserved bytes.
    uint8_t* rest_ = nullptr;
    uint32_t serial_ = 0;
    uint16_t size_ = 0;
    uint8_t guidForm_ = kNullGuid;
};
