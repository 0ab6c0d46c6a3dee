#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/number/decimalform.h"
#include "calc/number/errors.h"
#include "calc/number/formatsettings.h"
#include "calc/number/textchars.h"
#include "tests/support/x87reference.h"

// The number texts as the calculators computed them before Extended was a type of their own:
// long double in the x87 FPU (the scaling and the 18-digit form are the tests' x87 reference),
// kept only as the benchmark's baseline; the texts are made by the same code as now, from the
// 18-digit form.

namespace x87numbertext {

inline constexpr int kExponentLimit = 500;

struct InvalidText {};

inline long double finite(long double v)
{
    if (std::isinf(v))
        throw InvalidText();
    return v;
}

inline long double parse(std::u16string_view s, char16_t separator)
{
    std::size_t i = 0;
    const std::size_t end = s.size();
    const bool negative = calc::skipBlanksAndSign(s, i);

    long double a = 0;
    bool consumed = false;
    while (i < end && calc::isDigit(s[i])) {
        a = finite(a * 10 + calc::digitValue(s[i++]));
        consumed = true;
    }
    std::int64_t fractionDigits = 0;
    if (i < end && s[i] == separator) {
        ++i;
        consumed = true;
        while (i < end && calc::isDigit(s[i])) {
            a = finite(a * 10 + calc::digitValue(s[i++]));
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
        while (i < end && calc::isDigit(s[i]) && exponent < kExponentLimit)
            exponent = exponent * 10 + calc::digitValue(s[i++]);
        if (negativeExponent)
            exponent = -exponent;
    }

    while (i < end && calc::isBlank(s[i]))
        ++i;
    if (i != end)
        throw InvalidText();

    a = finite(x87::scaleByPowerOfTen(a, exponent - fractionDigits));
    return negative ? -a : a;
}

inline long double StrToFloat(std::u16string_view text, const calc::TFormatSettings &settings)
{
    try {
        return parse(text, settings.DecimalSeparator);
    } catch (const InvalidText &) {
        throw calc::EConvertError(u"'" + std::u16string(text) + u"' is not a valid floating point value");
    }
}

inline std::u16string FloatToStr(long double v, const calc::TFormatSettings &settings)
{
    return calc::generalText(x87::eighteenDigits(v), settings);
}

inline std::u16string FormatFloat(std::u16string_view pattern, long double v,
                                  const calc::TFormatSettings &settings)
{
    return calc::patternText(pattern, x87::eighteenDigits(v), settings);
}

} // namespace x87numbertext
