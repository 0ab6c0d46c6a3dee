/*
 * Integer texts in decimal and hexadecimal, and the rounding of an extended value to a 64-bit
 * integer.
 */
#include <cstdint>
#include <string>

#include "calc/number/errors.h"
#include "calc/number/numbertext.h"
#include "calc/number/uint128.h"

namespace calc {

std::u16string IntToStr(std::int64_t value)
{
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

std::u16string IntToHex(std::int32_t value, int digits)
{
    static constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    std::u16string reversed;
    // Digits come lowest first and are reversed at the end. The do-while gives "0" for zero, and
    // padding never truncates: IntToHex(-1, 4) keeps all eight digits.
    do {
        reversed += kHexDigits[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    while (static_cast<int>(reversed.size()) < digits)
        reversed += u'0';
    return {reversed.rbegin(), reversed.rend()};
}

std::int64_t Round(Extended value)
{
    // The rounded value must lie in [-2^63, 2^63 - 1]; from 2^63 up only -2^63 itself fits.
    constexpr std::uint64_t kTwoTo63 = std::uint64_t{1} << 63;
    const Extended::Parts x = value.parts();
    // An exponent of 63 or more means a magnitude of at least 2^63; the only such value in range
    // is -2^63 itself.
    if (x.exponent >= 63) {
        if (x.negative && x.exponent == 63 && x.significand == kTwoTo63)
            return INT64_MIN;
        throw EInvalidOp();
    }
    // Below 2^63 the significand's bits under 2^0 are the fraction.
    const std::uint64_t magnitude = roundShiftRight(x.significand, 63 - x.exponent);
    // Rounding can reach 2^63, which fits only as a negative value.
    if (magnitude > kTwoTo63 - (x.negative ? 0 : 1))
        throw EInvalidOp();
    // Negated in unsigned arithmetic, where 2^63 becomes the bit pattern of INT64_MIN.
    return static_cast<std::int64_t>(x.negative ? 0 - magnitude : magnitude);
}

} // namespace calc
