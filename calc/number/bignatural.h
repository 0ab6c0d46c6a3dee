#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// A natural number of any size, with only what an exact comparison of products of powers
// needs: the decimal form's rare close calls, where the fast 128-bit path cannot decide.
//   BigNatural(3).multiplyByPowerOfTen(2).shiftLeft(1) is 600
class BigNatural {
public:
    explicit BigNatural(std::uint64_t value);

    BigNatural &multiplyByPowerOfTen(int exponent);
    BigNatural &shiftLeft(int bits);

    // -1, 0 or 1 as a is less than, equal to or greater than b.
    friend int compare(const BigNatural &a, const BigNatural &b);

private:
    void multiply(std::uint32_t factor);

    std::vector<std::uint32_t> m_limbs; // least significant first, no zero limbs at the top
};

} // namespace calc
