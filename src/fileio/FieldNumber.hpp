#pragma once
// Numbers in the fields of grid and point files. '.' and ',' both mark decimals; the field is the number, blanks
// around it aside. A field that is not wholly a number (empty, a header word, "n/a", "abc12", "1010abc", "1.2.3")
// or one beyond the range of a double answers false: such a field makes no point.
#include <cstddef>
#include <cstdint>

bool ParseFieldNumberSlow(const char* begin, const char* end, double& value);
inline bool ParseFieldNumber(const char* begin, const char* end, double& value) {
    // Most fields are plain numbers of up to 15 significant digits, integers or with a decimal mark: their digits
    // make an integer that a double holds exactly, and one division by an exact power of ten rounds it correctly.
    static constexpr double powers[16] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* q = begin;
    const bool negative = q < end && *q == '-';
    if (negative) ++q;
    const char* digits = q;
    uint64_t whole = 0;
    while (q < end && q - digits < 15 && *q >= '0' && *q <= '9') whole = whole * 10 + uint64_t(*q++ - '0');
    if (q > digits) {
        ptrdiff_t decimals = 0;
        if (q < end && (*q == '.' || *q == ',') && q + 1 < end) {
            const char* mark = q++;
            while (q < end && q - digits <= 15 && *q >= '0' && *q <= '9') whole = whole * 10 + uint64_t(*q++ - '0');
            decimals = q - mark - 1;
        }
        if (q == end) {
            const double v = decimals == 0 ? double(whole) : double(whole) / powers[decimals];
            value = negative ? -v : v;
            return true;
        }
    }
    return ParseFieldNumberSlow(begin, end, value);
}
// The integer part of the field's number, false also outside the 32-bit range.
bool ParseFieldInteger(const char* begin, const char* end, int32_t& value);
