#include <cmath>
#include <cstdint>
#include <string>

#include "calc/errors.h"
#include "calc/numbertext.h"
#include "calc/powersoften.h"
#include "calc/textchars.h"

namespace calc {
namespace {

// Reading stops taking exponent digits once the exponent reaches this; a digit left over
// then makes the text invalid.
constexpr int kExponentLimit = 500;
// 10^5120 underflows every extended value to zero, so such a scale gives zero at once.
constexpr std::int64_t kZeroScale = 5120;

struct InvalidText {};

Extended finite(Extended v)
{
    if (std::isinf(v))
        throw InvalidText();
    return v;
}

// Applies 10^|k| in at most three rounded steps, leaving out factors of one.
Extended scale(Extended a, std::int64_t k)
{
    if (k <= -kZeroScale)
        return 0;
    const std::int64_t n = k < 0 ? -k : k;
    const Extended factors[] = {kPowersOfTen[n % 32], kPowersOfTen32[(n / 32) % 16],
                                kPowersOfTen512[n / 512]};
    for (const Extended factor : factors) {
        if (factor == 1)
            continue;
        a = finite(k > 0 ? a * factor : a / factor);
    }
    return a;
}

Extended parse(std::u16string_view s, char16_t separator)
{
    std::size_t i = 0;
    const std::size_t end = s.size();
    const bool negative = skipBlanksAndSign(s, i);

    Extended a = 0;
    bool consumed = false;
    while (i < end && isDigit(s[i])) {
        a = finite(a * 10 + digitValue(s[i++]));
        consumed = true;
    }
    std::int64_t fractionDigits = 0;
    if (i < end && s[i] == separator) {
        ++i;
        consumed = true;
        while (i < end && isDigit(s[i])) {
            a = finite(a * 10 + digitValue(s[i++]));
            ++fractionDigits;
        }
    }
    if (!consumed)
        throw InvalidText();

    std::int64_t exponent = 0;
    if (i < end && (s[i] == u'E' || s[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (s[i] == u'+' || s[i] == u'-'))
            negativeExponent = s[i++] == u'-';
        while (i < end && isDigit(s[i]) && exponent < kExponentLimit)
            exponent = exponent * 10 + digitValue(s[i++]);
        if (negativeExponent)
            exponent = -exponent;
    }

    while (i < end && isBlank(s[i]))
        ++i;
    if (i != end)
        throw InvalidText();

    a = scale(a, exponent - fractionDigits);
    return negative ? -a : a;
}

} // namespace

Extended StrToFloat(std::u16string_view text, const TFormatSettings &settings)
{
    try {
        return parse(text, settings.DecimalSeparator);
    } catch (const InvalidText &) {
        throw EConvertError(u"'" + std::u16string(text) + u"' is not a valid floating point value");
    }
}

} // namespace calc
