/*
 * Adds other sums limb by limb and turns the two fixed-point arrays into one exact rational,
 * positive terms minus negative ones.
 */
#include "model3d/ExactSum.hpp"

ExactSum& ExactSum::operator+=(const ExactSum& other) {
    // Plain multi-limb addition from the lowest limb up; a carry out of the top limb is dropped,
    // as the header's room above the largest product leaves none.
    const auto add = [](std::array<uint64_t, kLimbs>& to, const std::array<uint64_t, kLimbs>& from) {
        uint64_t carry = 0;
        for (size_t i = 0; i < to.size(); ++i) {
            const unsigned __int128 s = static_cast<unsigned __int128>(to[i]) + from[i] + carry;
            to[i] = uint64_t(s);
            carry = uint64_t(s >> 64);
        }
    };
    add(positive_, other.positive_);
    add(negative_, other.negative_);
    return *this;
}

mpq_class ExactSum::Value() const {
    mpz_class p, n;
    // Both arrays are read least significant limb first, native byte order, then their difference
    // is scaled by 2^-3392.
    mpz_import(p.get_mpz_t(), kLimbs, -1, sizeof(uint64_t), 0, 0, positive_.data());
    mpz_import(n.get_mpz_t(), kLimbs, -1, sizeof(uint64_t), 0, 0, negative_.data());
    mpq_class out;
    mpq_set_z(out.get_mpq_t(), mpz_class(p - n).get_mpz_t());
    mpq_div_2exp(out.get_mpq_t(), out.get_mpq_t(), mp_bitcnt_t(-kLowestBit));
    return out;
}
