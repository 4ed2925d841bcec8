#pragma once
// A byte string kept with its runs of zeros left out: the module's user-data records are fixed-width texts that
// are mostly zeros (a terrain point's 650 bytes pack into a dozen). It reads back byte for byte. Sixteen bytes
// wide: a packed form of at most fifteen bytes stands in the object itself (an import's million points allocate
// nothing for their records), a longer one in a block of its own; an empty string allocates nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class PackedBytes {
public:
    PackedBytes() = default;
    PackedBytes(const void* data, size_t size) { assign(data, size); }
    PackedBytes(std::string_view bytes) { assign(bytes.data(), bytes.size()); }
    PackedBytes(const std::string& bytes) { assign(bytes.data(), bytes.size()); }
    PackedBytes(const PackedBytes& other);
    PackedBytes(PackedBytes&& other) noexcept { Take(other); }
    PackedBytes& operator=(const PackedBytes& other);
    PackedBytes& operator=(PackedBytes&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    ~PackedBytes() { Release(); }

    void assign(const void* data, size_t size);
    size_t size() const;
    bool empty() const { return size() == 0; }
    // Writes the size() bytes to `out`.
    void CopyTo(void* out) const { CopyTo(out, size()); }
    // Writes the first `count` bytes (at most size()) to `out`: a field at the front of a record is read without
    // unpacking the rest.
    void CopyTo(void* out, size_t count) const;
    std::string str() const;
    // Asks the processor for the block ahead of a read.
    void Prefetch() const {
        if (words_[1] >> 56 == 0) __builtin_prefetch(Form());
    }

    friend bool operator==(const PackedBytes& a, const PackedBytes& b);
    friend bool operator!=(const PackedBytes& a, const PackedBytes& b) { return !(a == b); }
    friend bool operator==(const PackedBytes& a, std::string_view b) { return a.str() == b; }
    friend bool operator!=(const PackedBytes& a, std::string_view b) { return !(a == b); }
    friend bool operator==(const PackedBytes& a, const std::string& b) { return a == std::string_view(b); }
    friend bool operator!=(const PackedBytes& a, const std::string& b) { return !(a == b); }

private:
    // The block: the byte count and the packed length, then the packed form: pieces of a run of zeros and a run of
    // literal bytes, each with its two lengths before it; the zeros after the last piece are implied by the count.
    // Every number is written in base 128, seven bits a byte, the last byte without its high bit.
    struct Head {
        size_t size = 0;
        size_t packedLength = 0;
        const uint8_t* packed = nullptr;
    };
    Head ReadHead() const;
    // The packed form with its two numbers: in the object (its length in the last byte) or in the block.
    const uint8_t* Form() const;
    void Store(const uint8_t* form, size_t length);
    void Release();
    void Take(PackedBytes& other) {
        words_[0] = other.words_[0];
        words_[1] = other.words_[1];
        other.words_[0] = other.words_[1] = 0;
    }
    static constexpr size_t kInline = 15;
    // The form's bytes and its length in the last byte (1 to 15), or the block's address in the first word and a
    // zero last byte (a null address: empty).
    uint64_t words_[2] = {0, 0};
};
