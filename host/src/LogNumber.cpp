/*
 * Turns doubles into log text: LogNumber takes to_chars' shortest round-tripping form, in fixed
 * notation when the magnitude lies in [1e-5, 1e16) and in its default format otherwise, and the
 * other helpers round or trim the value first, or build points and counted nouns on it.
 */
#include "LogNumber.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string LogNumber(double value) {
    if (value == 0.0) return "0";  // no "-0"
    char buffer[64];
    // Plain decimals at the sizes coordinates have (500000, not 5e+05); an exponent only far from them.
    const double size = std::fabs(value);
    const bool plain = size >= 1e-5 && size < 1e16;
    const std::to_chars_result r = plain
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
        : std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

std::string RoundedNumber(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Past 2^52 a double holds no fraction to round away.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return LogNumber(value);
    // RoundedNumber(2.71828, 3): 2718.28 rounds to 2718, giving "2.718".
    return LogNumber(std::round(scaled) / scale);
}

std::string ShortNumber(double value) {
    if (!std::isfinite(value)) return LogNumber(value);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12g", value);
    // 218.00000000000003 prints as "218" at 12 digits and reads back as exactly 218.0.
    return LogNumber(std::strtod(buffer, nullptr));
}

std::string LogPoint(double x, double y, double z) {
    return "(" + LogNumber(x) + ", " + LogNumber(y) + ", " + LogNumber(z) + ")";
}

std::string Counted(int64_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many.empty() ? one + "s" : many);
}
