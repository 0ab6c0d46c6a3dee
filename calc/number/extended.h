#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace calc {

// The 80-bit extended format of the x87 FPU, computed with integers so that every host and
// compiler gives the same bits: a sign, a 15-bit biased exponent and a 64-bit significand
// whose integer bit is explicit. Each operation rounds its exact result once, to nearest with
// ties to even, as the FPU does under the control word the calculators run with; results too
// small for the format become subnormal numbers or zero.
class Extended {
public:
    static constexpr int kExponentBias = 16383;
    static constexpr int kMaxExponent = 16383;  // biased 7FFEh; 7FFFh holds infinity and NaN
    static constexpr int kMinExponent = -16382; // of normal numbers; biased 0 is subnormal
    static constexpr std::uint16_t kSignBit = 0x8000;
    static constexpr std::uint16_t kExponentMask = 0x7FFF;
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    // The value as significand x 2^(exponent - 63) with the integer bit set; zero has
    // significand 0. Subnormal numbers come out normalised, below kMinExponent.
    struct Parts {
        bool negative = false;
        int exponent = 0;
        std::uint64_t significand = 0;
    };

    constexpr Extended() = default; // +0

    // Exact: every integer of up to 64 bits and every double is an extended value.
    //   Extended(2048) is 2^11; Extended(0.1) is the double nearest to 0.1, not 0.1 itself
    template <std::integral T>
    constexpr Extended(T value);
    // Finite doubles only: the calculators never hold another. Exactly double, so that no wider
    // or narrower floating type converts silently through it.
    template <std::same_as<double> T>
    constexpr Extended(T value);

    // The bits as the FPU stores them: sign and biased exponent, then the significand.
    // A zero exponent with the integer bit set (a pseudo-denormal) reads as the FPU reads it:
    // with the smallest normal exponent.
    //   fromBits(0x3FFF, 0x8000000000000000) is 1; fromBits(0x0000, 1) is 2^-16445
    static constexpr Extended fromBits(std::uint16_t signAndExponent, std::uint64_t significand)
    {
        Extended v;
        v.m_signAndExponent = signAndExponent;
        v.m_significand = significand;
        return v;
    }
    constexpr std::uint16_t signAndExponent() const { return m_signAndExponent; }
    constexpr std::uint64_t significand() const { return m_significand; }

    constexpr Parts parts() const;

    // Exact, as the FPU's change of sign: only the sign bit turns.
    constexpr Extended operator-() const
    {
        return fromBits(m_signAndExponent ^ kSignBit, m_significand);
    }

    // Below zero, subnormal numbers included; -0 is not.
    constexpr bool isNegative() const { return (m_signAndExponent & kSignBit) != 0 && m_significand != 0; }

    // By value, as the FPU compares: -0 equals +0.
    friend constexpr bool operator==(Extended a, Extended b)
    {
        const Parts x = a.parts();
        const Parts y = b.parts();
        if (x.significand == 0 && y.significand == 0)
            return true;
        return x.negative == y.negative && x.exponent == y.exponent && x.significand == y.significand;
    }

private:
    std::uint64_t m_significand = 0;
    std::uint16_t m_signAndExponent = 0;
};

template <std::integral T>
constexpr Extended::Extended(T value)
{
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if constexpr (std::is_signed_v<T>) {
        if (value < 0) {
            magnitude = 0 - magnitude;
            m_signAndExponent = kSignBit;
        }
    }
    if (magnitude == 0)
        return;
    const int shift = std::countl_zero(magnitude);
    m_significand = magnitude << shift;
    m_signAndExponent |= static_cast<std::uint16_t>(kExponentBias + 63 - shift);
}

template <std::same_as<double> T>
constexpr Extended::Extended(T value)
{
    // binary64: sign, 11-bit exponent biased by 1023, 52 fraction bits with a hidden integer bit.
    // memcpy rather than std::bit_cast, which some C++20 libraries still lack (emscripten 3.1.6).
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    m_signAndExponent = (bits >> 63) != 0 ? kSignBit : std::uint16_t{0};
    if (biased == 0 && fraction == 0)
        return;
    int exponent = biased - 1023;
    std::uint64_t significand = (std::uint64_t{1} << 52) | fraction;
    if (biased == 0) { // subnormal double: fraction x 2^-1074
        exponent = -1022;
        significand = fraction;
    }
    const int shift = std::countl_zero(significand);
    m_significand = significand << shift;
    m_signAndExponent |= static_cast<std::uint16_t>(kExponentBias + exponent + 11 - shift);
}

constexpr Extended::Parts Extended::parts() const
{
    Parts p;
    p.negative = (m_signAndExponent & kSignBit) != 0;
    if (m_significand == 0)
        return p;
    // Biased exponent 0 scales like 1, without an implied integer bit.
    const int biased = m_signAndExponent & kExponentMask;
    const int shift = std::countl_zero(m_significand);
    p.exponent = (biased == 0 ? 1 : biased) - kExponentBias - shift;
    p.significand = m_significand << shift;
    return p;
}

// Arithmetic that fails the way the calculators expect instead of producing an infinity or a
// NaN. Operands are always finite: no step ever stores a non-finite value.
//   divide(1, 0) raises EZeroDivide, divide(0, 0) EInvalidOp;
//   multiply(1e4000, 1e4000) raises EOverflow; storeDouble(1e400) raises EOverflow.
Extended multiply(Extended a, Extended b);
Extended divide(Extended a, Extended b);
// The sum of two values of the same sign, which is all that reading a decimal text adds
// (A x 10 + digit); the calculators themselves never add or subtract in floating point.
//   add(2^64 - 1, 1) gives 2^64
Extended add(Extended a, Extended b);
// A store into a double variable: rounded once to 53 bits, to nearest with ties to even;
// beyond the double range it fails, below it becomes a subnormal double or zero.
//   storeDouble(0.1 as extended) gives the double 0.1
double storeDouble(Extended v);

} // namespace calc
