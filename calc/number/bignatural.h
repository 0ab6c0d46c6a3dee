#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// A natural number of any size, with only what an exact comparison of products of powers
// needs: the decimal form's rare close calls, where the fast 128-bit path cannot decide, and
// the long division that recomputes the power-of-ten tables exactly to prove them, and the
// exact fractions of fraction.h, with which the chip tools compare and subtract decimal inputs.
//   BigNatural(3).multiplyByPowerOfTen(2).shiftLeft(1) is 600
class BigNatural {
public:
    explicit BigNatural(std::uint64_t value);

    BigNatural &multiplyByPowerOfTen(int exponent);
    BigNatural &shiftLeft(int bits);
    BigNatural &add(const BigNatural &b);
    // *this - b, for b no greater than *this.
    //   BigNatural(1).shiftLeft(32).subtract(BigNatural(1)) is 2^32 - 1
    BigNatural &subtract(const BigNatural &b);

    // The bits up to and including the highest one set; 0 for zero.
    //   BigNatural(600).bitLength() is 10
    int bitLength() const;
    bool isZero() const { return m_limbs.empty(); }

    friend BigNatural operator*(const BigNatural &a, const BigNatural &b);

    // -1, 0 or 1 as a is less than, equal to or greater than b.
    friend int compare(const BigNatural &a, const BigNatural &b);

private:
    void multiply(std::uint32_t factor);

    std::vector<std::uint32_t> m_limbs; // least significant first, no zero limbs at the top
};

} // namespace calc
