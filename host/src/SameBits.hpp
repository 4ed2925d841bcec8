#pragma once
// Bit for bit: the same input, whatever its zeros' signs or NaNs (where == takes 0 for -0 and no NaN for itself).
#include <cstdint>
#include <cstring>

inline bool SameBits(double a, double b) {
    uint64_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
