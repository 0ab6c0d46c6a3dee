#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "calc/number/decimaltext.h"
#include "calc/number/errors.h"
#include "calc/number/numbertext.h"
#include "calc/number/powersoften.h"
#include "calc/number/textchars.h"

namespace calc {
namespace {

// Reading stops taking exponent digits once the exponent reaches this; a digit left over
// then makes the text invalid.
constexpr int kExponentLimit = 500;
// 10^5120 underflows every extended value to zero, so such a scale gives zero at once.
constexpr std::int64_t kZeroScale = 5120;

struct InvalidText {};

// Applies 10^|k| in at most three rounded steps, leaving out factors of one. Beyond the
// extended range the arithmetic raises EOverflow.
Extended scale(Extended a, std::int64_t k)
{
    if (k <= -kZeroScale)
        return 0;
    const std::int64_t n = k < 0 ? -k : k;
    const std::size_t indices[] = {static_cast<std::size_t>(n % 32), static_cast<std::size_t>((n / 32) % 16),
                                   static_cast<std::size_t>(n / 512)};
    const Extended *const tables[] = {kPowersOfTen.data(), kPowersOfTen32.data(), kPowersOfTen512.data()};
    for (std::size_t step = 0; step < 3; ++step) {
        if (indices[step] == 0) // 10^0
            continue;
        const Extended factor = tables[step][indices[step]];
        a = k > 0 ? multiply(a, factor) : divide(a, factor);
    }
    return a;
}

// A := A x 10 + digit, each product and sum rounded to extended. Below 2^64 both are exact,
// so the digits gather in an integer until the next one would not fit.
class Accumulator {
public:
    void take(int digit)
    {
        if (!m_wide && (m_whole < kLastWhole || (m_whole == kLastWhole && digit <= kLastDigit))) {
            m_whole = m_whole * 10 + static_cast<std::uint64_t>(digit);
            return;
        }
        if (!m_wide) {
            m_value = m_whole;
            m_wide = true;
        }
        m_value = add(multiply(m_value, 10), digit);
    }
    Extended value() const { return m_wide ? m_value : Extended(m_whole); }

private:
    // 2^64 - 1 is 1844674407370955161 x 10 + 5: up to that whole part, and a digit up to 5
    // after it, the next value still fits.
    static constexpr std::uint64_t kLastWhole = std::numeric_limits<std::uint64_t>::max() / 10;
    static constexpr int kLastDigit = static_cast<int>(std::numeric_limits<std::uint64_t>::max() % 10);
    std::uint64_t m_whole = 0;
    Extended m_value;
    bool m_wide = false;
};

Extended parse(std::u16string_view s, char16_t separator)
{
    const std::optional<DecimalText> text = scanDecimalText(s, separator);
    if (!text)
        throw InvalidText();
    Accumulator a;
    for (const char digit : text->digits)
        a.take(digit - '0');
    const Extended value = scale(a.value(), text->exponent);
    return text->negative ? -value : value;
}

} // namespace

std::optional<DecimalText> scanDecimalText(std::u16string_view s, char16_t separator)
{
    std::size_t i = 0;
    const std::size_t end = s.size();
    DecimalText text;
    text.negative = skipBlanksAndSign(s, i);

    bool consumed = false;
    while (i < end && isDigit(s[i])) {
        text.digits += static_cast<char>(s[i++]);
        consumed = true;
    }
    std::int64_t fractionDigits = 0;
    if (i < end && s[i] == separator) {
        ++i;
        consumed = true;
        while (i < end && isDigit(s[i])) {
            text.digits += static_cast<char>(s[i++]);
            ++fractionDigits;
        }
    }
    if (!consumed)
        return std::nullopt;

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
        return std::nullopt;
    text.exponent = exponent - fractionDigits;
    return text;
}

Extended StrToFloat(std::u16string_view text, const TFormatSettings &settings)
{
    try {
        return parse(text, settings.DecimalSeparator);
    } catch (const InvalidText &) {
    } catch (const EOverflow &) { // the value left the extended range while reading
    }
    throw ENumberTextError(u"'" + std::u16string(text) + u"' is not a valid floating point value");
}

} // namespace calc
