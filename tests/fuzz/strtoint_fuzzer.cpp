// StrToInt with any text. It accepts exactly the decimal texts within 32 bits and the
// hexadecimal texts of at most eight significant digits, each with its value, and rejects
// every other text with the integer message quoting the text unchanged.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/number/numbertext.h"
#include "tests/fuzz/failureform.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"

namespace {

constexpr std::size_t kMaxHexDigits = 8;
constexpr std::size_t kMaxDecimalDigits = 10;

// The integer format, read independently of the code under test: blanks in front, a sign,
// then "$", "x", "X", "0x" or "0X" and hexadecimal digits, or decimal digits.
std::optional<std::int32_t> readIntegerText(std::u16string_view s)
{
    while (s.starts_with(u' '))
        s.remove_prefix(1);
    bool negative = false;
    if (s.starts_with(u'+') || s.starts_with(u'-')) {
        negative = s.front() == u'-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (s.starts_with(u'$') || s.starts_with(u'x') || s.starts_with(u'X')) {
        base = 16;
        s.remove_prefix(1);
    } else if (s.starts_with(u"0x") || s.starts_with(u"0X")) {
        base = 16;
        s.remove_prefix(2);
    }
    std::string digits;
    for (const char16_t c : s) {
        if (c >= 0x80)
            return std::nullopt;
        digits += char(c);
    }
    if (digits.empty())
        return std::nullopt;
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    if (significant.size() > (base == 16 ? kMaxHexDigits : kMaxDecimalDigits))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(significant.data(),
                                              significant.data() + significant.size(), magnitude, base);
    if (error != std::errc() || end != significant.data() + significant.size())
        return std::nullopt;
    if (base == 16) {
        // Eight hexadecimal digits are a 32-bit pattern; a minus sign negates it modulo 2^32.
        const std::uint32_t bits = negative ? 0u - std::uint32_t(magnitude) : std::uint32_t(magnitude);
        return std::int32_t(bits);
    }
    const std::int64_t value = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return std::int32_t(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::u16string text = input.rest();
    const std::optional<std::int32_t> model = readIntegerText(text);
    try {
        const std::int32_t value = calc::StrToInt(text);
        require(model.has_value(), "a text outside the integer format is rejected", text);
        require(value == *model, "an integer text reads as its value", text);
    } catch (const calc::ECalcError &error) {
        const Failure failure = classifyFailure(error);
        require(failure.form == FailureForm::IntegerText, "StrToInt fails with the integer text message",
                error.message());
        require(failure.quoted == text, "the message quotes the text exactly as received", text);
        require(!model.has_value(), "an integer text within range is accepted", text);
    }
    return 0;
}
