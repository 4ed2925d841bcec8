#include "project/PackedBytes.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// Zeros inside a literal run cost a byte each; a run of zeros cuts the literal only when it saves bytes.
constexpr size_t kMinZeroRun = 4;

void PutNumber(std::vector<uint8_t>& out, size_t n) {
    while (n >= 0x80) {
        out.push_back(uint8_t(n | 0x80));
        n >>= 7;
    }
    out.push_back(uint8_t(n));
}

// The same into a buffer with room for ten bytes; the end of what it wrote.
uint8_t* PutNumber(uint8_t* out, size_t n) {
    while (n >= 0x80) {
        *out++ = uint8_t(n | 0x80);
        n >>= 7;
    }
    *out++ = uint8_t(n);
    return out;
}

uint64_t WordAt(const uint8_t* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// The first byte from `i` on that is not zero (`size` when none), thirty-two and then eight at a time over the long
// runs of zeros, the words read straight into registers.
size_t SkipZeros(const uint8_t* in, size_t i, size_t size) {
    for (; i + 32 <= size; i += 32) {
        const uint8_t* p = in + i;
        if ((WordAt(p) | WordAt(p + 8) | WordAt(p + 16) | WordAt(p + 24)) != 0) break;
    }
    while (i + 8 <= size && WordAt(in + i) == 0) i += 8;
    while (i < size && in[i] == 0) ++i;
    return i;
}

size_t GetNumber(const uint8_t*& p) {
    size_t n = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        n |= size_t(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return n;
    }
}

}  // namespace

const uint8_t* PackedBytes::Form() const {
    if (words_[1] >> 56 != 0) return reinterpret_cast<const uint8_t*>(words_);
    return reinterpret_cast<const uint8_t*>(uintptr_t(words_[0]));
}

void PackedBytes::Release() {
    if (words_[1] >> 56 == 0) delete[] reinterpret_cast<uint8_t*>(uintptr_t(words_[0]));
    words_[0] = words_[1] = 0;
}

void PackedBytes::Store(const uint8_t* form, size_t length) {
    Release();
    if (length <= kInline) {
        std::memcpy(words_, form, length);
        words_[1] |= uint64_t(length) << 56;
        return;
    }
    uint8_t* block = new uint8_t[length];
    std::memcpy(block, form, length);
    words_[0] = uint64_t(reinterpret_cast<uintptr_t>(block));
}

PackedBytes::Head PackedBytes::ReadHead() const {
    Head h;
    const uint8_t* p = Form();
    if (p == nullptr) return h;
    h.size = GetNumber(p);
    h.packedLength = GetNumber(p);
    h.packed = p;
    return h;
}

PackedBytes::PackedBytes(const PackedBytes& other) {
    const uint8_t* form = other.Form();
    if (form == nullptr) return;
    const Head h = other.ReadHead();
    Store(form, size_t(h.packed - form) + h.packedLength);
}

PackedBytes& PackedBytes::operator=(const PackedBytes& other) {
    if (this != &other) *this = PackedBytes(other);
    return *this;
}

size_t PackedBytes::size() const { return ReadHead().size; }

void PackedBytes::assign(const void* data, size_t size) {
    Release();
    if (size == 0) return;
    const uint8_t* in = static_cast<const uint8_t*>(data);
    // The two numbers go in front of the pieces, ten bytes each at most: room for them is left there, so that the
    // pieces are not moved to make it.
    constexpr size_t kHeadRoom = 20;
    static thread_local std::vector<uint8_t> packed;
    packed.assign(kHeadRoom, 0);
    size_t i = 0;
    while (i < size) {
        const size_t zerosFrom = i;
        i = SkipZeros(in, i, size);
        if (i == size) break;  // the zeros at the end are implied
        const size_t literalFrom = i;
        // A literal run ends at the end or at a run of zeros long enough to leave out.
        size_t end = i;
        while (end < size) {
            // The literal bytes up to the next zero, found as the C library finds one.
            const void* zero = std::memchr(in + end, 0, size - end);
            if (zero == nullptr) {
                end = size;
                break;
            }
            end = size_t(static_cast<const uint8_t*>(zero) - in);
            const size_t z = SkipZeros(in, end, size);
            if (z == size || z - end >= kMinZeroRun) break;
            end = z;
        }
        PutNumber(packed, literalFrom - zerosFrom);
        PutNumber(packed, end - literalFrom);
        packed.insert(packed.end(), in + literalFrom, in + end);
        i = end;
    }
    uint8_t head[kHeadRoom];
    const size_t headSize = PutNumber(head, size) - head;
    const size_t headLength = PutNumber(head + headSize, packed.size() - kHeadRoom) - head;
    uint8_t* form = packed.data() + kHeadRoom - headLength;
    std::memcpy(form, head, headLength);
    Store(form, packed.size() - (kHeadRoom - headLength));
}

void PackedBytes::CopyTo(void* out, size_t count) const {
    if (Form() == nullptr) return;
    uint8_t* o = static_cast<uint8_t*>(out);
    const Head h = ReadHead();
    const size_t total = std::min(count, h.size);
    const uint8_t* p = h.packed;
    const uint8_t* const end = p + h.packedLength;
    size_t at = 0;
    while (p < end && at < total) {
        const size_t zeros = std::min(GetNumber(p), total - at);
        const size_t literal = GetNumber(p);
        std::memset(o + at, 0, zeros);
        at += zeros;
        const size_t copied = std::min(literal, total - at);
        std::memcpy(o + at, p, copied);
        p += literal;
        at += copied;
    }
    std::memset(o + at, 0, total - at);
}

std::string PackedBytes::str() const {
    std::string s(size(), '\0');
    CopyTo(s.data());
    return s;
}

bool operator==(const PackedBytes& a, const PackedBytes& b) {
    // One byte string has one packed form.
    const PackedBytes::Head x = a.ReadHead(), y = b.ReadHead();
    if (x.size != y.size || x.packedLength != y.packedLength) return false;
    return x.packedLength == 0 || std::memcmp(x.packed, y.packed, x.packedLength) == 0;
}
