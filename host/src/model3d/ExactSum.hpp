#pragma once
// A sum of products of three doubles, kept exactly: every product goes into one wide fixed-point number, so a
// sum of millions of terms costs a few integer additions per term instead of a big-number operation each.
#include <gmpxx.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

class ExactSum {
public:
    // Adds times * a * b * c, or takes it away. The numbers must be finite; `times` at most 4.
    void Add(double a, double b, double c, uint64_t times = 1) { Put(a, b, c, times, false); }
    void Subtract(double a, double b, double c, uint64_t times = 1) { Put(a, b, c, times, true); }
    // Adds another sum, kept apart while its terms were added (sums of ranges taken at once).
    ExactSum& operator+=(const ExactSum& other);
    // The sum as an exact rational.
    mpq_class Value() const;

private:
    // A finite double as sign * m * 2^e with m below 2^53.
    struct Dyadic {
        uint64_t m;
        int e;
        bool negative;
    };
    static Dyadic Split(double d);
    // Inline, as millions of terms come one by one from a loop (a call costs as much again as the sum).
    void Put(double a, double b, double c, uint64_t times, bool negative);

    // Bit i of a limb array weighs 2^(i + kLowestBit); kLowestBit lies below three times a double's least bit
    // (2^-1074), and the top leaves room above the largest product for 2^64 terms.
    static constexpr int kLowestBit = -3392;
    static constexpr int kLimbs = 104;
    std::array<uint64_t, kLimbs> positive_{};
    std::array<uint64_t, kLimbs> negative_{};
};

inline ExactSum::Dyadic ExactSum::Split(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    const int biased = int((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    if (biased == 0) return {fraction, -1074, (bits >> 63) != 0};
    return {fraction | (uint64_t(1) << 52), biased - 1075, (bits >> 63) != 0};
}

inline void ExactSum::Put(double a, double b, double c, uint64_t times, bool negative) {
    const Dyadic x = Split(a), y = Split(b), z = Split(c);
    const uint64_t zm = z.m * times;
    if (x.m == 0 || y.m == 0 || zm == 0) return;
    // The product's magnitude in three limbs (below 2^161).
    const unsigned __int128 xy = static_cast<unsigned __int128>(x.m) * y.m;
    const unsigned __int128 lo = static_cast<unsigned __int128>(uint64_t(xy)) * zm;
    const unsigned __int128 hi = static_cast<unsigned __int128>(uint64_t(xy >> 64)) * zm;
    const unsigned __int128 mid = (lo >> 64) + uint64_t(hi);
    const uint64_t w0 = uint64_t(lo), w1 = uint64_t(mid), w2 = uint64_t(mid >> 64) + uint64_t(hi >> 64);
    // Shifted into place: four limbs from `limb` on. (w >> 1) >> (63 - shift) is w >> (64 - shift), and 0 when the
    // shift is 0, without a branch.
    const unsigned at = unsigned(x.e + y.e + z.e - kLowestBit);
    const unsigned limb = at / 64, shift = at % 64;
    const uint64_t v0 = w0 << shift, v1 = (w1 << shift) | ((w0 >> 1) >> (63 - shift)),
                   v2 = (w2 << shift) | ((w1 >> 1) >> (63 - shift)), v3 = (w2 >> 1) >> (63 - shift);
    std::array<uint64_t, kLimbs>& acc = negative != (x.negative != (y.negative != z.negative)) ? negative_ : positive_;
    unsigned __int128 s = static_cast<unsigned __int128>(acc[limb]) + v0;
    acc[limb] = uint64_t(s);
    s = static_cast<unsigned __int128>(acc[limb + 1]) + v1 + uint64_t(s >> 64);
    acc[limb + 1] = uint64_t(s);
    s = static_cast<unsigned __int128>(acc[limb + 2]) + v2 + uint64_t(s >> 64);
    acc[limb + 2] = uint64_t(s);
    s = static_cast<unsigned __int128>(acc[limb + 3]) + v3 + uint64_t(s >> 64);
    acc[limb + 3] = uint64_t(s);
    for (size_t i = limb + 4, carry = size_t(s >> 64); carry != 0 && i < size_t(kLimbs); ++i)
        carry = ++acc[i] == 0 ? 1 : 0;
}
