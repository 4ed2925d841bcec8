#include "elements/PlainDecimal.hpp"

#include <cstddef>
#include <cstdint>

namespace {

// 19 digits still fit 64 bits; with one before the point, at most 18 lie after it.
constexpr size_t kMostDigits = 19;
constexpr double kTens[kMostDigits] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8, 1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};  // all exact
constexpr uint64_t kMostExact = uint64_t(1) << 53;

// Adds the digits from `p` on to `integer`; false past kMostDigits in all.
bool TakeDigits(std::string_view text, size_t& p, uint64_t& integer, size_t& count) {
    for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
        if (++count > kMostDigits) return false;
        integer = integer * 10 + uint64_t(text[p] - '0');
    }
    return true;
}

}  // namespace

bool ReadPlainDecimal(std::string_view text, double* value) {
    size_t p = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++p;
    uint64_t integer = 0;
    size_t count = 0;
    if (!TakeDigits(text, p, integer, count) || count == 0) return false;
    const size_t integerDigits = count;
    if (p < text.size() && text[p] == '.') {
        ++p;
        if (!TakeDigits(text, p, integer, count) || count == integerDigits) return false;
    }
    const size_t fractionDigits = count - integerDigits;
    if (p != text.size() || integer > kMostExact) return false;
    const double magnitude = double(integer) / kTens[fractionDigits];
    *value = negative ? -magnitude : magnitude;
    return true;
}
