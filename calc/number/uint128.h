#pragma once

#include <cstdint>

namespace calc {

// A 128-bit unsigned number as two 64-bit halves: the exact products and quotients that
// extended arithmetic rounds. Written with 64-bit operations only, so every compiler builds
// the same code (unsigned __int128 is a GCC and Clang extension; MSVC has none).
struct UInt128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

inline constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
inline constexpr std::uint64_t kHalf64 = std::uint64_t{1} << 63; // one half in units of 2^-64

// a x b, exact.   multiplyWide(2^63, 6) gives {3, 0}
constexpr UInt128 multiplyWide(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t lowLow = (a & kLow32) * (b & kLow32);
    const std::uint64_t lowHigh = (a & kLow32) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & kLow32);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    // Three numbers below 2^32 each: the sum cannot overflow.
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLow32) + (highLow & kLow32);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & kLow32)};
}

struct WideQuotient {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

// n / d with its remainder, for a divisor with its top bit set and n.high < d, so that the
// quotient fits in 64 bits. Long division in 32-bit digits (Knuth's algorithm D, as in
// Hacker's Delight, divlu), each digit estimated by a 64-bit division and corrected.
//   divideWide({1, 0}, 0xC000000000000000) gives quotient 1, remainder 2^62
constexpr WideQuotient divideWide(UInt128 n, std::uint64_t d)
{
    const std::uint64_t dHigh = d >> 32;
    const std::uint64_t dLow = d & kLow32;
    const auto digit = [&](std::uint64_t top, std::uint64_t next) {
        // One 32-bit digit of (top x 2^32 + next) / d, where top < d; returns it and the
        // remainder, computed modulo 2^64 (the true remainder is below d).
        std::uint64_t q = top / dHigh;
        std::uint64_t r = top - q * dHigh;
        while (q > kLow32 || q * dLow > ((r << 32) | next)) {
            --q;
            r += dHigh;
            if (r > kLow32)
                break;
        }
        return WideQuotient{q, (top << 32) + next - q * d};
    };
    const WideQuotient upper = digit(n.high, n.low >> 32);
    const WideQuotient lower = digit(upper.remainder, n.low & kLow32);
    return {(upper.quotient << 32) | lower.quotient, lower.remainder};
}

// x / 2^n rounded to nearest, ties to even, for n >= 1.
//   roundShiftRight(5, 1) gives 2; roundShiftRight(7, 1) gives 4; roundShiftRight(2^63, 64) gives 0
constexpr std::uint64_t roundShiftRight(std::uint64_t x, int n)
{
    if (n > 64)
        return 0; // below one half
    if (n == 64)
        return x > kHalf64 ? 1 : 0; // exactly one half goes to the even 0
    const std::uint64_t half = std::uint64_t{1} << (n - 1);
    const std::uint64_t rest = x & ((half << 1) - 1);
    const std::uint64_t kept = x >> n;
    return kept + (rest > half || (rest == half && (kept & 1) != 0) ? 1 : 0);
}

} // namespace calc
