// ConvertEncoding, DetectBom and IsValidUtf8: argument checks, empty sources, surrogates, destination sizes
// and byte-order marks on short input. The code pages files declare, by their names, and their texts decoded as
// glibc's iconv decodes them.
#include "foundation/Encoding.hpp"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace encoding_test {

// Converts into a buffer of exactly the size asked for.
std::vector<unsigned char> Convert(int32_t from, const void* src, uint32_t srcBytes, int32_t to, bool terminator) {
    // The call with no buffer returns the bytes needed; the call with exactly that many bytes has
    // to give the same count.
    const int32_t n = ConvertEncoding(from, src, srcBytes, to, nullptr, 0, terminator);
    EXPECT_GE(n, 0);
    // A negative result would be an error code, so the buffer is then left empty.
    std::vector<unsigned char> out(size_t(n > 0 ? n : 0));
    if (n > 0) {
        EXPECT_EQ(ConvertEncoding(from, src, srcBytes, to, out.data(), uint32_t(n), terminator), n);
    }
    return out;
}

std::vector<unsigned char> Bytes(std::initializer_list<int> values) {
    std::vector<unsigned char> out;
    for (int v : values) out.push_back(static_cast<unsigned char>(v));
    return out;
}

TEST(EncodingTest, ArgumentChecks) {
    char dst[8];
    // From these calls: a null source gives -3, source selectors 0 and 1 give -4, and destination
    // selectors 0 and 1 give -5.
    EXPECT_EQ(ConvertEncoding(2, nullptr, 1, 11, dst, 8, false), -3);
    EXPECT_EQ(ConvertEncoding(1, "a", 1, 11, dst, 8, false), -4);
    EXPECT_EQ(ConvertEncoding(0, "a", 1, 11, dst, 8, false), -4);
    EXPECT_EQ(ConvertEncoding(2, "a", 1, 0, dst, 8, false), -5);
    EXPECT_EQ(ConvertEncoding(2, "a", 1, 1, dst, 8, false), -5);
}

TEST(EncodingTest, EmptySourceGivesNothingOrOneZeroUnit) {
    const int32_t selectors[] = {2, 10, 11, 12, 13, 14, 15, 100, 103};
    const unsigned char zeros[4] = {0, 0, 0, 0};
    for (int32_t from : selectors) {
        for (int32_t to : selectors) {
            // An empty source with no terminator needs no bytes at all.
            EXPECT_EQ(ConvertEncoding(from, zeros, 0, to, nullptr, 0, false), 0);
            // With a terminator, the result is one zero unit of the destination encoding, for
            // example 4 bytes for selector 15, as the UTF-32 test below shows.
            const int32_t unit = int32_t(EncodingUnitSize(to));
            EXPECT_EQ(ConvertEncoding(from, zeros, 0, to, nullptr, 0, true), unit);
            unsigned char dst[4] = {9, 9, 9, 9};
            EXPECT_EQ(ConvertEncoding(from, zeros, 0, to, dst, 4, true), unit);
            for (int k = 0; k < unit; ++k) EXPECT_EQ(dst[k], 0);
            // One byte less than a unit is too small, and the call gives -2.
            EXPECT_EQ(ConvertEncoding(from, zeros, 0, to, dst, uint32_t(unit - 1), true), -2);
        }
    }
    // UTF-32: "empty" means a zero first unit, whatever the byte count says.
    EXPECT_EQ(ConvertEncoding(14, zeros, 4, 12, nullptr, 0, false), 0);
    const uint32_t withZeroFirst[2] = {0, 'A'};
    EXPECT_EQ(ConvertEncoding(14, withZeroFirst, 8, 12, nullptr, 0, false), 0);
    // A byte count too short for one unit is empty too; nothing beyond it is read.
    std::unique_ptr<unsigned char[]> two(new unsigned char[2]{'A', 'B'});
    // Two bytes cannot hold a UTF-32 unit, so the source counts as empty and only the one-byte
    // UTF-8 terminator is counted.
    EXPECT_EQ(ConvertEncoding(14, two.get(), 2, 11, nullptr, 0, true), 1);
    EXPECT_EQ(ConvertEncoding(12, two.get(), 1, 11, nullptr, 0, false), 0);
}

TEST(EncodingTest, Utf32PairsAndByteOrder) {
    const uint32_t grin[] = {0x1F600, 0};
    // A byte count of 0 makes the conversion read up to the zero unit at the end of the array.
    const auto utf16 = Convert(14, grin, 0, 12, false);
    // U+1F600 becomes the surrogate pair D83D DE00, each unit stored low byte first.
    EXPECT_EQ(utf16, Bytes({0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(Convert(12, utf16.data(), uint32_t(utf16.size()), 14, false), Bytes({0x00, 0xF6, 0x01, 0x00}));
    // Selector 15 writes the code point high byte first and adds a four-byte zero terminator.
    EXPECT_EQ(Convert(12, utf16.data(), uint32_t(utf16.size()), 15, true), Bytes({0, 1, 0xF6, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Convert(12, utf16.data(), uint32_t(utf16.size()), 13, false), Bytes({0xD8, 0x3D, 0xDE, 0x00}));
    const auto be = Bytes({0, 0x01, 0xF6, 0x00});
    // Selector 15 read back as UTF-8 gives the four bytes of U+1F600.
    EXPECT_EQ(Convert(15, be.data(), 4, 11, false), Bytes({0xF0, 0x9F, 0x98, 0x80}));
    // Surrogate values and values beyond U+10FFFF in UTF-32 become U+FFFD.
    const uint32_t bad[] = {0xD800, 0x110000, 'x'};
    // The 12 bytes limit the source to three units, and each bad one becomes FFFD in UTF-16 LE.
    EXPECT_EQ(Convert(14, bad, 12, 12, false), Bytes({0xFD, 0xFF, 0xFD, 0xFF, 'x', 0}));
}

TEST(EncodingTest, UnpairedSurrogatesNeverDropANeighbour) {
    const char16_t highThenLetter[] = {u'A', 0xD800, u'B', 0};
    // The lone high surrogate becomes U+FFFD, and the 'B' after it is still decoded.
    EXPECT_EQ(Convert(12, highThenLetter, 0, 14, false), Bytes({'A', 0, 0, 0, 0xFD, 0xFF, 0, 0, 'B', 0, 0, 0}));
    const char16_t highAtEnd[] = {u'A', 0xDBFF, 0};
    EXPECT_EQ(Convert(12, highAtEnd, 0, 14, false), Bytes({'A', 0, 0, 0, 0xFD, 0xFF, 0, 0}));
    const char16_t loneLow[] = {0xDC00, u'C', 0};
    EXPECT_EQ(Convert(12, loneLow, 0, 15, false), Bytes({0, 0, 0xFF, 0xFD, 0, 0, 0, 'C'}));
    const char16_t twoHighs[] = {0xD83D, 0xD83D, 0xDE00, 0};
    // The first high surrogate has no low partner and is replaced; the second one pairs with DE00
    // to give U+1F600.
    EXPECT_EQ(Convert(12, twoHighs, 0, 14, false), Bytes({0xFD, 0xFF, 0, 0, 0x00, 0xF6, 0x01, 0}));
    // In UTF-8 the replacement character is EF BF BD.
    EXPECT_EQ(Convert(12, highThenLetter, 0, 11, false), Bytes({'A', 0xEF, 0xBF, 0xBD, 'B'}));
}

TEST(EncodingTest, EveryEncoderChecksTheDestinationSize) {
    const char16_t text[] = u"ab\u00E9";
    for (int32_t to : {2, 10, 11, 12, 13, 14, 15, 100, 101, 102, 103}) {
        // 6 bytes cover the three characters "ab" and U+00E9, not the terminator.
        const int32_t n = ConvertEncoding(12, text, 6, to, nullptr, 0, true);
        ASSERT_GT(n, 0) << to;
        // The 0xAA bytes, 8 beyond the result, show any write at all, and any write past the end.
        std::vector<unsigned char> dst(size_t(n) + 8, 0xAA);
        EXPECT_EQ(ConvertEncoding(12, text, 6, to, dst.data(), uint32_t(n - 1), true), -2) << to;
        for (unsigned char b : dst) ASSERT_EQ(b, 0xAA) << "nothing is written on failure, selector " << to;
        EXPECT_EQ(ConvertEncoding(12, text, 6, to, dst.data(), uint32_t(n), true), n) << to;
        EXPECT_EQ(dst[size_t(n)], 0xAA) << "no byte beyond the result, selector " << to;
    }
}

TEST(EncodingTest, CodePagesAndExplicitLengths) {
    EXPECT_EQ(Convert(2, "caf\xE9", 0, 11, true), Bytes({'c', 'a', 'f', 0xC3, 0xA9, 0}));
    // Selector 101 maps to code page 10000, as the next test shows.
    EXPECT_EQ(Convert(101, "\x8E", 0, 11, false), Bytes({0xC3, 0xA9}));  // Mac Roman e acute
    // Selector 103 (28591) has no euro sign, so it is written as '?'.
    EXPECT_EQ(Convert(11, "\xE2\x82\xAC", 0, 103, false), Bytes({'?'}));
    // Selector 102 maps to code page 1252, where the euro sign is the byte 0x80.
    EXPECT_EQ(Convert(11, "\xE2\x82\xAC", 0, 102, false), Bytes({0x80}));
    EXPECT_EQ(Convert(11, "\xE2\x82\xAC", 0, 57, false), Bytes({0x80}));  // other selectors: system code page
    // An explicit length of 2 reads only "ab"; the 'c' is left out.
    EXPECT_EQ(Convert(2, "abc", 2, 12, false), Bytes({'a', 0, 'b', 0}));
    EXPECT_EQ(Convert(10, "+AOk-", 0, 11, false), Bytes({0xC3, 0xA9}));
    const char16_t stopsAtZero[] = {u'x', 0, u'y'};
    // An explicit length does not go past a zero unit: the 'y' is never reached.
    EXPECT_EQ(Convert(12, stopsAtZero, 6, 11, false), Bytes({'x'}));
}

TEST(EncodingTest, CodePagesOfSelectors) {
    // Selector 2 gives 0, the same as the unknown selectors 1 and 42 below.
    EXPECT_EQ(EncodingToCodePage(2), 0u);
    EXPECT_EQ(EncodingToCodePage(10), 65000u);
    EXPECT_EQ(EncodingToCodePage(11), 65001u);
    EXPECT_EQ(EncodingToCodePage(12), 1200u);
    EXPECT_EQ(EncodingToCodePage(15), 12001u);
    EXPECT_EQ(EncodingToCodePage(100), 20127u);
    EXPECT_EQ(EncodingToCodePage(101), 10000u);
    EXPECT_EQ(EncodingToCodePage(102), 1252u);
    EXPECT_EQ(EncodingToCodePage(103), 28591u);
    EXPECT_EQ(EncodingToCodePage(1), 0u);
    EXPECT_EQ(EncodingToCodePage(42), 0u);
}

// Each case in a heap block of exactly its size, so a read past it is a read past the block.
uint32_t Bom(std::initializer_list<int> values, int32_t& encoding) {
    const auto bytes = Bytes(values);
    std::unique_ptr<unsigned char[]> block(new unsigned char[bytes.size()]);
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return DetectBom(block.get(), uint32_t(bytes.size()), encoding);
}

TEST(EncodingTest, ByteOrderMarks) {
    int32_t e = -1;
    EXPECT_EQ(Bom({0xEF, 0xBB, 0xBF, 'a'}, e), 3u);
    EXPECT_EQ(e, 11);
    // FF FE followed by two zero bytes is taken as UTF-32 LE, which uses all four bytes.
    EXPECT_EQ(Bom({0xFF, 0xFE, 0, 0}, e), 4u);
    EXPECT_EQ(e, 14);
    // After FF FE, a non-zero byte means UTF-16 LE, with a two-byte mark.
    EXPECT_EQ(Bom({0xFF, 0xFE, 'a', 0}, e), 2u);
    EXPECT_EQ(e, 12);
    EXPECT_EQ(Bom({0xFE, 0xFF}, e), 2u);
    EXPECT_EQ(e, 13);
    EXPECT_EQ(Bom({0, 0, 0xFE, 0xFF}, e), 4u);
    EXPECT_EQ(e, 15);
    // After 2B 2F 76 38, a following 2D is counted as part of the mark (5 bytes); other bytes are
    // not, as the next case shows.
    EXPECT_EQ(Bom({0x2B, 0x2F, 0x76, 0x38, 0x2D}, e), 5u);
    EXPECT_EQ(e, 10);
    EXPECT_EQ(Bom({0x2B, 0x2F, 0x76, 0x38, 'a'}, e), 4u);
    EXPECT_EQ(Bom({0x2B, 0x2F, 0x76, 0x2F}, e), 4u);
    // A fourth byte of 0x41 makes 2B 2F 76 no mark at all.
    EXPECT_EQ(Bom({0x2B, 0x2F, 0x76, 0x41}, e), 0u);
    // These marks report selector 1, which ConvertEncoding refuses as a source (-4 above).
    EXPECT_EQ(Bom({0xF7, 0x64, 0x4C}, e), 3u);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(Bom({0x84, 0x31, 0x95, 0x33}, e), 4u);
    EXPECT_EQ(e, 1);
}

TEST(EncodingTest, ByteOrderMarksOnShortInput) {
    int32_t e = -1;
    // Null data finds no mark and sets the encoding to 0.
    EXPECT_EQ(DetectBom(nullptr, 4, e), 0u);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(Bom({0xEF}, e), 0u);
    EXPECT_EQ(Bom({0xEF, 0xBB}, e), 0u);  // a mark cut by the end is no mark
    EXPECT_EQ(Bom({0xFF, 0xFE}, e), 2u);  // UTF-16 LE, not UTF-32 read past the end
    EXPECT_EQ(e, 12);
    EXPECT_EQ(Bom({0xFF, 0xFE, 0}, e), 2u);
    EXPECT_EQ(e, 12);
    EXPECT_EQ(Bom({0, 0, 0xFE}, e), 0u);
    // Three bytes are too few for this mark, which needs a fourth byte.
    EXPECT_EQ(Bom({0x2B, 0x2F, 0x76}, e), 0u);
    EXPECT_EQ(Bom({0x2B, 0x2F, 0x76, 0x38}, e), 4u);
    EXPECT_EQ(Bom({0xDD, 0x73, 0x66}, e), 0u);
    EXPECT_EQ(Bom({0x0E, 0xFE}, e), 0u);
    // A miss writes 0 to the encoding as well, so no value is left over from an earlier call.
    EXPECT_EQ(e, 0);
}

TEST(EncodingTest, Utf8Validity) {
    auto valid = [](const std::string& s, bool need) { return IsValidUtf8(s.data(), uint32_t(s.size()), need); };
    EXPECT_FALSE(IsValidUtf8(nullptr, 0, false));
    EXPECT_TRUE(IsValidUtf8("", 0, false));
    // With need set, the text must hold at least one multi-byte character, so empty text and plain
    // ASCII both fail.
    EXPECT_FALSE(IsValidUtf8("", 0, true));
    EXPECT_TRUE(valid("ascii", false));
    EXPECT_FALSE(valid("ascii", true));
    EXPECT_TRUE(valid("\xC3\xA9", true));
    EXPECT_TRUE(valid("\xF0\x9F\x98\x80", true));
    EXPECT_TRUE(valid("\xF4\x8F\xBF\xBF", true));
    // A private-use character (EE 80 80) is valid UTF-8.
    EXPECT_TRUE(valid("\xEE\x80\x80", true));
    EXPECT_FALSE(valid("\xC3", false));  // cut by the end
    EXPECT_FALSE(valid("\xE2\x82", false));
    EXPECT_FALSE(valid("\xC1\xBF", false));          // overlong
    EXPECT_FALSE(valid("\xE0\x9F\xBF", false));      // overlong
    EXPECT_FALSE(valid("\xED\xA0\x80", false));      // surrogate
    EXPECT_FALSE(valid("\xF4\x90\x80\x80", false));  // beyond U+10FFFF
    EXPECT_FALSE(valid("\xF5\x80\x80\x80", false));
    EXPECT_FALSE(valid("\x80", false));
    EXPECT_FALSE(valid("\xC3\xA9\xFF", false));
    // The range counts, not the terminator: a cut inside an explicit range is invalid.
    EXPECT_FALSE(IsValidUtf8("\xC3\xA9", 1, false));
}

// glibc's UTF-8 of `bytes` in `charset`; false when it rejects them.
bool Iconv(const char* charset, const std::string& bytes, std::string& out) {
    iconv_t cd = iconv_open("UTF-8", charset);
    // iconv_open returns (iconv_t)-1 when it does not know the charset.
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = bytes;
    // Four output bytes per input byte, plus 4 more, is room enough for the output of the
    // single-byte pages tested here.
    out.assign(4 * in.size() + 4, '\0');
    char* src = &in[0];
    char* dst = &out[0];
    size_t left = in.size(), room = out.size();
    const bool ok = iconv(cd, &src, &left, &dst, &room) != size_t(-1);
    iconv_close(cd);
    // room is the space iconv left unused, so this trims out to the bytes it wrote.
    out.resize(out.size() - room);
    return ok;
}

TEST(EncodingTest, DeclaredCodePagesAreFoundByNameAndDecodeAsIconvDoes) {
    const struct {
        std::vector<const char*> names;
        uint32_t codePage;
        const char* iconv;
    } pages[] = {
        {{"1251", "CP1251", "windows-1251", "ANSI_1251", "ansi 1251"}, 1251, "CP1251"},
        {{"1250", "Win1250"}, 1250, "CP1250"},
        {{"ISO-8859-5", "8859-5", "ISO_8859_5", "88595"}, 28595, "ISO-8859-5"},
        {{"ISO-8859-15", "latin9"}, 28605, "ISO-8859-15"},
        {{"ISO 8859-2", "Latin2"}, 28592, "ISO-8859-2"},
        {{"DOS866", "cp866", "OEM 866"}, 866, "CP866"},
        {{"437", "IBM437"}, 437, "CP437"},
        {{"KOI8-R", "koi8r"}, 20866, "KOI8-R"},
        {{"1253"}, 1253, "CP1253"},
    };
    for (const auto& page : pages) {
        // Every spelling of a page, with any case or separator, has to name the same code page.
        for (const char* name : page.names) EXPECT_EQ(CodePageOfName(name), page.codePage) << name;
        ASSERT_TRUE(CodePageKnown(page.codePage)) << page.iconv;
        const TextDecoder decoder(EncodingOfCodePage(page.codePage));
        // Every byte alone, and a text of them all: where glibc decodes a byte, ours gives the same character.
        std::string all;
        // The loop starts at 0x20, and bytes that glibc rejects are skipped and left out of the
        // combined text.
        for (int b = 0x20; b < 0x100; ++b) {
            const std::string byte(1, char(b));
            std::string theirs, ours;
            if (!Iconv(page.iconv, byte, theirs)) continue;
            all += byte;
            ASSERT_TRUE(decoder.Convert(byte.data(), 1, ours)) << page.iconv << " byte " << b;
            EXPECT_EQ(ours, theirs) << page.iconv << " byte " << b;
        }
        // ours starts as "kept " to show that Convert appends to the output instead of replacing
        // it.
        std::string theirs, ours = "kept ";
        ASSERT_TRUE(Iconv(page.iconv, all, theirs));
        ASSERT_TRUE(decoder.Convert(all.data(), uint32_t(all.size()), ours));
        EXPECT_EQ(ours, "kept " + theirs) << page.iconv;
    }
    for (const char* none :
         {"", "UTF-9", "ISO-8859-12", "ISO-8859-17", "CP", "Latin11", "123456", "70000", "CP99999", "windows"})
        EXPECT_EQ(CodePageOfName(none), 0u) << none;
    EXPECT_EQ(CodePageOfName("UTF-8"), 65001u);
    // Surrounding whitespace and case do not matter.
    EXPECT_EQ(CodePageOfName("\tutf8\r\n"), 65001u);
    // A double-byte page is named but not converted here.
    EXPECT_EQ(CodePageOfName("Big5"), 950u);
    EXPECT_FALSE(CodePageKnown(950));
    // Bytes that do not fit leave the output as it was.
    const TextDecoder utf8(Encoding_UTF8), cp1253(EncodingOfCodePage(1253));
    std::string out = "x";
    EXPECT_FALSE(utf8.Convert("H\xF8yde", 5, out));
    EXPECT_FALSE(cp1253.Convert("A\xAA", 2, out));  // 0xAA is no character of 1253
    EXPECT_EQ(out, "x");
}

TEST(EncodingTest, Utf8TextIsFoundWithoutAMarkAndACutAtTheEndOfABlockCountsAsWellFormed) {
    const std::string text = "x;y;Navn\n512000;6647000;H\xC3\xB8yde\n";
    // The non-ASCII "ø" in UTF-8 is what marks this text as UTF-8.
    EXPECT_TRUE(IsUtf8Text(text.data(), uint32_t(text.size()), false));
    EXPECT_FALSE(IsUtf8Text("512000;6647000\n", 15, false));  // nothing beyond ASCII: no sign of UTF-8
    EXPECT_FALSE(IsUtf8Text("H\xF8yde", 5, false));
    // A block that ends inside a character: well-formed when it is the start of a longer text, not when it is all.
    for (size_t cut = 1; cut < 4; ++cut) {
        const std::string block = "H\xC3\xB8yde \xE2\x82\xAC\xF0\x9F\x98\x80";
        const std::string start = block.substr(0, block.size() - cut);
        // The true flag means the block may go on, so a character cut at its end still counts as
        // well-formed.
        EXPECT_TRUE(IsUtf8Text(start.data(), uint32_t(start.size()), true)) << cut;
        EXPECT_FALSE(IsUtf8Text(start.data(), uint32_t(start.size()), false)) << cut;
    }
    EXPECT_FALSE(IsUtf8Text(nullptr, 0, false));
}

}  // namespace encoding_test
