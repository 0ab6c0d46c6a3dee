#include <cstdint>
#include <string>

#include "calc/number/errors.h"
#include "calc/number/numbertext.h"
#include "calc/number/textchars.h"

namespace calc {
namespace {

constexpr int kMaxHexDigits = 8; // a 32-bit pattern

bool isHexPrefix(std::u16string_view s, std::size_t i, std::size_t &length)
{
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        length = 1;
        return true;
    }
    if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        length = 2;
        return true;
    }
    return false;
}

// False for a text the integer rules reject.
bool parse(std::u16string_view s, std::int32_t &result)
{
    std::size_t i = 0;
    const std::size_t end = s.size();
    const bool negative = skipBlanksAndSign(s, i);

    std::size_t prefixLength = 0;
    if (isHexPrefix(s, i, prefixLength)) {
        i += prefixLength;
        if (i == end)
            return false;
        std::uint32_t bits = 0;
        int significant = 0;
        for (; i < end; ++i) {
            const int d = hexDigitValue(s[i]);
            if (d < 0)
                return false;
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > kMaxHexDigits)
                return false;
            bits = bits << 4 | static_cast<std::uint32_t>(d);
        }
        // The digits are a bit pattern; a minus sign negates it modulo 2^32.
        if (negative)
            bits = 0u - bits;
        result = static_cast<std::int32_t>(bits);
        return true;
    }

    if (i == end)
        return false;
    // Accumulate the magnitude in 64 bits; stop as soon as it leaves the 32-bit range.
    std::int64_t magnitude = 0;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    for (; i < end; ++i) {
        if (!isDigit(s[i]))
            return false;
        magnitude = magnitude * 10 + digitValue(s[i]);
        if (magnitude > limit)
            return false;
    }
    result = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

} // namespace

std::int32_t StrToInt(std::u16string_view text)
{
    std::int32_t result = 0;
    if (!parse(text, result))
        throw ENumberTextError(u"'" + std::u16string(text) + u"' is not a valid integer value");
    return result;
}

} // namespace calc
