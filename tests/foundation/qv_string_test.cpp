// QV_String: the two empty states, slicing bounds, search, number formatting and parsing, encoding
// detection, and allocation failures through the memory driver.
#include "foundation/QV_String.hpp"

#include "MemoryDriver.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <string>

namespace qv_string_test {

// The largest finite double, the same value as DBL_MAX from cfloat. StrToDouble answers it when no
// number can be read, and answers its negation on a negative overflow, as the tests below expect.
const double kNoNumber = 1.7976931348623157e308;

QV_String U8(const char* text) { return QV_String(text, Encoding_UTF8); }

// ToStdString gives UTF-8: a system-code-page "caf\xE9" comes out as "caf\xC3\xA9". So every
// expected text below is written as UTF-8 bytes.
std::string Out(const QV_String& s) { return s.ToStdString(); }

class StringTest : public ::testing::Test {
protected:
    // Counts the memory manager's live blocks before the test. TearDown runs after the test body's
    // local strings are destroyed, so the count must be back to this value.
    void SetUp() override { blocks = MemoryDriver::LiveManagerBlockCount(); }
    void TearDown() override {
        // Reset clears any allocation failure still queued, so one test's queued failure cannot
        // spill into the next test or into the leak check.
        MemoryDriver::Reset();
        EXPECT_EQ(MemoryDriver::LiveManagerBlockCount(), blocks) << "string buffers leaked";
    }
    int64_t blocks = 0;
};

TEST_F(StringTest, TwoEmptyStates) {
    QV_String none;
    QV_String empty("");
    // A default string has no buffer at all. "" owns a one-unit buffer that holds only the
    // terminator, which is why its capacity is 1 and not 0.
    EXPECT_FALSE(none.HasBuffer());
    EXPECT_TRUE(empty.HasBuffer());
    EXPECT_EQ(empty.GetLength(), 0u);
    EXPECT_EQ(empty.GetCapacity(), 1u);
    EXPECT_EQ(empty.GetBuffer()[0], 0);
    // Compare answers -1, 0 or 1. A string without buffer sorts before an empty one that has a
    // buffer, and two strings without buffer are equal.
    EXPECT_EQ(empty.Compare(none), 1);
    EXPECT_EQ(none.Compare(empty), -1);
    EXPECT_EQ(none.Compare(QV_String()), 0);
    EXPECT_TRUE(none < empty);
    EXPECT_FALSE(empty < none);
    EXPECT_FALSE(QV_String(nullptr).HasBuffer());

    QV_String copy(none);
    EXPECT_FALSE(copy.HasBuffer());
    QV_String target("text");
    target = none;  // a source without buffer frees the target's
    EXPECT_FALSE(target.HasBuffer());
    // Concatenation gets a buffer as soon as either side has one. A side without buffer adds
    // nothing: "ab" + none + "cd" gives "abcd".
    EXPECT_FALSE((none + none).HasBuffer());
    EXPECT_TRUE((none + empty).HasBuffer());
    EXPECT_EQ(Out(QV_String("ab") + none + "cd"), "abcd");
}

TEST_F(StringTest, ConstructionAndEncodings) {
    QV_String s("caf\xE9");  // system code page: Windows-1252
    ASSERT_EQ(s.GetLength(), 4u);
    EXPECT_EQ(s.GetAt(3), 0x00E9);
    // Reading at the length returns the terminator rather than failing.
    EXPECT_EQ(s.GetAt(4), 0);
    EXPECT_EQ(Out(s), "caf\xC3\xA9");

    // The count is in bytes of the given encoding: 3 of "abcdef" gives "abc", and 4 bytes of
    // UTF-16LE are the two units of "xy".
    QV_String range("abcdef", 3, Encoding_System);
    EXPECT_EQ(Out(range), "abc");
    const char16_t utf16[] = u"xy";
    EXPECT_EQ(Out(QV_String(utf16, 4, Encoding_UTF16LE)), "xy");
    EXPECT_EQ(QV_String::WideFromAnsiChar('\x80', Encoding_System), 0x20AC);
    EXPECT_EQ(QV_String::WideFromAnsiChar(0, Encoding_System), 0);

    s.SetAt(0, 'C');
    // An index at or past the length is ignored, so only the first SetAt changes the text.
    s.SetAt(10, 'X');
    EXPECT_EQ(Out(s), "Caf\xC3\xA9");
    EXPECT_FALSE(s.SetBytes("x", 0, 1));  // unconvertible selector: unchanged
    EXPECT_EQ(Out(s), "Caf\xC3\xA9");
}

TEST_F(StringTest, AssignmentReusesAndNeverShrinks) {
    QV_String big("a much longer text");
    const uint32_t capacity = big.GetCapacity();
    const GS::UniChar* buffer = big.GetBuffer();
    const QV_String shortText("short");
    big = shortText;
    // Assigning a shorter text copies into the existing buffer: the pointer and the capacity both
    // stay. Growing allocates exactly length plus terminator: "abcdef" needs 7.
    EXPECT_EQ(big.GetBuffer(), buffer);
    EXPECT_EQ(big.GetCapacity(), capacity);
    EXPECT_EQ(Out(big), "short");
    big = big;
    EXPECT_EQ(Out(big), "short");
    big = "set from bytes";
    EXPECT_EQ(Out(big), "set from bytes");
    // A null byte pointer frees the buffer and does not leave an empty text behind.
    big = static_cast<const char*>(nullptr);
    EXPECT_FALSE(big.HasBuffer());
    QV_String grown("ab");
    const QV_String longer("abcdef");
    grown = longer;
    EXPECT_EQ(grown.GetCapacity(), 7u);  // exactly what is needed
}

TEST_F(StringTest, AppendingIncludingItself) {
    QV_String s("ab");
    // Appending a string to itself must read the source before the buffer is replaced. The result
    // "abab" is sized exactly: 4 units plus terminator, capacity 5.
    s += s;
    EXPECT_EQ(Out(s), "abab");
    EXPECT_EQ(s.GetCapacity(), 5u);
    s += "!";
    // Null sources with any count append nothing and still report success.
    EXPECT_TRUE(s.AppendBytes(nullptr, 0, 2));
    EXPECT_TRUE(s.AppendWide(nullptr, 3));
    EXPECT_EQ(Out(s), "abab!");
    // The count is in bytes: 4 bytes of UTF-16LE are the first two units of its own buffer, "ab".
    // The source lies inside the buffer being grown.
    EXPECT_TRUE(s.AppendBytes(s.GetBuffer(), 4, Encoding_UTF16LE));  // bytes inside its own buffer
    EXPECT_EQ(Out(s), "abab!ab");
    QV_String none;
    // Appending even an empty text to a string without buffer gives it a buffer.
    none += "";
    EXPECT_TRUE(none.HasBuffer());
}

TEST_F(StringTest, AllocationFailures) {
    QV_String s("start");
    const char16_t more[] = u"more";
    MemoryDriver::FailNextAllocations(1);
    // A failed wide append leaves no buffer and zero length and capacity. The string stays usable:
    // the next append succeeds from that state.
    EXPECT_FALSE(s.AppendWide(more, 4));
    // Nothing dangles: the string is empty without buffer.
    EXPECT_FALSE(s.HasBuffer());
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_TRUE(s.AppendWide(more, 4));
    EXPECT_EQ(Out(s), "more");

    MemoryDriver::FailNextAllocations(1);
    // The byte-based setters keep the old text when their allocation fails, unlike AppendWide
    // above.
    EXPECT_FALSE(s.AppendBytes("xyz", 0, 2));  // bytes: the string stays as it was
    EXPECT_EQ(Out(s), "more");
    MemoryDriver::FailNextAllocations(1);
    EXPECT_FALSE(s.SetBytes("a longer replacement", 0, 2));
    EXPECT_EQ(Out(s), "more");

    MemoryDriver::FailNextAllocations(1);
    // A copy whose allocation fails ends up without buffer rather than sharing the source's
    // buffer.
    QV_String copy(s);
    EXPECT_FALSE(copy.HasBuffer());
    MemoryDriver::FailNextAllocations(1);
    // Reserve with the keep flag drops the buffer when it cannot grow it, losing the old "more".
    EXPECT_FALSE(s.Reserve(100, true));
    EXPECT_FALSE(s.HasBuffer());

    MemoryDriver::FailNextAllocations(1);
    MultiByteBuffer bytes = QV_String("x").ToMultiByte(Encoding_UTF8);
    EXPECT_NE(bytes.bytes, nullptr);  // the one failure was spent on the temporary string
    GS::MemoryManager::Free(bytes.bytes);
    const QV_String y("y");
    MemoryDriver::FailNextAllocations(1);
    // Here the failure hits the conversion itself: a null byte pointer with a count of zero, and
    // nothing for the caller to free.
    bytes = y.ToMultiByte(Encoding_UTF8);
    EXPECT_EQ(bytes.bytes, nullptr);
    EXPECT_EQ(bytes.byteCount, 0u);
}

TEST_F(StringTest, ReserveAndResize) {
    QV_String s("hello");
    // The capacity of "hello" is already 6, so a request for 3 neither shrinks nor touches the
    // text.
    EXPECT_TRUE(s.Reserve(3, false));  // large enough: nothing happens
    EXPECT_EQ(Out(s), "hello");
    EXPECT_TRUE(s.Reserve(20, true));
    EXPECT_EQ(s.GetCapacity(), 20u);
    EXPECT_EQ(Out(s), "hello");
    // Without the keep flag a growing Reserve discards the text, leaving length 0.
    EXPECT_TRUE(s.Reserve(30, false));
    EXPECT_EQ(s.GetLength(), 0u);
    s = "hello";
    // The size passed to Resize counts the terminator: 3 keeps two characters, "he". A size of 0
    // still leaves room for the terminator, capacity 1.
    EXPECT_TRUE(s.Resize(3, true));
    EXPECT_EQ(s.GetCapacity(), 3u);
    EXPECT_EQ(Out(s), "he");
    EXPECT_TRUE(s.Resize(0, true));
    EXPECT_EQ(s.GetCapacity(), 1u);
    EXPECT_EQ(s.GetLength(), 0u);
}

TEST_F(StringTest, CompareChecksItsStartIndexes) {
    const QV_String abc("abc");
    EXPECT_EQ(abc.Compare(QV_String("abd")), -1);
    EXPECT_EQ(abc.Compare(QV_String("ab")), 1);
    // The last argument limits how many characters are compared: with 2, "ab" against "ab" is
    // equal. With 0 the whole rests are compared, as the next lines show, where "abc" against an
    // empty rest gives 1.
    EXPECT_EQ(abc.Compare(0, QV_String("abd"), 0, 2), 0);
    EXPECT_EQ(abc.Compare(1, QV_String("xbc"), 1, 0), 0);
    // Starts beyond the texts compare as empty rests, never past the buffers.
    EXPECT_EQ(abc.Compare(100, QV_String(""), 0, 0), 0);
    EXPECT_EQ(abc.Compare(0, QV_String("x"), 50, 0), 1);
    EXPECT_EQ(abc.Compare(7, QV_String("x"), 0, 0), -1);
    // The case folding covers letters beyond ASCII, while plain Compare stays case-sensitive.
    EXPECT_EQ(U8("\xC3\x89T\xC3\x89").CompareNoCase(U8("\xC3\xA9t\xC3\xA9")), 0);
    EXPECT_EQ(U8("\xD0\x96").CompareNoCase(U8("\xD0\xB6")), 0);  // Cyrillic Zhe
    EXPECT_EQ(QV_String("ABC").CompareNoCase(QV_String("abd")), -1);
    EXPECT_NE(QV_String("ABC").Compare(QV_String("abc")), 0);
}

TEST_F(StringTest, StartsAndEnds) {
    const QV_String s("VY_ROAD");
    EXPECT_TRUE(s.EndsWith(QV_String("AD")));
    // A suffix longer than the text, or a string without buffer on either side, never matches.
    EXPECT_FALSE(s.EndsWith(QV_String("xVY_ROAD")));
    EXPECT_FALSE(s.EndsWith(QV_String()));
    EXPECT_FALSE(QV_String().EndsWith(s));
}

TEST_F(StringTest, Searches) {
    const QV_String s("a\\b\\c.gsm");
    EXPECT_EQ(s.Find(QV_String("\\")), 1);
    // The start index is inclusive, and the returned index counts from the string's beginning, not
    // from the start.
    EXPECT_EQ(s.Find(QV_String("\\"), 2), 3);
    EXPECT_EQ(s.Find(QV_String("\\"), 4), -1);
    EXPECT_EQ(s.Find(QV_String("gsm"), 6), 6);
    EXPECT_EQ(s.Find(QV_String("gsm"), 9), -1);  // start == length
    // An empty or missing needle gives -1 rather than 0.
    EXPECT_EQ(s.Find(QV_String("")), -1);
    EXPECT_EQ(s.Find(QV_String()), -1);
    EXPECT_EQ(QV_String().Find(s), -1);
    EXPECT_EQ(s.Find(QV_String("a\\b\\c.gsmx")), -1);
    EXPECT_EQ(s.FindNoCase(QV_String("GSM")), 6);
    EXPECT_EQ(s.FindChar('.'), 5);
    EXPECT_EQ(s.FindChar('.', 6), -1);
    // The terminator is never found as a character.
    EXPECT_EQ(s.FindChar(0), -1);
    EXPECT_EQ(s.ReverseFindChar('\\'), 3);
}

TEST_F(StringTest, Slicing) {
    const QV_String s("abcdef");
    QV_String out;
    s.SubString(out, 2, 3);
    EXPECT_EQ(Out(out), "cde");
    // A count past the end is cut to what is left: 100 from index 4 gives "ef". A start past the
    // end yields an empty string with a buffer.
    s.SubString(out, 4, 100);
    EXPECT_EQ(Out(out), "ef");
    s.SubString(out, 7, 1);
    EXPECT_TRUE(out.HasBuffer());
    EXPECT_EQ(out.GetLength(), 0u);
    s.Left(out, 2);
    EXPECT_EQ(Out(out), "ab");
    s.Mid(out, 3);
    EXPECT_EQ(Out(out), "def");
    s.Mid(out, 9);
    EXPECT_TRUE(out.HasBuffer() && out.IsEmpty());

    s.Right(out, 2);
    EXPECT_EQ(Out(out), "ef");
    // The second argument skips that many characters at the end before taking the count: 2 after
    // skipping 1 of "abcdef" gives "de".
    s.Right(out, 2, 1);
    EXPECT_EQ(Out(out), "de");
    s.Right(out, 6);
    EXPECT_EQ(Out(out), "abcdef");
    // The request must fit inside the text. Seven of six characters, or one after skipping seven,
    // both give an empty string that still has a buffer.
    s.Right(out, 7);  // more than the text: empty, not the whole text
    EXPECT_TRUE(out.HasBuffer());
    EXPECT_EQ(out.GetLength(), 0u);
    s.Right(out, 1, 7);
    EXPECT_EQ(out.GetLength(), 0u);

    QV_String none;
    // A source without buffer yields an output without buffer.
    none.SubString(out, 0, 1);
    EXPECT_FALSE(out.HasBuffer());
    none.Right(out, 1);
    EXPECT_FALSE(out.HasBuffer());

    QV_String self("abcdef");
    // The source is read before the output is written, so the output may be the source itself.
    self.SubString(self, 1, 2);  // out may be the string itself
    EXPECT_EQ(Out(self), "bc");
}

TEST_F(StringTest, Replace) {
    const QV_String s("a.b.c");
    QV_String out;
    s.Replace(out, QV_String("."), QV_String("::"));
    EXPECT_EQ(Out(out), "a::b::c");
    s.Replace(out, QV_String(".b."), QV_String(""));
    EXPECT_EQ(Out(out), "ac");
    // Matches are replaced left to right without overlap: "aaaa" holds two "aa", giving "bb".
    QV_String("aaaa").Replace(out, QV_String("aa"), QV_String("b"));
    EXPECT_EQ(Out(out), "bb");
    // An empty "from" must not loop: the text comes back unchanged.
    s.Replace(out, QV_String(""), QV_String("x"));
    EXPECT_EQ(Out(out), "a.b.c");
    // A "from" or "to" without buffer gives an output without buffer, unlike an empty "from",
    // which copies the text.
    s.Replace(out, QV_String(), QV_String("x"));
    EXPECT_FALSE(out.HasBuffer());
    s.Replace(out, QV_String("."), QV_String());
    EXPECT_FALSE(out.HasBuffer());
    s.ReplaceChar(out, '.', '\\');
    EXPECT_EQ(Out(out), "a\\b\\c");
}

TEST_F(StringTest, TrimAndCase) {
    QV_String out;
    QV_String("  a b  ").Trim(out, true, true, false);
    EXPECT_EQ(Out(out), "a b");
    QV_String("  a b  ").Trim(out, true, false, false);
    EXPECT_EQ(Out(out), "a b  ");
    // Without the last flag only spaces are trimmed, and a leading tab stops the trim. With it,
    // tabs and spaces both go.
    QV_String("\t x\t").Trim(out, true, true, false);
    EXPECT_EQ(Out(out), "\t x\t");
    QV_String("\t x\t").Trim(out, true, true, true);
    EXPECT_EQ(Out(out), "x");
    // Trimming everything leaves an empty string with a buffer. Only a source without buffer gives
    // an output without buffer.
    QV_String("    ").Trim(out, true, true, false);
    EXPECT_TRUE(out.HasBuffer());
    EXPECT_EQ(out.GetLength(), 0u);
    QV_String().Trim(out, true, true, true);
    EXPECT_FALSE(out.HasBuffer());

    U8("Stra\xC3\x9F"
       "e \xCE\xA3\xCE\xB9 \xD0\x9C\xD0\xB8\xD1\x80")
        .ToUpper(out);
    EXPECT_EQ(Out(out),
              "STRA\xC3\x9F"
              "E \xCE\xA3\xCE\x99 \xD0\x9C\xD0\x98\xD0\xA0");
    // Source and output may be the same string here too.
    out.ToLower(out);
    EXPECT_EQ(Out(out),
              "stra\xC3\x9F"
              "e \xCF\x83\xCE\xB9 \xD0\xBC\xD0\xB8\xD1\x80");
}

TEST_F(StringTest, NumberFormatting) {
    QV_String s;
    s.FromLong(-42);
    EXPECT_EQ(Out(s), "-42");
    // The smallest int32 prints in full, so its magnitude is never taken by negating the value.
    s.FromLong(INT32_MIN);
    EXPECT_EQ(Out(s), "-2147483648");
    // The second argument is a minimum width, padded on the left with spaces.
    s.FromLong(7, 4);
    EXPECT_EQ(Out(s), "   7");
    // Zero decimals prints the shortest form, "2.5". A positive count prints exactly that many
    // digits, "2.50".
    s.FromDouble(2.5, 0, 0);
    EXPECT_EQ(Out(s), "2.5");
    s.FromDouble(2.5, 0, 2);
    EXPECT_EQ(Out(s), "2.50");
    s.FromDouble(2.5, 8, 0);
    EXPECT_EQ(Out(s), "     2.5");
    s.FromDouble(-1.0 / 3.0, 0, 3);
    EXPECT_EQ(Out(s), "-0.333");
    // 1e300 has 301 integer digits, plus the point and one decimal: 303 characters.
    s.FromDouble(1e300, 0, 1);  // a long text, sized before formatting
    EXPECT_EQ(s.GetLength(), 303u);
    // Both fields are held to a bound far below the request, giving only 402 characters.
    s.FromDouble(1.0, 4000000000u, 4000000000u);  // absurd fields are capped, not allocated
    EXPECT_EQ(s.GetLength(), 402u);
}

TEST_F(StringTest, StrToDouble) {
    // A comma is read as the decimal separator like a point. Text before the number is skipped, as
    // "x = +3.25 m" shows.
    EXPECT_DOUBLE_EQ(StrToDouble("12,5"), 12.5);
    EXPECT_DOUBLE_EQ(StrToDouble("12.5"), 12.5);
    EXPECT_EQ(StrToDouble("abc"), kNoNumber);
    EXPECT_EQ(StrToDouble(""), 0.0);
    EXPECT_EQ(StrToDouble(nullptr), 0.0);
    EXPECT_DOUBLE_EQ(StrToDouble("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(StrToDouble("1.5e+2"), 150.0);
    // An exponent is read only as a lowercase "e" followed by a sign. "1.5E2" and "1e5" stop
    // before it, giving 1.5 and 1.0, while "1.5e+2" gives 150.
    EXPECT_DOUBLE_EQ(StrToDouble("1.5E2"), 1.5);
    EXPECT_DOUBLE_EQ(StrToDouble("1e5"), 1.0);
    // A point with no digit after it makes the whole text unreadable.
    EXPECT_EQ(StrToDouble("5."), kNoNumber);
    EXPECT_DOUBLE_EQ(StrToDouble("x = +3.25 m"), 3.25);
    EXPECT_DOUBLE_EQ(StrToDouble("2.5e-1"), 0.25);
}

TEST_F(StringTest, StrToDoubleIsBoundedOnHugeExponentsAndDigits) {
    const auto start = std::chrono::steady_clock::now();
    // Exponents too large for a double saturate to the overflow value, with the sign kept. Too
    // small gives 0, and a zero mantissa stays 0 whatever the exponent.
    EXPECT_EQ(StrToDouble("1e+999999999"), kNoNumber);
    EXPECT_EQ(StrToDouble("1e+99999999999999999999999"), kNoNumber);
    EXPECT_EQ(StrToDouble("-1e+400"), -kNoNumber);
    EXPECT_EQ(StrToDouble("1e-999999999"), 0.0);
    EXPECT_EQ(StrToDouble("0e+999999999"), 0.0);
    EXPECT_EQ(StrToDouble(std::string(400, '9').c_str()), kNoNumber);
    // Not a timing test: a loop of a billion steps would simply never let the suite finish.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(StringTest, StrToInt) {
    EXPECT_EQ(StrToInt(nullptr), 0);
    EXPECT_EQ(StrToInt(""), 0);
    // Text without a number gives INT32_MAX, but an empty or null text gives 0. A minus counts
    // only when a digit follows it: "x-7y" gives -7, while "-" and "a-b5" give 0.
    EXPECT_EQ(StrToInt("abc"), 2147483647);
    EXPECT_EQ(StrToInt("x-7y"), -7);
    EXPECT_EQ(StrToInt("-"), 0);
    EXPECT_EQ(StrToInt("a-b5"), 0);
    // Parsing stops at the first non-digit after the number, so "v12.5" gives 12.
    EXPECT_EQ(StrToInt("v12.5"), 12);
    EXPECT_EQ(StrToInt("2147483647"), 2147483647);
    // Overflow clamps to the int32 limits instead of wrapping.
    EXPECT_EQ(StrToInt("2147483648"), 2147483647);
    EXPECT_EQ(StrToInt("99999999999999999999999"), 2147483647);
    EXPECT_EQ(StrToInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(StrToInt("-99999999999999999999"), INT32_MIN);
}

TEST_F(StringTest, ClassifyNumber) {
    // The result is 1 for an integer, 2 for a decimal number and 0 otherwise. Leading spaces, and
    // a space after the sign, are allowed. A trailing space, a bare point, a second point or an
    // exponent all give 0.
    EXPECT_EQ(ClassifyNumberText(" -12"), 1);
    EXPECT_EQ(ClassifyNumberText("3,25"), 2);
    EXPECT_EQ(ClassifyNumberText("+ .5"), 2);
    EXPECT_EQ(ClassifyNumberText("3."), 0);
    EXPECT_EQ(ClassifyNumberText("1.2.3"), 0);
    EXPECT_EQ(ClassifyNumberText("12 "), 0);
    EXPECT_EQ(ClassifyNumberText("1e5"), 0);
    EXPECT_EQ(ClassifyNumberText(""), 0);
    EXPECT_EQ(ClassifyNumberText("-"), 0);
    EXPECT_EQ(ClassifyNumberText(nullptr), 0);
    EXPECT_EQ(QV_String(" -12").ClassifyNumber(), 1);
    EXPECT_EQ(QV_String("1.2.3").ClassifyNumber(), 0);
    EXPECT_EQ(QV_String().ClassifyNumber(), 0);
    EXPECT_EQ(QV_String("").ClassifyNumber(), 0);
}

TEST_F(StringTest, SetDetectEncoding) {
    QV_String s;
    const unsigned char utf16le[] = {0x41, 0x00, 0x42, 0x00};
    // Detection recognises byte order marks as well as unmarked UTF-16 and UTF-32 patterns. The
    // same kind of input always gives the same code: UTF-16LE gives 12 here and again for a bare
    // mark below.
    EXPECT_EQ(s.SetDetectEncoding(utf16le, 4, true, 2), 12);
    EXPECT_EQ(Out(s), "AB");
    const unsigned char utf8Bom[] = {0xEF, 0xBB, 0xBF, 0x41};
    EXPECT_EQ(s.SetDetectEncoding(utf8Bom, 4, true, 2), 11);
    EXPECT_EQ(Out(s), "A");
    const unsigned char utf16be[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x43};
    EXPECT_EQ(s.SetDetectEncoding(utf16be, 6, true, 2), 13);
    EXPECT_EQ(Out(s), "ABC");
    const unsigned char utf32le[] = {0x41, 0, 0, 0, 0x00, 0xF6, 0x01, 0};
    EXPECT_EQ(s.SetDetectEncoding(utf32le, 8, true, 2), 14);
    EXPECT_EQ(Out(s), "A\xF0\x9F\x98\x80");
    const unsigned char utf32be[] = {0, 0, 0, 0x41, 0, 0x01, 0xF6, 0x00};
    EXPECT_EQ(s.SetDetectEncoding(utf32be, 8, true, 2), 15);
    EXPECT_EQ(Out(s), "A\xF0\x9F\x98\x80");
    const char latin[] = "\xE9t\xE9";  // not UTF-8: system code page
    // Bytes that are not valid UTF-8 are decoded in the system code page and give 0.
    EXPECT_EQ(s.SetDetectEncoding(latin, 3, true, 2), 0);
    EXPECT_EQ(Out(s), "\xC3\xA9t\xC3\xA9");
    const char utf8[] = "\xC3\xA9t\xC3\xA9";
    EXPECT_EQ(s.SetDetectEncoding(utf8, 5, true, 2), 11);
    EXPECT_EQ(Out(s), "\xC3\xA9t\xC3\xA9");
    // With detection off, the bytes are decoded as the fallback the caller gives, and that
    // fallback comes back unchanged.
    EXPECT_EQ(s.SetDetectEncoding(latin, 3, false, 103), 103);
    EXPECT_EQ(Out(s), "\xC3\xA9t\xC3\xA9");

    // A mark with nothing behind it, or no bytes at all: an empty string with a buffer.
    const unsigned char bomOnly[] = {0xFF, 0xFE};
    EXPECT_EQ(s.SetDetectEncoding(bomOnly, 2, true, 2), 12);
    EXPECT_TRUE(s.HasBuffer());
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.SetDetectEncoding(nullptr, 0, true, 2), 14);
    EXPECT_TRUE(s.HasBuffer() && s.IsEmpty());
    EXPECT_EQ(s.SetDetectEncoding("", 0, false, 11), 11);
    // An unconvertible mark is reported, the text decoded in the system code page.
    const unsigned char utf1[] = {0xF7, 0x64, 0x4C, 0x41};
    EXPECT_EQ(s.SetDetectEncoding(utf1, 4, true, 2), 1);
    EXPECT_EQ(Out(s), "A");
}

TEST_F(StringTest, ToMultiByte) {
    MultiByteBuffer b = U8("\xE2\x82\xAC"
                           "1")
                            .ToMultiByte(Encoding_UTF8);
    ASSERT_NE(b.bytes, nullptr);
    // The byte count includes the terminator: three bytes, one byte, one terminator byte, 5 in
    // all.
    EXPECT_EQ(b.byteCount, 5u);
    EXPECT_EQ(std::string(b.bytes),
              "\xE2\x82\xAC"
              "1");
    EXPECT_EQ(b.encoding, Encoding_UTF8);
    // The caller owns the returned bytes and frees them through the memory manager.
    GS::MemoryManager::Free(b.bytes);

    b = QV_String("A").ToMultiByte(Encoding_UTF16BE);
    // In UTF-16BE one character is two bytes, and the terminator two more: 4.
    ASSERT_EQ(b.byteCount, 4u);
    EXPECT_EQ(b.bytes[1], 'A');
    EXPECT_EQ(b.bytes[2], 0);
    EXPECT_EQ(b.bytes[3], 0);
    GS::MemoryManager::Free(b.bytes);

    b = QV_String().ToMultiByte(Encoding_UTF32LE);
    ASSERT_EQ(b.byteCount, 4u);  // just the terminator
    GS::MemoryManager::Free(b.bytes);

    // An encoding the converter does not know gives no bytes and a count of zero.
    b = QV_String("x").ToMultiByte(1);
    EXPECT_EQ(b.bytes, nullptr);
    EXPECT_EQ(b.byteCount, 0u);
}

}  // namespace qv_string_test
