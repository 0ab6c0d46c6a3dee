// StrToFloat with any text and either separator. It accepts exactly the texts of the decimal
// format: each short one as the value the C library reads, a long one as close to it as the
// rounding of its steps allows; it rejects every other text, and one whose value leaves the
// extended range, with the conversion message quoting the text unchanged.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "calc/number/numbertext.h"
#include "tests/fuzz/failureform.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"
#include "tests/support/longdouble.h"

namespace {

// The exponent takes digits only while it is below this; a digit left over is an error.
constexpr std::int64_t kExponentStop = 500;
// A scale of 10^-5120 or below gives zero whatever the digits.
constexpr std::int64_t kZeroScale = -5120;
// Up to 19 digits accumulate exactly (10^19 < 2^64), and 10^27 is exact in extended, so such
// a text takes one rounding only: the C library's value exactly.
constexpr int kExactDigits = 19;
constexpr std::int64_t kExactScale = 27;
// 10^4932 is below the largest extended value, 10^4933 beyond it.
constexpr int kOverflowDigits = 4933;

struct DecimalText {
    bool negative = false;
    std::string wholeDigits;
    std::string fractionDigits;
    std::int64_t exponent = 0;

    std::int64_t scale() const { return exponent - std::int64_t(fractionDigits.size()); }
    int significantDigits() const
    {
        const std::string all = wholeDigits + fractionDigits;
        const std::size_t first = all.find_first_not_of('0');
        return first == std::string::npos ? 0 : int(all.size() - first);
    }
    // The same number for strtold, which reads the C locale's full stop.
    std::string cText() const
    {
        return (negative ? "-0" : "0") + wholeDigits + "." + fractionDigits + "e"
               + std::to_string(exponent);
    }
};

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The decimal format, read independently of the code under test: blanks, a sign, digits,
// the separator and more digits (at least one of the three), an exponent, blanks.
std::optional<DecimalText> readDecimalText(std::u16string_view s, char16_t separator)
{
    while (s.starts_with(u' '))
        s.remove_prefix(1);
    while (s.ends_with(u' '))
        s.remove_suffix(1);
    DecimalText text;
    if (s.starts_with(u'+') || s.starts_with(u'-')) {
        text.negative = s.front() == u'-';
        s.remove_prefix(1);
    }
    for (; !s.empty() && isDigit(s.front()); s.remove_prefix(1))
        text.wholeDigits += char(s.front());
    bool separatorSeen = false;
    if (s.starts_with(separator)) {
        separatorSeen = true;
        s.remove_prefix(1);
        for (; !s.empty() && isDigit(s.front()); s.remove_prefix(1))
            text.fractionDigits += char(s.front());
    }
    if (text.wholeDigits.empty() && !separatorSeen)
        return std::nullopt;
    if (s.starts_with(u'E') || s.starts_with(u'e')) {
        s.remove_prefix(1);
        bool negativeExponent = false;
        if (s.starts_with(u'+') || s.starts_with(u'-')) {
            negativeExponent = s.front() == u'-';
            s.remove_prefix(1);
        }
        for (; !s.empty() && isDigit(s.front()); s.remove_prefix(1)) {
            if (text.exponent >= kExponentStop)
                return std::nullopt;
            text.exponent = text.exponent * 10 + (s.front() - u'0');
        }
        if (negativeExponent)
            text.exponent = -text.exponent;
    }
    if (!s.empty())
        return std::nullopt;
    return text;
}

void checkValue(const DecimalText &text, long double value)
{
    require(std::isfinite(value), "an accepted text reads as a finite value");
    require(text.significantDigits() <= kOverflowDigits, "digits beyond the extended range are rejected");
    if (text.scale() <= kZeroScale) {
        require(value == 0, "a scale of 10^-5120 or below reads as zero");
        return;
    }
    const long double reference = std::strtold(text.cText().c_str(), nullptr);
    if (!std::isfinite(reference) || std::fabs(reference) > kExtendedMax) {
        require(std::fabs(value) >= kExtendedMax * (1 - 64 * kExtendedUnitRoundoff),
                "only a value at the top of the range rounds back into it");
        return;
    }
    if (text.significantDigits() <= kExactDigits && std::abs(text.scale()) <= kExactScale) {
        require(value == toLongDouble(toExtended(reference)), "a short text reads as the nearest extended value");
        return;
    }
    // Two roundings per digit beyond the 19th, three scaling steps and their three powers; the
    // smallest subnormal extended value for results below the normal range.
    const int roundings = 2 * std::max(0, text.significantDigits() - kExactDigits) + 8;
    const long double allowed = roundings * kExtendedUnitRoundoff * std::fabs(reference)
                                + toLongDouble(calc::Extended::fromBits(0, 1));
    require(std::fabs(value - reference) <= allowed, "a long text reads close to its value");
}

void checkRejection(const DecimalText &text)
{
    if (text.significantDigits() >= kOverflowDigits)
        return;
    const long double reference = std::strtold(text.cText().c_str(), nullptr);
    require(!std::isfinite(reference) || std::fabs(reference) >= kExtendedMax * (1 - 64 * kExtendedUnitRoundoff),
            "a well-formed text is rejected only beyond the extended range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const calc::TFormatSettings settings = input.settings();
    const std::u16string text = input.rest();
    const std::optional<DecimalText> model = readDecimalText(text, settings.DecimalSeparator);

    long double value = 0;
    try {
        value = toLongDouble(calc::StrToFloat(text, settings));
    } catch (const calc::ECalcError &error) {
        const Failure failure = classifyFailure(error);
        require(failure.form == FailureForm::FloatText, "StrToFloat fails with the decimal text message",
                error.message());
        require(failure.quoted == text, "the message quotes the text exactly as received", text);
        if (model)
            checkRejection(*model);
        return 0;
    }
    require(model.has_value(), "a text outside the decimal format is rejected", text);
    checkValue(*model, value);
    return 0;
}
