#include "elements/PlainDecimal.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

namespace plain_decimal_test {

// The standard's correctly rounded reading of the whole text, as the general reader of a number field reads a
// plain decimal; false when the text is not wholly a number to it.
bool StandardReading(const std::string& text, double* value) {
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), *value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool IsPlain(const std::string& text) {
    size_t p = text.empty() || text[0] != '-' ? 0 : 1;
    const size_t intStart = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
    if (p == intStart) return false;
    if (p == text.size()) return true;
    if (text[p] != '.') return false;
    const size_t fracStart = ++p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
    return p > fracStart && p == text.size();
}

uint64_t Bits(double v) {
    uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::string Digits(std::mt19937_64& rng, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += char('0' + rng() % 10);
    return s;
}

// Plain decimals of every length around the fast reading's limits, with and without a sign and a fraction.
std::string PlainText(std::mt19937_64& rng) {
    std::string s = rng() % 2 ? "-" : "";
    s += Digits(rng, 1 + rng() % 20);
    if (rng() % 4 != 0) s += "." + Digits(rng, 1 + rng() % 25);
    return s;
}

// Texts a field may hold otherwise: exponents, commas, spaces, signs, huge runs of digits, garbage.
std::string OtherText(std::mt19937_64& rng) {
    static const char kBytes[] = "0123456789-+.,eE xa\t";
    std::string s;
    switch (rng() % 5) {
        case 0:  // a plain decimal with something before, inside or after it
        {
            s = PlainText(rng);
            const std::string extra(1, kBytes[rng() % (sizeof kBytes - 1)]);
            s.insert(rng() % (s.size() + 1), extra);
            break;
        }
        case 1:  // an exponent
            s = PlainText(rng) + (rng() % 2 ? "e+" : "e-") + Digits(rng, 1 + rng() % 3);
            break;
        case 2:  // huge
            s = Digits(rng, 20 + rng() % 400) + (rng() % 2 ? "." + Digits(rng, 1 + rng() % 40) : "");
            break;
        default:  // anything of the bytes
            for (size_t n = rng() % 30; n > 0; --n) s += kBytes[rng() % (sizeof kBytes - 1)];
            break;
    }
    return s;
}

// Whatever it takes is a plain decimal read to the very bit (and sign of zero) the correctly rounded reading gives.
TEST(PlainDecimalTest, WhatItReadsItReadsAsTheStandardReadingDoes) {
    std::mt19937_64 rng(20261213);
    size_t taken = 0;
    for (int i = 0; i < 300000; ++i) {
        const std::string text = i % 2 ? PlainText(rng) : OtherText(rng);
        double fast = 0.0;
        if (!ReadPlainDecimal(text, &fast)) continue;
        ++taken;
        ASSERT_TRUE(IsPlain(text)) << text;
        double standard = 0.0;
        ASSERT_TRUE(StandardReading(text, &standard)) << text;
        ASSERT_EQ(Bits(fast), Bits(standard)) << text;
    }
    EXPECT_GT(taken, 50000u);
}

// Every plain decimal of up to 15 digits is taken: the fast reading is the usual one.
TEST(PlainDecimalTest, TakesEveryShortPlainDecimal) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 100000; ++i) {
        std::string text = rng() % 2 ? "-" : "";
        const size_t integerDigits = 1 + rng() % 14;
        text += Digits(rng, integerDigits);
        if (rng() % 3 != 0) text += "." + Digits(rng, 1 + rng() % (15 - integerDigits));
        double fast = 0.0;
        ASSERT_TRUE(ReadPlainDecimal(text, &fast)) << text;
    }
}

TEST(PlainDecimalTest, EdgesOfItsForm) {
    double v = 1.0;
    EXPECT_TRUE(ReadPlainDecimal("-0", &v));
    EXPECT_TRUE(std::signbit(v) && v == 0.0);
    EXPECT_TRUE(ReadPlainDecimal("9007199254740992", &v));  // 2^53
    EXPECT_EQ(v, 9007199254740992.0);
    EXPECT_TRUE(ReadPlainDecimal("0.000000000000000001", &v));  // 19 digits
    EXPECT_EQ(v, 1e-18);
    for (const char* other : {"", "-", ".5", "5.", "-.5", "+5", " 5", "5 ", "1,5", "1e+3", "9007199254740993",
                              "0.0000000000000000001", "12345678901234567890"})
        EXPECT_FALSE(ReadPlainDecimal(other, &v)) << other;
}

}  // namespace plain_decimal_test
