#include <cmath>
#include <cstdint>
#include <string>

#include "calc/errors.h"
#include "calc/numbertext.h"

namespace calc {

std::u16string IntToHex(std::int32_t value, int digits)
{
    static constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    std::u16string reversed;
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
    // 2^63 is exact in extended; the rounded value must lie in [-2^63, 2^63 - 1].
    constexpr Extended kTwoTo63 = 9223372036854775808.0L;
    const Extended rounded = std::nearbyint(value); // the environment rounds ties to even
    if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63))
        throw EInvalidOp();
    return static_cast<std::int64_t>(rounded);
}

} // namespace calc
