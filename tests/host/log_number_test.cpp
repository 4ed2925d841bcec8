// Numbers as the host prints them to a reader: rounded to what they mean, without the float's noise, and still
// telling apart what the checks tell apart.
#include "LogNumber.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace log_number_test {

size_t Decimals(const std::string& text) {
    const size_t dot = text.find('.');
    return dot == std::string::npos ? 0 : text.size() - dot - 1;
}

// Heights and lengths at a site's sizes (up to 8,000 km north), each with a float's noise added: the millimetre
// printed is the nearest, reads back within half of it, and the noise never shows.
TEST(LogNumberTest, RoundedToTheMillimetreAtEverySize) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> size(-8e6, 8e6);
    for (int i = 0; i < 20000; ++i) {
        const double exact = std::round(size(random) * (i % 2 == 0 ? 1.0 : 1e-4) * 1000.0) / 1000.0;
        const double noisy = exact + exact * 4e-16 * double(int(random() % 7) - 3);
        const std::string shown = RoundedNumber(noisy, 3);
        EXPECT_LE(Decimals(shown), 3u) << noisy << " -> " << shown;
        EXPECT_EQ(shown, LogNumber(exact)) << noisy;
        EXPECT_LE(std::fabs(std::stod(shown) - noisy), 0.0005 + 1e-9 * std::fabs(noisy)) << shown;
    }
    EXPECT_EQ(RoundedNumber(218.00000000000003, 3), "218");
    EXPECT_EQ(RoundedNumber(214.5912000000123, 3), "214.591");
    EXPECT_EQ(RoundedNumber(1e300, 3), LogNumber(1e300));
}

// A number whose meaning is not known loses only the noise: two numbers a check at 1e-9 of their size tells apart
// print apart, and two a float's last bits part print alike.
TEST(LogNumberTest, ShortNumbersKeepWhatChecksTellApart) {
    std::mt19937_64 random(94);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.11e", mantissa(random) * std::pow(10.0, int(random() % 17) - 8));
        const double a = std::stod(digits);  // 12 significant digits, as a reader would type it
        const double apart = a * (1.0 + 2e-9 * (random() % 2 == 0 ? 1.0 : -1.0));
        const double alike = std::nextafter(std::nextafter(a, 2 * a), 2 * a);
        EXPECT_NE(ShortNumber(a), ShortNumber(apart)) << a;
        EXPECT_LE(std::fabs(std::stod(ShortNumber(a)) - a), 1e-11 * a) << ShortNumber(a);
        EXPECT_EQ(ShortNumber(alike), ShortNumber(a)) << a;
    }
    EXPECT_EQ(ShortNumber(0.1 + 0.2), "0.3");
    EXPECT_EQ(ShortNumber(6600000.25), "6600000.25");
}

}  // namespace log_number_test
