#include "calc/number/extended.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "calc/number/errors.h"
#include "calc/number/uint128.h"

namespace calc {
namespace {

constexpr int kMaxBiasedExponent = Extended::kMaxExponent + Extended::kExponentBias;

// binary64: 53 significand bits, normal exponents from -1022 to 1023.
constexpr int kDoubleDroppedBits = 64 - 53;
constexpr int kDoubleMinExponent = -1022;
constexpr int kDoubleMaxExponent = 1023;
constexpr std::uint64_t kDoubleInfinityBits = 0x7FF0000000000000;
constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;

Extended signedZero(bool negative)
{
    return negative ? -Extended() : Extended();
}

// x / 2^n, with every bit shifted out ORed into the lowest bit: rounding then still sees
// whether anything below the kept bits was non-zero.
UInt128 shiftRightSticky(UInt128 x, int n)
{
    if (n == 0)
        return x;
    if (n >= 128)
        return {0, (x.high | x.low) != 0 ? 1u : 0u};
    if (n >= 64) {
        const std::uint64_t lost = (n == 64 ? 0 : x.high << (128 - n)) | x.low;
        return {0, (x.high >> (n - 64)) | (lost != 0 ? 1 : 0)};
    }
    const std::uint64_t lost = x.low << (64 - n);
    return {x.high >> n, (x.high << (64 - n)) | (x.low >> n) | (lost != 0 ? 1 : 0)};
}

// The exact result significand x 2^(exponent - 127), its bit 127 set, rounded once to the
// format: to 64 bits, or to fewer where the result is subnormal.
Extended rounded(bool negative, int exponent, UInt128 significand)
{
    int biased = exponent + Extended::kExponentBias;
    if (biased < 1) {
        // Subnormal numbers keep the bits from 2^-16445 up.
        significand = shiftRightSticky(significand, 1 - biased);
        biased = 0;
    }
    std::uint64_t result = significand.high;
    const std::uint64_t rest = significand.low;
    if (rest > kHalf64 || (rest == kHalf64 && (result & 1) != 0)) {
        ++result;
        if (result == 0) { // carried out of the top: 2^64 is 2^63 one exponent up
            result = Extended::kIntegerBit;
            ++biased;
        } else if (biased == 0 && result == Extended::kIntegerBit) {
            biased = 1; // rounded up from subnormal to the smallest normal number
        }
    }
    if (biased > kMaxBiasedExponent)
        throw EOverflow();
    const std::uint16_t sign = negative ? Extended::kSignBit : 0;
    return Extended::fromBits(static_cast<std::uint16_t>(sign | biased), result);
}

} // namespace

Extended multiply(Extended a, Extended b)
{
    const Extended::Parts x = a.parts();
    const Extended::Parts y = b.parts();
    const bool negative = x.negative != y.negative;
    if (x.significand == 0 || y.significand == 0)
        return signedZero(negative);
    // Two significands from 2^63 to 2^64 multiply to between 2^126 and 2^128.
    UInt128 product = multiplyWide(x.significand, y.significand);
    int exponent = x.exponent + y.exponent + 1;
    if ((product.high & Extended::kIntegerBit) == 0) {
        product = {(product.high << 1) | (product.low >> 63), product.low << 1};
        --exponent;
    }
    return rounded(negative, exponent, product);
}

Extended divide(Extended a, Extended b)
{
    const Extended::Parts x = a.parts();
    const Extended::Parts y = b.parts();
    if (y.significand == 0) {
        if (x.significand == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    const bool negative = x.negative != y.negative;
    if (x.significand == 0)
        return signedZero(negative);
    // A quotient from 2^63 to 2^64: x's significand x 2^63 when it is not below y's,
    // x 2^64 when it is.
    int exponent = x.exponent - y.exponent;
    UInt128 numerator{x.significand, 0};
    if (x.significand >= y.significand)
        numerator = {x.significand >> 1, x.significand << 63};
    else
        --exponent;
    const WideQuotient q = divideWide(numerator, y.significand);
    // What the remainder adds below the quotient's last bit: nothing, less than, exactly or
    // more than one half. That is all that rounding, even to a subnormal, needs to know.
    std::uint64_t rest = 0;
    if (q.remainder != 0) {
        const std::uint64_t toDivisor = y.significand - q.remainder;
        rest = q.remainder < toDivisor ? 1 : q.remainder == toDivisor ? kHalf64 : kHalf64 | 1;
    }
    return rounded(negative, exponent, {q.quotient, rest});
}

Extended add(Extended a, Extended b)
{
    Extended::Parts x = a.parts();
    Extended::Parts y = b.parts();
    if (x.significand == 0 && y.significand == 0)
        return signedZero(x.negative && y.negative);
    // x is the larger. Even a sum with zero is packed anew, as the FPU does: a pseudo-denormal
    // comes out with the smallest normal exponent.
    if (x.significand == 0 || (y.significand != 0 && x.exponent < y.exponent))
        std::swap(x, y);
    const UInt128 smaller =
        y.significand == 0 ? UInt128{} : shiftRightSticky({y.significand, 0}, x.exponent - y.exponent);
    UInt128 sum{x.significand + smaller.high, smaller.low};
    int exponent = x.exponent;
    if (sum.high < x.significand) { // carried out of the top
        sum = shiftRightSticky(sum, 1);
        sum.high |= Extended::kIntegerBit;
        ++exponent;
    }
    return rounded(x.negative, exponent, sum);
}

double storeDouble(Extended v)
{
    const Extended::Parts x = v.parts();
    std::uint64_t bits = 0;
    if (x.significand != 0) {
        if (x.exponent > kDoubleMaxExponent)
            throw EOverflow();
        // 53 bits down to the smallest normal exponent; below it the subnormal doubles
        // keep the bits from 2^-1074 up, and the exponent field is 0.
        const int dropped = kDoubleDroppedBits + std::max(0, kDoubleMinExponent - x.exponent);
        bits = roundShiftRight(x.significand, dropped);
        // A normal significand of 2^52 to 2^53 adds its integer bit to the exponent field, so
        // a carry to 2^53 moves on to the next exponent by itself.
        if (x.exponent >= kDoubleMinExponent)
            bits += static_cast<std::uint64_t>(x.exponent - kDoubleMinExponent) << 52;
        if (bits >= kDoubleInfinityBits)
            throw EOverflow();
    }
    if (x.negative)
        bits |= kDoubleSignBit;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace calc
