/*
 * Converts text between byte encodings through UTF-16 as the common form: ConvertEncoding decodes
 * any source with DecodeToUtf16, then writes UTF-16 or UTF-32 itself and hands other targets to
 * the system's code-page functions. Each conversion can be asked with no destination to learn its
 * byte count first. Helpers around it map encoding selectors, code pages and code-page names onto
 * one another, detect a byte-order mark and check UTF-8. TextDecoder turns bytes of one encoding
 * into UTF-8, by a per-byte table for single-byte code pages and by ConvertEncoding, measured and
 * then written, for the rest.
 */
#include "foundation/Encoding.hpp"

#include "Win32.hpp"

#include <cstring>
#include <limits>
#include <string>

namespace {

// U+FFFD, written for values that cannot stand as a code point in UTF-16.
constexpr char16_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Assembles unitSize bytes into a number: bytes 41 00 read as 0x0041 little-endian and 0x4100
// big-endian.
uint32_t ReadUnit(const unsigned char* p, uint32_t unitSize, bool bigEndian) {
    uint32_t value = 0;
    for (uint32_t k = 0; k < unitSize; ++k) {
        const uint32_t b = p[bigEndian ? k : unitSize - 1 - k];
        value = (value << 8) | b;
    }
    return value;
}

// Writes the low byte first for little-endian and last for big-endian; bits above the unit are
// dropped.
void WriteUnit(unsigned char* p, uint32_t value, uint32_t unitSize, bool bigEndian) {
    for (uint32_t k = 0; k < unitSize; ++k) {
        const unsigned char b = static_cast<unsigned char>(value >> (8 * k));
        p[bigEndian ? unitSize - 1 - k : k] = b;
    }
}

// Units of a UTF-16 / UTF-32 source: srcBytes / unitSize of them, or up to the first zero unit (srcBytes 0:
// only the zero unit ends it).
uint32_t CountWideUnits(const unsigned char* s, uint32_t srcBytes, uint32_t unitSize, bool bigEndian) {
    // A partial last unit is ignored: 7 bytes of UTF-16 are 3 units.
    const uint64_t limit = srcBytes != 0 ? srcBytes / unitSize : std::numeric_limits<uint64_t>::max();
    uint64_t n = 0;
    while (n < limit && ReadUnit(s + n * unitSize, unitSize, bigEndian) != 0) ++n;
    return static_cast<uint32_t>(n);
}

// Decodes the source into UTF-16. False when the code-page conversion fails.
bool DecodeToUtf16(int32_t encoding, const unsigned char* s, uint32_t srcBytes, std::u16string& out) {
    switch (encoding) {
        case Encoding_UTF16LE:
        case Encoding_UTF16BE: {
            const bool be = encoding == Encoding_UTF16BE;
            const uint32_t n = CountWideUnits(s, srcBytes, 2, be);
            out.resize(n);
            // Units are copied as they are, so unpaired surrogates pass through unchanged.
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<char16_t>(ReadUnit(s + 2 * i, 2, be));
            return true;
        }
        case Encoding_UTF32LE:
        case Encoding_UTF32BE: {
            const bool be = encoding == Encoding_UTF32BE;
            const uint32_t n = CountWideUnits(s, srcBytes, 4, be);
            size_t units = 0;
            // A first pass counts the units the output needs: two for a code point from 0x10000 to
            // 0x10FFFF, one otherwise.
            for (size_t i = 0; i < n; ++i)
                units += ReadUnit(s + 4 * i, 4, be) >= 0x10000 && ReadUnit(s + 4 * i, 4, be) <= 0x10FFFF ? 2 : 1;
            out.resize(units);
            size_t w = 0;
            for (size_t i = 0; i < n; ++i) {
                const uint32_t cp = ReadUnit(s + 4 * i, 4, be);
                if (cp < 0x10000) {
                    // A lone surrogate value cannot stand as a code point and becomes U+FFFD.
                    out[w++] = cp >= 0xD800 && cp <= 0xDFFF ? kReplacement : static_cast<char16_t>(cp);
                } else if (cp <= 0x10FFFF) {
                    // 0x1F600 less 0x10000 is 0xF600, which gives the pair D83D DE00.
                    out[w++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
                    out[w++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
                } else {
                    out[w++] = kReplacement;
                }
            }
            return true;
        }
        default: {
            // The byte count must fit the signed count the system call takes.
            if (srcBytes > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) return false;
            const UINT codePage = EncodingToCodePage(encoding);
            const char* bytes = reinterpret_cast<const char*>(s);
            // -1 lets the system find the terminating zero itself; that zero is then converted
            // too.
            const int32_t count = srcBytes != 0 ? static_cast<int32_t>(srcBytes) : -1;
            const int32_t needed = MultiByteToWideChar(codePage, 0, bytes, count, nullptr, 0);
            if (needed <= 0) return false;
            out.resize(static_cast<size_t>(needed) + 1);
            const int32_t written = MultiByteToWideChar(codePage, 0, bytes, count, &out[0], needed + 1);
            if (written <= 0) return false;
            out.resize(static_cast<size_t>(written));
            if (count == -1 && !out.empty()) out.pop_back();  // the converted terminator
            return true;
        }
    }
}

// UTF-16 to UTF-32 code points; an unpaired surrogate becomes U+FFFD and the unit after it is kept.
template <typename Sink>
void ForEachCodePoint(const std::u16string& text, Sink sink) {
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const char16_t u = text[i];
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (IsHighSurrogate(u) && i + 1 < n && IsLowSurrogate(text[i + 1])) {
            sink(0x10000u + ((static_cast<uint32_t>(u) - 0xD800u) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            sink(kReplacement);
        } else {
            sink(u);
        }
    }
}

// A byte count above the int32 maximum is reported as a failed conversion.
int32_t CheckedSize(uint64_t bytes) {
    return bytes > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? ConvertEncoding_Failed
                                                                              : static_cast<int32_t>(bytes);
}

}  // namespace

// A selector above Encoding_CodePageBase carries its code page as the difference; any other
// unlisted selector maps to the system code page CP_ACP.
uint32_t EncodingToCodePage(int32_t selector) {
    switch (selector) {
        case Encoding_UTF7: return CP_UTF7;
        case Encoding_UTF8: return CP_UTF8;
        case Encoding_UTF16LE: return 1200;
        case Encoding_UTF16BE: return 1201;
        case Encoding_UTF32LE: return 12000;
        case Encoding_UTF32BE: return 12001;
        case Encoding_USASCII: return CP_US_ASCII;
        case Encoding_MacRoman: return CP_MAC_ROMAN;
        case Encoding_Windows1252: return CP_WINDOWS_1252;
        case Encoding_ISO8859_1: return CP_ISO_8859_1;
        default: return selector > Encoding_CodePageBase ? uint32_t(selector - Encoding_CodePageBase) : CP_ACP;
    }
}

uint32_t EncodingUnitSize(int32_t selector) {
    if (selector == Encoding_UTF16LE || selector == Encoding_UTF16BE) return 2;
    if (selector == Encoding_UTF32LE || selector == Encoding_UTF32BE) return 4;
    return 1;
}

// Returns the byte count of the result, terminator included, or an error code. With a null
// destination nothing is written and only the count is computed, so a caller can size its buffer
// first. srcBytes 0 means the source runs to its first zero unit.
int32_t ConvertEncoding(int32_t srcEncoding, const void* src, uint32_t srcBytes, int32_t dstEncoding, void* dst,
                        uint32_t dstBytes, bool addTerminator) {
    if (src == nullptr) return ConvertEncoding_NullSource;
    // Selectors below Encoding_System are refused on either side before any byte is read.
    if (srcEncoding < Encoding_System) return ConvertEncoding_BadSourceEncoding;
    if (dstEncoding < Encoding_System) return ConvertEncoding_BadDestinationEncoding;

    const auto* s = static_cast<const unsigned char*>(src);
    auto* d = static_cast<unsigned char*>(dst);
    const uint32_t srcUnit = EncodingUnitSize(srcEncoding);
    const uint32_t dstUnit = EncodingUnitSize(dstEncoding);
    const uint32_t terminator = addTerminator ? dstUnit : 0;

    // An empty source: its first unit is 0, or the byte count is too short for one unit.
    const bool empty = (srcBytes != 0 && srcBytes < srcUnit) || ReadUnit(s, srcUnit, false) == 0;
    if (empty) {
        if (d != nullptr) {
            if (dstBytes < terminator) return ConvertEncoding_DestinationTooSmall;
            std::memset(d, 0, terminator);
        }
        // An empty source gives just the terminator: 0 bytes, or one zero unit of the
        // destination's size when one is asked for.
        return static_cast<int32_t>(terminator);
    }

    std::u16string wide;
    if (!DecodeToUtf16(srcEncoding, s, srcBytes, wide)) return ConvertEncoding_Failed;

    switch (dstEncoding) {
        case Encoding_UTF16LE:
        case Encoding_UTF16BE: {
            // "AB" with a terminator needs (2 + 1) x 2 = 6 bytes.
            const int32_t needed = CheckedSize((static_cast<uint64_t>(wide.size()) + (addTerminator ? 1 : 0)) * 2);
            if (needed < 0 || d == nullptr) return needed;
            if (dstBytes < static_cast<uint32_t>(needed)) return ConvertEncoding_DestinationTooSmall;
            const bool be = dstEncoding == Encoding_UTF16BE;
            for (size_t i = 0; i < wide.size(); ++i) WriteUnit(d + 2 * i, wide[i], 2, be);
            if (addTerminator) WriteUnit(d + 2 * wide.size(), 0, 2, be);
            return needed;
        }
        case Encoding_UTF32LE:
        case Encoding_UTF32BE: {
            uint64_t count = 0;
            // Code points are counted first, since a surrogate pair takes one four-byte unit:
            // U+1F600 is two UTF-16 units but 4 bytes.
            ForEachCodePoint(wide, [&count](uint32_t) { ++count; });
            const int32_t needed = CheckedSize((count + (addTerminator ? 1 : 0)) * 4);
            if (needed < 0 || d == nullptr) return needed;
            if (dstBytes < static_cast<uint32_t>(needed)) return ConvertEncoding_DestinationTooSmall;
            const bool be = dstEncoding == Encoding_UTF32BE;
            unsigned char* p = d;
            ForEachCodePoint(wide, [&p, be](uint32_t cp) {
                WriteUnit(p, cp, 4, be);
                p += 4;
            });
            if (addTerminator) WriteUnit(p, 0, 4, be);
            return needed;
        }
        default: {
            if (wide.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return ConvertEncoding_Failed;
            const UINT codePage = EncodingToCodePage(dstEncoding);
            const auto units = static_cast<int32_t>(wide.size());
            int32_t bytes = 0;
            if (units > 0) {
                // The system call measures first; an empty decoded text skips it and counts 0
                // bytes.
                bytes = WideCharToMultiByte(codePage, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
                if (bytes <= 0) return ConvertEncoding_Failed;
            }
            const int32_t needed = CheckedSize(static_cast<uint64_t>(bytes) + terminator);
            if (needed < 0 || d == nullptr) return needed;
            if (dstBytes < static_cast<uint32_t>(needed)) return ConvertEncoding_DestinationTooSmall;
            if (units > 0) {
                const int32_t written = WideCharToMultiByte(codePage, 0, wide.data(), units, reinterpret_cast<char*>(d),
                                                            bytes, nullptr, nullptr);
                // A write that differs from the measure counts as a failure.
                if (written != bytes) return ConvertEncoding_Failed;
            }
            // The single terminator byte goes right after the converted bytes.
            if (addTerminator) d[bytes] = 0;
            return needed;
        }
    }
}

// Returns the mark's length in bytes and sets `encoding`, or returns 0 with `encoding` 0 when no
// mark is recognised or fewer than two bytes are given.
uint32_t DetectBom(const void* bytes, uint32_t byteCount, int32_t& encoding) {
    encoding = 0;
    if (bytes == nullptr || byteCount < 2) return 0;
    const auto* b = static_cast<const unsigned char*>(bytes);
    auto starts = [b, byteCount](std::initializer_list<unsigned char> mark) {
        if (byteCount < mark.size()) return false;
        size_t i = 0;
        for (unsigned char m : mark)
            if (b[i++] != m) return false;
        return true;
    };
    auto found = [&encoding](int32_t selector, uint32_t length) {
        encoding = selector;
        return length;
    };
    if (starts({0xEF, 0xBB, 0xBF})) return found(Encoding_UTF8, 3);
    // The four-byte UTF-32LE mark is tested before the UTF-16LE mark it begins with; otherwise FF
    // FE 00 00 would read as UTF-16LE.
    if (starts({0xFF, 0xFE, 0x00, 0x00})) return found(Encoding_UTF32LE, 4);
    if (starts({0xFF, 0xFE})) return found(Encoding_UTF16LE, 2);
    if (starts({0xFE, 0xFF})) return found(Encoding_UTF16BE, 2);
    if (starts({0x00, 0x00, 0xFE, 0xFF})) return found(Encoding_UTF32BE, 4);
    // UTF-7's mark takes a fourth byte from a small set, and a fifth when that byte is 38 followed
    // by 2D.
    if (starts({0x2B, 0x2F, 0x76}) && byteCount >= 4 && (b[3] == 0x38 || b[3] == 0x39 || b[3] == 0x2B || b[3] == 0x2F))
        return found(Encoding_UTF7, b[3] == 0x38 && byteCount >= 5 && b[4] == 0x2D ? 5 : 4);
    // Marks of other encodings are recognised only to report them as Encoding_Unconvertible, with
    // their length.
    if (starts({0xF7, 0x64, 0x4C}) || starts({0x0E, 0xFE, 0xFF}) || starts({0xFB, 0xEE, 0x28}))
        return found(Encoding_Unconvertible, 3);
    if (starts({0xDD, 0x73, 0x66, 0x73}) || starts({0x84, 0x31, 0x95, 0x33})) return found(Encoding_Unconvertible, 4);
    return 0;
}

// Checks strict UTF-8 over exactly byteCount bytes: a null pointer is false, and with
// `needMultiByte` text of ASCII alone is false too.
bool IsValidUtf8(const void* bytes, uint32_t byteCount, bool needMultiByte) {
    if (bytes == nullptr) return false;
    const auto* b = static_cast<const unsigned char*>(bytes);
    bool sawMultiByte = false;
    uint32_t i = 0;
    while (i < byteCount) {
        // Eight ASCII bytes at a time: most of a survey file is digits.
        if (byteCount - i >= 8) {
            uint64_t word;
            std::memcpy(&word, b + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        sawMultiByte = true;
        uint32_t need = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 would start overlong forms, so two-byte leads begin at C2; F5 and above and
        // stray continuation bytes reach the final else and fail.
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            // The second byte's range excludes overlong three-byte forms after E0 and the
            // surrogate range after ED.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            // After F0 overlong four-byte forms are excluded, and after F4 anything above
            // U+10FFFF.
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (byteCount - i - 1 < need) return false;  // cut by the end of the range
        for (uint32_t k = 1; k <= need; ++k) {
            const unsigned char t = b[i + k];
            // Only the byte right after the lead has the narrowed range; later ones may be any
            // continuation byte.
            const unsigned char tlo = k == 1 ? lo : 0x80;
            const unsigned char thi = k == 1 ? hi : 0xBF;
            if (t < tlo || t > thi) return false;
        }
        i += need + 1;
    }
    return !needMultiByte || sawMultiByte;
}

// The reverse of EncodingToCodePage for the listed pages; any other page becomes
// Encoding_CodePageBase plus its low 16 bits.
int32_t EncodingOfCodePage(uint32_t codePage) {
    switch (codePage) {
        case CP_ACP: return Encoding_System;
        case CP_UTF7: return Encoding_UTF7;
        case CP_UTF8: return Encoding_UTF8;
        case CP_US_ASCII: return Encoding_USASCII;
        case CP_MAC_ROMAN: return Encoding_MacRoman;
        case CP_WINDOWS_1252: return Encoding_Windows1252;
        case CP_ISO_8859_1: return Encoding_ISO8859_1;
        default: return Encoding_CodePageBase + int32_t(codePage & 0xFFFF);
    }
}

namespace {

// The whole of `text` as a number of at most five digits; 0 when it is not one.
uint32_t WholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 5) return 0;
    uint32_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + uint32_t(c - '0');
    }
    return n;
}

bool StartsWith(const std::string& text, const char* prefix, std::string& rest) {
    const size_t n = std::strlen(prefix);
    if (text.compare(0, n, prefix) != 0) return false;
    rest = text.substr(n);
    return true;
}

// ISO 8859 part n: its Windows code page (there is no part 12).
uint32_t Iso8859(uint32_t part) { return part >= 1 && part <= 16 && part != 12 ? 28590 + part : 0; }

}  // namespace

// Reads an encoding name with case, spaces, tabs, line breaks, hyphens, underscores and dots
// ignored, and returns its code page, or 0 when none is found.
uint32_t CodePageOfName(const std::string& name) {
    std::string key;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '-' || u == '_' || u == '.') continue;
        key += char(u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u);
    }
    static const struct {
        const char* name;
        uint32_t codePage;
    } named[] = {{"UTF8", CP_UTF8},
                 {"UTF7", CP_UTF7},
                 {"ASCII", CP_US_ASCII},
                 {"USASCII", CP_US_ASCII},
                 {"KOI8R", 20866},
                 {"KOI8U", 21866},
                 {"MACROMAN", CP_MAC_ROMAN},
                 {"MACINTOSH", CP_MAC_ROMAN},
                 {"SJIS", 932},
                 {"SHIFTJIS", 932},
                 {"GBK", 936},
                 {"GB2312", 936},
                 {"BIG5", 950},
                 {"EUCKR", 949},
                 {"KSC5601", 949}};
    for (const auto& n : named)
        if (key == n.name) return n.codePage;
    std::string rest;
    // "8859-5" before the numbers: "88595" is no code page.
    if (StartsWith(key, "ISO8859", rest) || StartsWith(key, "8859", rest)) return Iso8859(WholeNumber(rest));
    // Code pages are 16-bit numbers.
    if (const uint32_t n = WholeNumber(key)) return n <= 0xFFFF ? n : 0;
    // "windows-1252" becomes WINDOWS1252 and gives 1252 through its prefix; a number above 0xFFFF,
    // or no number, falls through.
    for (const char* prefix : {"CP", "WINDOWS", "WIN", "ANSI", "DOS", "OEM", "IBM", "MS"})
        if (StartsWith(key, prefix, rest) && WholeNumber(rest) != 0 && WholeNumber(rest) <= 0xFFFF)
            return WholeNumber(rest);
    // LATIN1 to LATIN10 name ISO 8859 parts: latin5 gives part 9, so code page 28599.
    if (StartsWith(key, "LATIN", rest)) {
        static const uint32_t parts[11] = {0, 1, 2, 3, 4, 9, 10, 13, 14, 15, 16};
        const uint32_t n = WholeNumber(rest);
        return n >= 1 && n <= 10 ? Iso8859(parts[n]) : 0;
    }
    return 0;
}

// UTF-8 and UTF-7 are accepted outright; any other page must turn the byte 'A' into exactly one
// unit.
bool CodePageKnown(uint32_t codePage) {
    if (codePage == CP_UTF8 || codePage == CP_UTF7) return true;
    WCHAR unit = 0;
    return MultiByteToWideChar(codePage, 0, "A", 1, &unit, 1) == 1;
}

// Chooses how Convert works: UTF-8 bytes pass through after a check, a single-byte code page gets
// a 256-entry table of UTF-8 pieces, and UTF-7, UTF-16 and UTF-32 go through ConvertEncoding.
TextDecoder::TextDecoder(int32_t encoding) : encoding_(encoding) {
    if (encoding_ == Encoding_UTF8) {
        utf8_ = true;
        return;
    }
    if (EncodingUnitSize(encoding_) != 1 || encoding_ == Encoding_UTF7) return;
    const uint32_t codePage = EncodingToCodePage(encoding_);
    // A code page this system does not convert reads as its own.
    if (!CodePageKnown(codePage)) encoding_ = Encoding_System;
    // The table is built for the encoding as it stands after that substitution.
    singleByte_ = true;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        WCHAR unit = 0;
        // MB_ERR_INVALID_CHARS leaves each byte the page does not define with an empty piece,
        // which Convert treats as a failure.
        if (MultiByteToWideChar(EncodingToCodePage(encoding_), MB_ERR_INVALID_CHARS, &byte, 1, &unit, 1) != 1) continue;
        char utf8[4];
        const int32_t n = ConvertEncoding(Encoding_UTF16LE, &unit, 2, Encoding_UTF8, utf8, sizeof utf8, false);
        if (n > 0) table_[b].assign(utf8, size_t(n));
    }
    // ConvertEncoding reads a zero unit as an empty source and returns no bytes, so byte 0 gets
    // its own one-byte piece here.
    table_[0].assign(1, '\0');
}

// Appends the result to `out`; when a byte cannot be converted it returns false and leaves `out`
// as it was.
bool TextDecoder::Convert(const char* bytes, uint32_t count, std::string& out) const {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // Bytes below 0x80 at the start are counted; when every byte is below 0x80, count 0 included,
    // they are appended as they are.
    uint32_t ascii = 0;
    while (ascii < count && b[ascii] < 0x80) ++ascii;
    if (ascii == count || utf8_) {
        // For UTF-8 only the part after the ASCII run needs checking.
        if (ascii != count && !IsValidUtf8(b + ascii, count - ascii, false)) return false;
        out.append(bytes, count);
        return true;
    }
    const size_t before = out.size();
    if (singleByte_) {
        out.append(bytes, ascii);
        for (uint32_t i = ascii; i < count; ++i) {
            const std::string& piece = table_[b[i]];
            if (piece.empty()) {
                out.resize(before);
                return false;
            }
            out += piece;
        }
        return true;
    }
    // Otherwise ConvertEncoding measures the UTF-8 size, then writes straight into the grown
    // string; a negative result is taken as failure.
    const int32_t n = ConvertEncoding(encoding_, bytes, count, Encoding_UTF8, nullptr, 0, false);
    if (n < 0) return false;
    out.resize(before + size_t(n));
    if (n > 0 && ConvertEncoding(encoding_, bytes, count, Encoding_UTF8, &out[before], uint32_t(n), false) != n) {
        out.resize(before);
        return false;
    }
    return true;
}

// Strict UTF-8 with at least one multi-byte sequence; with `cut`, a sequence broken by the end of
// the bytes is left out first.
bool IsUtf8Text(const void* bytes, uint32_t byteCount, bool cut) {
    if (bytes == nullptr) return false;
    const auto* b = static_cast<const unsigned char*>(bytes);
    uint32_t n = byteCount;
    if (cut) {
        // A lead byte within the last three bytes whose sequence runs past the end: left out.
        for (uint32_t back = 1; back <= 3 && back <= n; ++back) {
            const unsigned char c = b[n - back];
            if (c < 0x80) break;
            if (c >= 0xC0) {
                const uint32_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
                // For text ending E2 82, the lead is two back and needs 3 bytes, so both are
                // dropped; E2 82 AC ends complete and stays.
                if (length > back) n -= back;
                break;
            }
        }
    }
    return IsValidUtf8(b, n, true);
}
