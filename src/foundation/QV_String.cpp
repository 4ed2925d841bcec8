/*
 * Implements the UTF-16 string class. Byte texts come in through ConvertEncoding, with an ASCII
 * widening shortcut and encoding detection for files, and go out as multibyte blocks or
 * std::string. The string's own blocks are always made by AllocateExactly, which refuses 0 units
 * and counts above kMaxUnits, and installed by Adopt, which frees the previous block only after
 * the caller has copied or converted out of it. Slicing, trimming, case mapping and replacement
 * build a separate local string and Swap it into `out`, so `out` may be the source itself.
 * Comparison and search walk the terminated buffers unit by unit through a map that is either
 * Identity or CharLowerW. Free routines parse and classify decimal numbers in NUL-terminated
 * bytes.
 */
#include "foundation/QV_String.hpp"

#include "Win32.hpp"

#include <algorithm>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr uint32_t kMaxUnits = 0x3FFFFFFF;  // keeps unit and byte counts inside 32 bits
constexpr uint32_t kMaxFormatField = 400;   // width and precision cap of the number formatters
constexpr double kNoNumber = DBL_MAX;       // 1.7976931348623157e308: "no number"

// Encodings whose bytes 1 to 0x7F are those characters (UTF-7 is not: its '+' starts a run of others).
bool KeepsAscii(int32_t encoding) {
    switch (encoding) {
        case Encoding_System:
        case Encoding_UTF8:
        case Encoding_USASCII:
        case Encoding_MacRoman:
        case Encoding_Windows1252:
        case Encoding_ISO8859_1: return true;
        default: return false;
    }
}

// Accepts bytes 1 to 0x7F only; a zero byte or any byte from 0x80 sends the text to the code-page
// conversion instead of the widening copy in SetBytes.
bool AllAscii(const unsigned char* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
        if (bytes[i] == 0 || bytes[i] >= 0x80) return false;
    return true;
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }

// Per-unit maps handed to CompareRuns and FindUnits: Identity for exact matching, Lower for the
// no-case variants.
GS::UniChar Identity(GS::UniChar u) { return u; }
GS::UniChar Lower(GS::UniChar u) { return CharLowerW(u); }

// Number test over any NUL-terminated run of units (bytes or UTF-16).
template <typename Unit>
int32_t ClassifyUnits(const Unit* p) {
    if (p == nullptr) return 0;
    while (*p == ' ') ++p;
    if (*p == '+' || *p == '-') ++p;
    while (*p == ' ') ++p;
    if (*p == 0) return 0;
    bool separator = false;
    // Example: " - 12,5" passes the blanks, the sign and the blanks again, then digits with one
    // ',' followed by '5', giving 2; "12." gives 0 because its separator has no digit after it,
    // and "1.2.3" gives 0 at its second separator.
    for (; *p != 0; ++p) {
        if (IsDigit(static_cast<uint32_t>(*p))) continue;
        if ((*p == '.' || *p == ',') && !separator && IsDigit(static_cast<uint32_t>(p[1]))) {
            separator = true;
            continue;
        }
        return 0;
    }
    return separator ? 2 : 1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// storage helpers

bool QV_String::AllocateExactly(uint32_t units, GS::UniChar*& block) const {
    // The out block is nulled first, so callers see null on every failure; 0 units and counts
    // above kMaxUnits are refused before the memory manager is asked.
    block = nullptr;
    if (units == 0 || units > kMaxUnits) return false;
    block = static_cast<GS::UniChar*>(GS::MemoryManager::Allocate(GSSize(units) * GSSize(sizeof(GS::UniChar))));
    return block != nullptr;
}

void QV_String::Adopt(GS::UniChar* block, uint32_t newLength, uint32_t newCapacity) {
    // The same block may be adopted again without being freed; otherwise the old block is released
    // here, so the caller must already have copied out of it.
    if (block != buffer) GS::MemoryManager::Free(buffer);
    buffer = block;
    length = newLength;
    capacity = newCapacity;
}

// Builds `out` from `count` units (which may lie inside `out` itself): always with a buffer.
static void SetFromUnits(QV_String& out, const GS::UniChar* units, uint32_t count) {
    // The text is built in a separate string and swapped in, so `units` may point into `out`: the
    // old block is freed only when `result`, now holding it, is destroyed at return. Reserve(count
    // + 1) allocates even for count 0, so an empty result has a buffer; on allocation failure
    // `out` ends without buffer.
    QV_String result;
    if (result.Reserve(count + 1, false) && count > 0) result.AppendWide(units, count);
    out.Swap(result);
}

// ---------------------------------------------------------------------------------------------------------
// construction, assignment

QV_String::QV_String(const QV_String& other) {
    // A source without buffer leaves this string without buffer too; an allocation failure below
    // does the same, since nothing here throws.
    if (other.buffer == nullptr) return;
    GS::UniChar* block = nullptr;
    // Exactly length + 1 units: the copy's capacity fits its text and terminator, whatever the
    // source's capacity was.
    if (!AllocateExactly(other.length + 1, block)) return;
    std::memcpy(block, other.buffer, size_t(other.length) * sizeof(GS::UniChar));
    block[other.length] = 0;
    Adopt(block, other.length, other.length + 1);
}

QV_String::QV_String(const void* bytes, uint32_t byteCount, int32_t encoding) { SetBytes(bytes, byteCount, encoding); }

QV_String::QV_String(const char* bytes, int32_t encoding) { SetBytes(bytes, 0, encoding); }

QV_String& QV_String::operator=(const QV_String& other) {
    if (this == &other) return *this;
    if (other.buffer == nullptr) {
        Clear();
        return *this;
    }
    // Reserve keeps this buffer when its capacity already suffices, so a larger buffer is reused;
    // when it fails it has already cleared the string.
    if (!Reserve(other.length + 1, false)) return *this;
    std::memmove(buffer, other.buffer, size_t(other.length) * sizeof(GS::UniChar));
    length = other.length;
    buffer[length] = 0;
    return *this;
}

QV_String& QV_String::operator=(const char* bytes) {
    SetBytes(bytes, 0, Encoding_System);
    return *this;
}

bool QV_String::SetBytes(const void* bytes, uint32_t byteCount, int32_t encoding) {
    if (bytes == nullptr) {
        Clear();
        return true;
    }
    const auto* ascii = static_cast<const unsigned char*>(bytes);
    // The ASCII shortcut needs an explicit count (a NUL-terminated text, byteCount 0, goes to the
    // converter) below kMaxUnits so byteCount + 1 cannot overflow, an encoding that keeps ASCII,
    // and no zero or high byte.
    if (byteCount != 0 && byteCount < kMaxUnits && KeepsAscii(encoding) && AllAscii(ascii, byteCount)) {
        // Plain ASCII is its own UTF-16: widened here, not measured and converted by the code page twice (a
        // point file's codes and comments come this way, one string a point).
        if (buffer == nullptr || capacity < byteCount + 1) {
            // Only a missing or too small buffer is replaced; Adopt with length 0 frees the old
            // block before the loop fills the new one.
            GS::UniChar* block = nullptr;
            if (!AllocateExactly(byteCount + 1, block)) return false;
            Adopt(block, 0, byteCount + 1);
        }
        for (uint32_t i = 0; i < byteCount; ++i) buffer[i] = GS::UniChar(ascii[i]);
        length = byteCount;
        buffer[length] = 0;
        return true;
    }
    // First pass measures: with no target the converter gives the byte size of the UTF-16 result,
    // terminator included, so anything below 2 bytes cannot even hold the terminator and counts as
    // failure.
    const int32_t size = ConvertEncoding(encoding, bytes, byteCount, Encoding_UTF16LE, nullptr, 0, true);
    if (size < 2) return false;
    // Example: three characters give size 8, so units is 4, the three text units plus the
    // terminator.
    const uint32_t units = uint32_t(size) / 2;
    if (buffer != nullptr && capacity >= units) {
        // Converted into the buffer in place; a conversion that fails writes nothing.
        const int32_t written =
            ConvertEncoding(encoding, bytes, byteCount, Encoding_UTF16LE, buffer, capacity * 2, true);
        if (written < 2) return false;
        // written counts the terminator too: 8 bytes give length 3.
        length = uint32_t(written) / 2 - 1;
        buffer[length] = 0;
        return true;
    }
    GS::UniChar* block = nullptr;
    // On failure the old buffer and text stay untouched, since the new block is adopted only after
    // a successful conversion.
    if (!AllocateExactly(units, block)) return false;
    const int32_t written = ConvertEncoding(encoding, bytes, byteCount, Encoding_UTF16LE, block, units * 2, true);
    if (written < 2) {
        GS::MemoryManager::Free(block);
        return false;
    }
    Adopt(block, uint32_t(written) / 2 - 1, units);
    buffer[length] = 0;
    return true;
}

int32_t QV_String::SetDetectEncoding(const void* bytes, uint32_t byteCount, bool analyse, int32_t defaultEncoding) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    // A null pointer is treated as an empty file, whatever byteCount says.
    if (b == nullptr) byteCount = 0;
    // Nothing found is selector 0, which std::max raises to Encoding_System so the text is still
    // decoded.
    auto decode = [this](const unsigned char* p, uint32_t n, int32_t encoding) {
        if (n == 0)
            SetBytes("", 0, Encoding_System);  // an empty text, with a buffer
        else
            SetBytes(p, n, std::max<int32_t>(encoding, Encoding_System));
    };

    int32_t bom = 0;
    // DetectBom reports the mark's length and its selector; the mark bytes are skipped so they do
    // not become a character of the text.
    const uint32_t markLength = DetectBom(b, byteCount, bom);
    if (markLength > 0) {
        decode(b + markLength, byteCount - markLength, bom);
        return bom;
    }
    if (!analyse) {
        decode(b, byteCount, defaultEncoding);
        return defaultEncoding;
    }

    int32_t found = 0;
    // UTF-32 needs a multiple of 4 bytes. Every 4-byte group read little-endian must be below
    // 0x110000, one past the last code point; for big-endian each group's first byte must be 0 and
    // its second at most 0x10. Little-endian is tested first, so a text fitting both is taken as
    // UTF32LE.
    if (byteCount % 4 == 0) {
        bool littleEndian = true;
        bool bigEndian = true;
        for (uint32_t i = 0; i < byteCount; i += 4) {
            const uint32_t unit =
                uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24;
            if (unit >= 0x110000) littleEndian = false;
            if (b[i] != 0 || b[i + 1] > 0x10) bigEndian = false;
        }
        if (littleEndian)
            found = Encoding_UTF32LE;
        else if (bigEndian)
            found = Encoding_UTF32BE;
    }
    // Zero-byte statistics: 2.0 * zeros / byteCount is the share of zero bytes among the even or
    // the odd positions. Example: "a\0b\0c\0" (6 bytes) has 3 odd zeros, so odd is 1.0 > 0.6 and
    // even is 0 < 0.2: UTF16LE.
    if (found == 0 && byteCount > 0) {
        uint32_t evenZeros = 0;
        uint32_t oddZeros = 0;
        for (uint32_t i = 0; i < byteCount; ++i)
            if (b[i] == 0) (i % 2 == 0 ? evenZeros : oddZeros)++;
        const double even = 2.0 * evenZeros / byteCount;
        const double odd = 2.0 * oddZeros / byteCount;
        if (even < 0.2 && odd > 0.6)
            found = Encoding_UTF16LE;
        else if (odd < 0.2 && even > 0.6)
            found = Encoding_UTF16BE;
    }
    // A null text is passed as an empty literal, so IsValidUtf8 never gets a null pointer.
    if (found == 0 && IsValidUtf8(b != nullptr ? b : reinterpret_cast<const unsigned char*>(""), byteCount, false))
        found = Encoding_UTF8;
    // Returns what was found, possibly 0, while the text itself is then decoded as the system
    // selector.
    decode(b, byteCount, found);
    return found;
}

// ---------------------------------------------------------------------------------------------------------
// concatenation and storage

QV_String operator+(const QV_String& a, const QV_String& b) {
    QV_String result;
    // Only when neither operand has a buffer does the result lack one; an empty operand with a
    // buffer still gives a result with a buffer.
    if (a.buffer == nullptr && b.buffer == nullptr) return result;
    // Summed in 64 bits so two long texts cannot wrap; an oversized or failed result comes back
    // empty without buffer.
    if (uint64_t(a.length) + b.length + 1 > kMaxUnits) return result;
    // One exact allocation, so the two appends below only copy.
    if (!result.Reserve(a.length + b.length + 1, false)) return result;
    result.AppendWide(a.buffer, a.length);
    result.AppendWide(b.buffer, b.length);
    return result;
}

// A null side converts to a string without buffer, which then counts as absent in the emptiness
// rule of the operator above.
QV_String operator+(const char* a, const QV_String& b) { return QV_String(a) + b; }

QV_String operator+(const QV_String& a, const char* b) { return a + QV_String(b); }

QV_String& QV_String::operator+=(const QV_String& other) {
    // AppendWide's rules apply: a source without buffer or of length 0 changes nothing, and an
    // allocation failure leaves this string empty without buffer.
    AppendWide(other.buffer, other.length);
    return *this;
}

QV_String& QV_String::operator+=(const char* bytes) {
    AppendBytes(bytes, 0, Encoding_System);
    return *this;
}

bool QV_String::AppendBytes(const void* bytes, uint32_t byteCount, int32_t encoding) {
    if (bytes == nullptr) return true;
    const int32_t size = ConvertEncoding(encoding, bytes, byteCount, Encoding_UTF16LE, nullptr, 0, true);
    if (size < 2) return false;
    const uint32_t units = uint32_t(size) / 2;  // terminator included
    // Example: length 3 and "ab" give size 6, units 3 and needed 6: three old units, two new ones
    // and the terminator.
    if (uint64_t(length) + units > kMaxUnits) return false;
    const uint32_t needed = length + units;
    if (buffer != nullptr && capacity >= needed) {
        // Converted straight after the old text; the room given is the free capacity in bytes.
        const int32_t written = ConvertEncoding(encoding, bytes, byteCount, Encoding_UTF16LE, buffer + length,
                                                (capacity - length) * 2, true);
        if (written < 2) return false;
        length += uint32_t(written) / 2 - 1;
        buffer[length] = 0;
        return true;
    }
    // A new block: the old text stays valid (and `bytes` may point into it) until the conversion is done.
    GS::UniChar* block = nullptr;
    if (!AllocateExactly(needed, block)) return false;
    // The old text is copied first so the converter can write right after it in the new block.
    if (length > 0) std::memcpy(block, buffer, size_t(length) * sizeof(GS::UniChar));
    const int32_t written =
        ConvertEncoding(encoding, bytes, byteCount, Encoding_UTF16LE, block + length, units * 2, true);
    if (written < 2) {
        GS::MemoryManager::Free(block);
        return false;
    }
    // Adopt frees the old block only now, after the conversion that may have read from it.
    Adopt(block, length + uint32_t(written) / 2 - 1, needed);
    buffer[length] = 0;
    return true;
}

bool QV_String::AppendWide(const GS::UniChar* units, uint32_t count) {
    if (units == nullptr || count == 0) return true;
    // The + 1 is the terminator; the sum is taken in 64 bits so it cannot wrap.
    if (uint64_t(length) + count + 1 > kMaxUnits) return false;
    const uint32_t needed = length + count + 1;
    if (buffer == nullptr || capacity < needed) {
        GS::UniChar* block = nullptr;
        if (!AllocateExactly(needed, block)) {
            Clear();  // no dangling buffer: the string ends empty without buffer
            return false;
        }
        if (length > 0) std::memcpy(block, buffer, size_t(length) * sizeof(GS::UniChar));
        // `units` may lie in the old buffer, which is freed only after the copy.
        std::memcpy(block + length, units, size_t(count) * sizeof(GS::UniChar));
        Adopt(block, length + count, needed);
    } else {
        // memmove, because `units` may lie inside this buffer, as when part of the string is
        // appended to itself, and the ranges can overlap.
        std::memmove(buffer + length, units, size_t(count) * sizeof(GS::UniChar));
        length += count;
    }
    buffer[length] = 0;
    return true;
}

// The capacity holds the terminator, so a larger `n` keeps the whole text.
bool QV_String::Reserve(uint32_t n, bool keep) { return capacity >= n || Resize(n, keep); }

// Always reallocates, even when the size is unchanged; 0 is raised to 1 so there is room for the
// terminator.
bool QV_String::Resize(uint32_t n, bool keep) {
    if (n == 0) n = 1;
    GS::UniChar* block = nullptr;
    if (!AllocateExactly(n, block)) {
        Clear();
        return false;
    }
    uint32_t kept = 0;
    if (keep && buffer != nullptr) {
        // Example: length 10 and n 4 keep 3 units plus the terminator; without `keep`, or without
        // an old buffer, the new block holds only the terminator.
        kept = std::min(length, n - 1);
        std::memcpy(block, buffer, size_t(kept) * sizeof(GS::UniChar));
    }
    block[kept] = 0;
    Adopt(block, kept, n);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// access

GS::UniChar QV_String::GetAt(uint32_t i) const { return buffer != nullptr && i < length ? buffer[i] : 0; }

void QV_String::SetAt(uint32_t i, char byteChar) {
    if (buffer == nullptr || i >= length) return;
    buffer[i] = WideFromAnsiChar(byteChar, Encoding_System);
}

GS::UniChar QV_String::WideFromAnsiChar(char byteChar, int32_t encoding) {
    GS::UniChar units[4] = {};
    // The conversion must yield exactly 2 bytes, one UTF-16 unit; any other count, including a
    // failure, gives 0.
    if (ConvertEncoding(encoding, &byteChar, 1, Encoding_UTF16LE, units, sizeof units, false) != 2) return 0;
    return units[0];
}

// ---------------------------------------------------------------------------------------------------------
// comparison

namespace {

// Unit-by-unit comparison that stops at a difference, at the terminators or after `maxCount` units.
int32_t CompareRuns(const GS::UniChar* a, const GS::UniChar* b, uint32_t maxCount, GS::UniChar (*map)(GS::UniChar)) {
    // maxCount 0 means no limit; the loop then ends only at a difference or at a shared
    // terminator, which each buffer has after its length. Example: "ab" against "abc" meets 0
    // against 'c' at k = 2 and gives -1.
    for (uint32_t k = 0; maxCount == 0 || k < maxCount; ++k) {
        const GS::UniChar ua = map(a[k]);
        const GS::UniChar ub = map(b[k]);
        if (ua != ub) return ua < ub ? -1 : 1;
        if (ua == 0) return 0;
    }
    return 0;
}

}  // namespace

int32_t QV_String::Compare(uint32_t startThis, const QV_String& other, uint32_t startOther, uint32_t maxCount) const {
    // No buffer sorts before any buffer, even an empty one, and two strings without buffer are
    // equal.
    if (buffer == nullptr) return other.buffer != nullptr ? -1 : 0;
    if (other.buffer == nullptr) return 1;
    // A start beyond the length is clamped to the terminator, so it compares as the empty rest.
    return CompareRuns(buffer + std::min(startThis, length), other.buffer + std::min(startOther, other.length),
                       maxCount, Identity);
}

int32_t QV_String::CompareNoCase(uint32_t startThis, const QV_String& other, uint32_t startOther,
                                 uint32_t maxCount) const {
    if (buffer == nullptr) return other.buffer != nullptr ? -1 : 0;
    if (other.buffer == nullptr) return 1;
    return CompareRuns(buffer + std::min(startThis, length), other.buffer + std::min(startOther, other.length),
                       maxCount, Lower);
}

bool QV_String::operator<(const QV_String& other) const {
    // Same order as Compare, with the no-buffer cases decided before it is called.
    if (buffer == nullptr) return other.buffer != nullptr;
    if (other.buffer == nullptr) return false;
    return Compare(other) < 0;
}

bool QV_String::EndsWith(const QV_String& other) const {
    // Compares the last other.length units bytewise; an empty suffix is refused rather than
    // counted as a match.
    if (buffer == nullptr || other.buffer == nullptr || other.length == 0 || other.length > length) return false;
    return std::memcmp(buffer + (length - other.length), other.buffer, size_t(other.length) * sizeof(GS::UniChar)) == 0;
}

// ---------------------------------------------------------------------------------------------------------
// search

namespace {

// The caller guarantees `count` units at both pointers; FindUnits and Replace check the bounds
// before calling.
bool MatchAt(const GS::UniChar* text, const GS::UniChar* sub, uint32_t count, GS::UniChar (*map)(GS::UniChar)) {
    for (uint32_t k = 0; k < count; ++k)
        if (map(text[k]) != map(sub[k])) return false;
    return true;
}

// The first place at or after `start` where the `count` units of `sub` stand in the `length` units of `text`, each
// unit compared through `map`; -1 where there is none.
int32_t FindUnits(const GS::UniChar* text, uint32_t length, const GS::UniChar* sub, uint32_t count, uint32_t start,
                  GS::UniChar (*map)(GS::UniChar)) {
    // Each failing precondition gives -1; a null pointer here is a string without buffer.
    if (text == nullptr || sub == nullptr || count == 0 || start >= length || count > length) return -1;
    // Example: "abcab" with "ab" from start 1 tries i = 1, 2 and 3 and returns 3; the last try is
    // at length - count.
    for (uint32_t i = start; i + count <= length; ++i)
        if (MatchAt(text + i, sub, count, map)) return int32_t(i);
    return -1;
}

}  // namespace

int32_t QV_String::Find(const QV_String& sub, uint32_t start) const {
    return FindUnits(buffer, length, sub.buffer, sub.length, start, Identity);
}

int32_t QV_String::FindNoCase(const QV_String& sub, uint32_t start) const {
    return FindUnits(buffer, length, sub.buffer, sub.length, start, Lower);
}

int32_t QV_String::FindChar(char byteChar, uint32_t start) const {
    // A 0 unit covers both a NUL byte and a byte that does not convert, so neither can match the
    // terminator.
    const GS::UniChar unit = WideFromAnsiChar(byteChar, Encoding_System);
    if (unit == 0 || buffer == nullptr) return -1;
    for (uint32_t i = start; i < length; ++i)
        if (buffer[i] == unit) return int32_t(i);
    return -1;
}

int32_t QV_String::ReverseFindChar(char byteChar) const {
    const GS::UniChar unit = WideFromAnsiChar(byteChar, Encoding_System);
    if (unit == 0 || buffer == nullptr) return -1;
    // i-- > 0 visits length - 1 down to 0 and stops before wrapping below zero.
    for (uint32_t i = length; i-- > 0;)
        if (buffer[i] == unit) return int32_t(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------------------
// slicing and copies

void QV_String::SubString(QV_String& out, uint32_t start, uint32_t count) const {
    if (buffer == nullptr) {
        out.Clear();
        return;
    }
    // A start past the end gives an empty string with a buffer, not a cleared one.
    if (start > length) {
        SetFromUnits(out, buffer, 0);
        return;
    }
    // Example: "abcdef" from 4 with count 10 is cut to min(10, 2) = 2 units, "ef".
    SetFromUnits(out, buffer + start, std::min(count, length - start));
}

void QV_String::Mid(QV_String& out, uint32_t start) const {
    if (buffer == nullptr) {
        out.Clear();
        return;
    }
    // The whole rest from `start`; past the end, SubString yields an empty string with a buffer.
    SubString(out, start, start <= length ? length - start : 0);
}

void QV_String::Right(QV_String& out, uint32_t count, uint32_t endOffset) const {
    if (buffer == nullptr) {
        out.Clear();
        return;
    }
    // endOffset is checked first so length - endOffset cannot wrap, and count is tested against
    // that difference rather than added, so nothing overflows.
    if (endOffset > length || count > length - endOffset) {
        SetFromUnits(out, buffer, 0);
        return;
    }
    // Example: "abcdef" with count 2 and endOffset 1 starts at 6 - 1 - 2 = 3 and gives "de".
    SetFromUnits(out, buffer + (length - endOffset - count), count);
}

void QV_String::Replace(QV_String& out, const QV_String& from, const QV_String& to) const {
    if (buffer == nullptr || from.buffer == nullptr || to.buffer == nullptr) {
        out.Clear();
        return;
    }
    if (from.length == 0) {  // nothing to find: a plain copy (never an endless loop)
        SetFromUnits(out, buffer, length);
        return;
    }
    std::vector<uint32_t> hits;
    // Matches are collected first so the result's size is known; after a hit the scan jumps past
    // it, so "aaa" with "aa" holds one hit at 0, and replacing it by "b" gives "ba".
    for (uint32_t i = 0; i + from.length <= length;) {
        if (MatchAt(buffer + i, from.buffer, from.length, Identity)) {
            hits.push_back(i);
            i += from.length;
        } else {
            ++i;
        }
    }
    // Example: "aaa", one hit, from 2 units, to 1 unit: 3 - 2 + 1 = 2 units, reserved as 3 with
    // the terminator; 64 bits keep many long replacements from wrapping.
    const uint64_t total = uint64_t(length) - uint64_t(hits.size()) * from.length + uint64_t(hits.size()) * to.length;
    QV_String result;
    // A result too large or a failed allocation hands `out` the untouched `result`, empty without
    // buffer.
    if (total + 1 > kMaxUnits || !result.Reserve(uint32_t(total) + 1, false)) {
        out.Swap(result);
        return;
    }
    uint32_t at = 0;
    for (uint32_t hit : hits) {
        // The text before each hit, then the replacement; both fit the exact reservation, so they
        // only copy.
        result.AppendWide(buffer + at, hit - at);
        result.AppendWide(to.buffer, to.length);
        at = hit + from.length;
    }
    result.AppendWide(buffer + at, length - at);
    out.Swap(result);
}

void QV_String::ReplaceChar(QV_String& out, char fromChar, char toChar) const {
    if (buffer == nullptr) {
        out.Clear();
        return;
    }
    const GS::UniChar from = WideFromAnsiChar(fromChar, Encoding_System);
    const GS::UniChar to = WideFromAnsiChar(toChar, Encoding_System);
    QV_String result;
    // Works on a copy built first, so `out` may be this string; a from-character that gives unit 0
    // leaves the copy unchanged.
    SetFromUnits(result, buffer, length);
    if (from != 0 && result.buffer != nullptr)
        for (uint32_t i = 0; i < result.length; ++i)
            if (result.buffer[i] == from) result.buffer[i] = to;
    out.Swap(result);
}

void QV_String::Trim(QV_String& out, bool left, bool right, bool tabsToo) const {
    if (buffer == nullptr) {
        out.Clear();
        return;
    }
    // Blanks are only spaces, and tabs when `tabsToo`; other whitespace stays.
    auto blank = [tabsToo](GS::UniChar u) { return u == u' ' || (tabsToo && u == u'\t'); };
    uint32_t first = 0;
    uint32_t last = length;
    // `last` never drops below `first`, so an all-blank text ends as an empty string with a
    // buffer. Example: "  ab\t" trimmed at both ends without tabs gives "ab\t".
    if (left)
        while (first < last && blank(buffer[first])) ++first;
    if (right)
        while (last > first && blank(buffer[last - 1])) --last;
    SetFromUnits(out, buffer + first, last - first);
}

void QV_String::MapUnits(QV_String& out, GS::UniChar (*map)(GS::UniChar)) const {
    if (buffer == nullptr) {
        out.Clear();
        return;
    }
    QV_String result;
    SetFromUnits(result, buffer, length);
    // A failed copy has length 0, so the loop does nothing and `out` gets a string without buffer.
    for (uint32_t i = 0; i < result.length; ++i) result.buffer[i] = map(result.buffer[i]);
    out.Swap(result);
}

void QV_String::ToLower(QV_String& out) const {
    // Capture-less lambdas convert to the plain function pointer MapUnits takes.
    MapUnits(out, [](GS::UniChar u) -> GS::UniChar { return CharLowerW(u); });
}

void QV_String::ToUpper(QV_String& out) const {
    MapUnits(out, [](GS::UniChar u) -> GS::UniChar { return CharUpperW(u); });
}

// ---------------------------------------------------------------------------------------------------------
// numbers

bool QV_String::FromFormatted(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // Measured with a copy of the list, since a va_list used once by vsnprintf cannot be reused;
    // the original serves the second call.
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        va_end(args);
        return false;
    }
    // needed + 1 bytes leaves room for the terminator vsnprintf writes.
    std::vector<char> text(size_t(needed) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    // The decimal point is a full stop whatever the C locale says.
    const char* point = std::localeconv()->decimal_point;
    // Only a one-character point other than '.' is swapped, and every occurrence of that character
    // in the text becomes '.'.
    if (point != nullptr && point[0] != 0 && point[0] != '.' && point[1] == 0)
        std::replace(text.begin(), text.end(), point[0], '.');
    return SetBytes(text.data(), 0, Encoding_System);
}

void QV_String::FromLong(const int32_t& value, uint32_t width) {
    char format[32];
    // The format is built at run time: width 0 gives "%ld" and width 5 gives "%5ld"; the cap keeps
    // the field within kMaxFormatField.
    if (width == 0)
        std::snprintf(format, sizeof format, "%%ld");
    else
        std::snprintf(format, sizeof format, "%c%uld", '%', std::min(width, kMaxFormatField));
    FromFormatted(format, static_cast<long>(value));
}

void QV_String::FromDouble(double value, uint32_t width, uint32_t precision) {
    char widthPart[16] = "";
    char precisionPart[16] = "g";
    // Examples: width 8 and precision 3 give "%8.3f", width 0 and precision 0 give "%g", width 10
    // with precision 0 gives "%10g".
    if (width != 0) std::snprintf(widthPart, sizeof widthPart, "%u", std::min(width, kMaxFormatField));
    if (precision != 0)
        std::snprintf(precisionPart, sizeof precisionPart, ".%uf", std::min(precision, kMaxFormatField));
    char format[40];
    std::snprintf(format, sizeof format, "%c%s%s", '%', widthPart, precisionPart);
    FromFormatted(format, value);
}

// Runs on the UTF-16 buffer directly; without a buffer the null check in ClassifyUnits gives 0.
int32_t QV_String::ClassifyNumber() const { return ClassifyUnits(buffer); }

// ---------------------------------------------------------------------------------------------------------
// conversion out

MultiByteBuffer QV_String::ToMultiByte(int32_t encoding) const {
    MultiByteBuffer result;
    result.encoding = encoding;
    static const GS::UniChar kEmpty[1] = {0};
    // Without a buffer a static empty text is converted, so the converter still gets a terminated
    // source.
    const GS::UniChar* source = buffer != nullptr ? buffer : kEmpty;
    const uint32_t sourceBytes = length * 2;  // 0 for an empty text: then the terminator ends it
    const int32_t size = ConvertEncoding(Encoding_UTF16LE, source, sourceBytes, encoding, nullptr, 0, true);
    // Failures return a result with null bytes and count 0 but with the selector already set.
    if (size <= 0) return result;
    char* bytes = static_cast<char*>(GS::MemoryManager::Allocate(size));
    if (bytes == nullptr) return result;
    const int32_t written =
        ConvertEncoding(Encoding_UTF16LE, source, sourceBytes, encoding, bytes, uint32_t(size), true);
    if (written <= 0) {
        GS::MemoryManager::Free(bytes);
        return result;
    }
    // The block passes to the caller, who releases it with GS::MemoryManager::Free.
    result.bytes = bytes;
    result.byteCount = uint32_t(written);
    return result;
}

std::string QV_String::ToStdString(int32_t encoding) const {
    // Both empty states give "" without calling the converter.
    if (buffer == nullptr || length == 0) return std::string();
    const int32_t size = ConvertEncoding(Encoding_UTF16LE, buffer, length * 2, encoding, nullptr, 0, false);
    if (size <= 0) return std::string();
    // Sized for the measured byte count, then cut to the count actually written.
    std::string text(size_t(size), '\0');
    const int32_t written =
        ConvertEncoding(Encoding_UTF16LE, buffer, length * 2, encoding, &text[0], uint32_t(size), false);
    if (written <= 0) return std::string();
    text.resize(size_t(written));
    return text;
}

// ---------------------------------------------------------------------------------------------------------
// free routines

double StrToDouble(const char* bytes) {
    if (bytes == nullptr || bytes[0] == 0) return 0.0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    while (*p != 0 && !IsDigit(*p) && *p != '-' && *p != '.' && *p != ',') ++p;
    if (*p == 0) return kNoNumber;

    double sign = 1.0;
    if (*p == '-') {
        sign = -1.0;
        ++p;
    }
    double value = 0.0;
    while (IsDigit(*p)) value = value * 10.0 + (*p++ - '0');
    if (*p == '.' || *p == ',') {
        ++p;
        if (!IsDigit(*p)) return kNoNumber;  // a separator must be followed by a digit
        double weight = 0.1;
        while (IsDigit(*p)) {
            value += (*p++ - '0') * weight;
            weight /= 10.0;
        }
    }
    // Example: "X=-3,5e+2" gives sign -1, value 3, then 3.5 after the comma, then two
    // multiplications by 10: -350. Only a lowercase 'e' with an explicit sign starts an exponent.
    if (*p == 'e' && (p[1] == '+' || p[1] == '-')) {
        const bool negative = p[1] == '-';
        p += 2;
        uint32_t exponent = 0;
        for (; IsDigit(*p); ++p)
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');  // saturates: far beyond any double
        // Scaled one power of ten at a time; the loop ends as soon as the value can no longer change.
        for (uint32_t k = 0; k < exponent && value != 0.0 && std::isfinite(value); ++k)
            value = negative ? value / 10.0 : value * 10.0;
    }
    if (!std::isfinite(value)) value = kNoNumber;  // overflow saturates to the largest double
    return sign * value;
}

int32_t StrToInt(const char* bytes) {
    if (bytes == nullptr || bytes[0] == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    while (*p != 0 && !IsDigit(*p) && *p != '-') ++p;
    if (*p == 0) return std::numeric_limits<int32_t>::max();
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
        if (!IsDigit(*p)) return 0;
    }
    // The clamp stops one past INT32_MAX so that a negative text can still reach INT32_MIN.
    // Example: "99999999999" clamps to 2147483648 and returns 2147483647, while "-99999999999"
    // returns -2147483648.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t value = 0;
    for (; IsDigit(*p); ++p) value = std::min<int64_t>(value * 10 + (*p - '0'), kLimit);
    if (negative) return int32_t(-value);  // -kLimit is exactly INT32_MIN
    return int32_t(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

int32_t ClassifyNumberText(const char* bytes) { return ClassifyUnits(reinterpret_cast<const unsigned char*>(bytes)); }

std::u16string TextUnits(const QV_String& text) {
    // Both empty states give an empty u16string.
    return text.GetBuffer() != nullptr ? std::u16string(text.GetBuffer(), text.GetLength()) : std::u16string();
}

QV_String TextOfUnits(const std::u16string& units) {
    // Built from "" so the result has a buffer even for no units, unlike a default string;
    // AppendWide with 0 units changes nothing.
    QV_String text("");
    text.AppendWide(units.data(), uint32_t(units.size()));
    return text;
}
