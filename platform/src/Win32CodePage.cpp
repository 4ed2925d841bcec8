// Code-page conversion of the Windows stand-in, from tables of our own (no iconv).
#include "Win32.hpp"
#include "Utf8Codec.hpp"
#include "Win32CodePageTables.hpp"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using HostUtf8::AppendCodePoint;
using HostUtf8::DecodeUtf8;
using HostUtf8::EncodeUtf8;

// Each thread has its own value. Only Fail and SetLastError write it, so a successful conversion
// leaves the previous error in place.
thread_local DWORD g_lastError = ERROR_SUCCESS;

constexpr char16_t kUndefined = 0xFFFF;    // table mark: the code page has no character for this byte
constexpr char16_t kReplacement = 0xFFFD;  // decoding of undefined or malformed input

// Holds the UTF-16 units for bytes 0x80 to 0xFF, indexed by byte minus 0x80.
struct HighHalf {
    char16_t units[128];
};

constexpr HighHalf MakeLatin1() {
    HighHalf h{};
    // In Latin-1 each high byte is its own code point, so byte 0xE9 maps to U+00E9.
    for (int i = 0; i < 128; ++i) h.units[i] = static_cast<char16_t>(0x80 + i);
    return h;
}

constexpr HighHalf MakeUndefined() {
    HighHalf h{};
    for (int i = 0; i < 128; ++i) h.units[i] = kUndefined;
    return h;
}

constexpr HighHalf kLatin1High = MakeLatin1();
// US-ASCII defines no high byte. Decoding such a byte gives kReplacement, and encoding any unit
// from 0x80 up gives the default character.
constexpr HighHalf kAsciiHigh = MakeUndefined();

enum class Kind { Invalid, SingleByte, Utf8, Utf7 };

struct CodePage {
    Kind kind;
    const char16_t* high;  // single-byte code pages only
};

// CP_ACP is fixed to the windows-1252 table. Any other number is looked up among the table pages,
// and a null result becomes Invalid, which both conversions reject before decoding.
CodePage Lookup(UINT codePage) {
    switch (codePage) {
        case CP_ACP: return {Kind::SingleByte, SingleByteCodePageHigh(CP_WINDOWS_1252)};
        case CP_ISO_8859_1: return {Kind::SingleByte, kLatin1High.units};
        case CP_US_ASCII: return {Kind::SingleByte, kAsciiHigh.units};
        case CP_UTF8: return {Kind::Utf8, nullptr};
        case CP_UTF7: return {Kind::Utf7, nullptr};
        default: {
            const char16_t* high = SingleByteCodePageHigh(codePage);
            return {high != nullptr ? Kind::SingleByte : Kind::Invalid, high};
        }
    }
}

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// ---- decoding (bytes to UTF-16); `malformed` tells whether a replacement character was produced ----

void DecodeSingleByte(const unsigned char* s, size_t n, const char16_t* high, std::u16string& out, bool& malformed) {
    // There is exactly one UTF-16 unit per input byte, so reserving n is exact.
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b);
        } else if (high[b - 0x80] == kUndefined) {
            out.push_back(kReplacement);
            malformed = true;
        } else {
            out.push_back(high[b - 0x80]);
        }
    }
}

// Standard base64 digit values. Every other byte, including '-' and bytes from 0x80 up, gives -1
// and so ends a base64 run.
int Base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// For example, "+AGE-" collects 18 bits (0, 6, 4), emits 388 >> 2 = 0x61 ("a") and absorbs the
// '-'. "+-" yields a plain '+'. Bits left over when a run ends are dropped without setting
// malformed.
void DecodeUtf7(const unsigned char* s, size_t n, std::u16string& out, bool& malformed) {
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b >= 0x80) {
            out.push_back(kReplacement);
            malformed = true;
            ++i;
            continue;
        }
        if (b != '+') {
            out.push_back(b);
            ++i;
            continue;
        }
        ++i;  // the shift character
        if (i < n && s[i] == '-') {
            out.push_back(u'+');
            ++i;
            continue;
        }
        uint32_t bits = 0;
        int bitCount = 0;
        while (i < n) {
            const int v = Base64Value(s[i]);
            if (v < 0) break;
            bits = (bits << 6) | static_cast<uint32_t>(v);
            bitCount += 6;
            if (bitCount >= 16) {
                bitCount -= 16;
                out.push_back(static_cast<char16_t>((bits >> bitCount) & 0xFFFF));
            }
            // Only the bits not yet emitted are kept, which is fewer than 16, so the next 6-bit
            // shift stays well inside uint32_t.
            bits &= (1u << bitCount) - 1;
            ++i;
        }
        // A '-' that ends the base64 run is absorbed; any other byte is ordinary text again.
        if (i < n && s[i] == '-') ++i;
    }
}

// Returns false only for Kind::Invalid, which both public conversions have already rejected, so
// its result is not checked.
bool Decode(const CodePage& cp, const unsigned char* s, size_t n, std::u16string& out, bool& malformed) {
    switch (cp.kind) {
        case Kind::SingleByte: DecodeSingleByte(s, n, cp.high, out, malformed); return true;
        case Kind::Utf8: DecodeUtf8(s, n, out, malformed); return true;
        case Kind::Utf7: DecodeUtf7(s, n, out, malformed); return true;
        default: return false;
    }
}

// ---- encoding (UTF-16 to bytes) ----

void EncodeSingleByte(const char16_t* w, size_t n, const char16_t* high, char defaultChar, std::string& out,
                      bool& usedDefault) {
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = w[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        int found = -1;
        // Linear search of the 128 table units. The first byte whose unit matches is used.
        for (int k = 0; k < 128; ++k) {
            if (high[k] == u) {
                found = k;
                break;
            }
        }
        if (found >= 0) {
            out.push_back(static_cast<char>(0x80 + found));
            continue;
        }
        // One default character per code point: a surrogate pair is one character.
        if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(w[i + 1])) ++i;
        out.push_back(defaultChar);
        usedDefault = true;
    }
}

// Characters written as themselves outside base64. The set includes 0, so a converted terminator
// stays a single NUL byte.
bool IsUtf7Direct(char16_t u) {
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')) return true;
    switch (u) {
        case '\'':
        case '(':
        case ')':
        case ',':
        case '-':
        case '.':
        case '/':
        case ':':
        case '?':
        case ' ':
        case '\t':
        case '\r':
        case '\n':
        case 0: return true;
        default: return false;
    }
}

// Example: U+00A3 gives 16 bits, emitting 'A' (0) and 'K' (10). The 4 leftover bits (3) are padded
// to 12, giving 'M', then '-' closes the run: "+AKM-".
void EncodeUtf7(const char16_t* w, size_t n, std::string& out) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const char16_t u = w[i];
        if (IsUtf7Direct(u)) {
            out.push_back(static_cast<char>(u));
            ++i;
            continue;
        }
        if (u == u'+') {
            out += "+-";
            ++i;
            continue;
        }
        out.push_back('+');
        uint32_t bits = 0;
        int bitCount = 0;
        // The run takes every consecutive unit that is neither direct nor '+', so a run of such
        // units shares one shift sequence.
        while (i < n && !IsUtf7Direct(w[i]) && w[i] != u'+') {
            bits = (bits << 16) | w[i];
            bitCount += 16;
            while (bitCount >= 6) {
                bitCount -= 6;
                out.push_back(kAlphabet[(bits >> bitCount) & 0x3F]);
            }
            bits &= (1u << bitCount) - 1;
            ++i;
        }
        // Pads the remaining 2 or 4 bits with zeros to make one final digit.
        if (bitCount > 0) out.push_back(kAlphabet[(bits << (6 - bitCount)) & 0x3F]);
        // The run is always closed, so a following direct '-' or letter is never read as part of
        // the base64.
        out.push_back('-');
    }
}

// Zero is the failure result of both conversions; the reason is left for GetLastError.
int32_t Fail(DWORD error) {
    g_lastError = error;
    return 0;
}

}  // namespace

DWORD GetLastError() { return g_lastError; }
void SetLastError(DWORD error) { g_lastError = error; }

int32_t MultiByteToWideChar(UINT codePage, DWORD flags, const char* multiByte, int32_t multiByteCount, WCHAR* wide,
                            int32_t wideCount) {
    const CodePage cp = Lookup(codePage);
    // A count of 0 or below -1 is invalid. wideCount 0 is a size query, in which case wide may be
    // null.
    if (cp.kind == Kind::Invalid || multiByte == nullptr || multiByteCount == 0 || multiByteCount < -1 ||
        wideCount < 0 || (wideCount > 0 && wide == nullptr))
        return Fail(ERROR_INVALID_PARAMETER);
    // With -1 the terminator is decoded too, so it is counted in the result.
    const size_t n = multiByteCount == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(multiByteCount);
    std::u16string text;
    bool malformed = false;
    Decode(cp, reinterpret_cast<const unsigned char*>(multiByte), n, text, malformed);
    // This check comes before the size query returns, so with MB_ERR_INVALID_CHARS even a query
    // fails on undecodable input.
    if (malformed && (flags & MB_ERR_INVALID_CHARS) != 0) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    if (text.size() > 0x7FFFFFFFu) return Fail(ERROR_INVALID_PARAMETER);
    const auto needed = static_cast<int32_t>(text.size());
    if (wideCount == 0) return needed;
    if (wideCount < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(text.begin(), text.end(), wide);  // unterminated, as the caller's count asks
    return needed;
}

// The flags argument is not consulted at all.
int32_t WideCharToMultiByte(UINT codePage, DWORD /*flags*/, const WCHAR* wide, int32_t wideCount, char* multiByte,
                            int32_t multiByteCount, const char* defaultChar, BOOL* usedDefaultChar) {
    const CodePage cp = Lookup(codePage);
    if (cp.kind == Kind::Invalid || wide == nullptr || wideCount == 0 || wideCount < -1 || multiByteCount < 0 ||
        (multiByteCount > 0 && multiByte == nullptr))
        return Fail(ERROR_INVALID_PARAMETER);
    // A default character and its report are only accepted for single-byte code pages. UTF-8 and
    // UTF-7 reject both with ERROR_INVALID_PARAMETER.
    if (cp.kind != Kind::SingleByte && (defaultChar != nullptr || usedDefaultChar != nullptr))
        return Fail(ERROR_INVALID_PARAMETER);
    size_t n = 0;
    if (wideCount == -1) {
        while (wide[n] != 0) ++n;
        ++n;  // the terminator is converted too
    } else {
        n = static_cast<size_t>(wideCount);
    }
    std::string bytes;
    bool usedDefault = false;
    switch (cp.kind) {
        case Kind::SingleByte:
            // Without a caller's default character, '?' stands in for each unmappable code point.
            EncodeSingleByte(wide, n, cp.high, defaultChar != nullptr ? *defaultChar : '?', bytes, usedDefault);
            break;
        case Kind::Utf8: EncodeUtf8(wide, n, bytes); break;
        default: EncodeUtf7(wide, n, bytes); break;
    }
    if (bytes.size() > 0x7FFFFFFFu) return Fail(ERROR_INVALID_PARAMETER);
    const auto needed = static_cast<int32_t>(bytes.size());
    if (multiByteCount == 0) {
        // usedDefaultChar is written for a size query and for a successful copy, but left
        // untouched on every failure path.
        if (usedDefaultChar != nullptr) *usedDefaultChar = usedDefault ? 1 : 0;
        return needed;
    }
    if (multiByteCount < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(bytes.begin(), bytes.end(), multiByte);  // unterminated, as the caller's count asks
    if (usedDefaultChar != nullptr) *usedDefaultChar = usedDefault ? 1 : 0;
    return needed;
}
