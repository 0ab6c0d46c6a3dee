#include "tests/fuzz/failureform.h"

#include <charconv>
#include <string_view>

#include "tests/fuzz/invariant.h"

namespace {

constexpr std::u16string_view kFloatTail = u"' is not a valid floating point value";
constexpr std::u16string_view kIntegerTail = u"' is not a valid integer value";
constexpr std::u16string_view kRegisterHead = u"Calibration value ";
constexpr std::u16string_view kRegisterTail = u" is outside the register range 0 to 32767";

// The text between the opening quote and `tail`, when the message has that shape.
bool quotedBefore(std::u16string_view message, std::u16string_view tail, std::u16string &quoted)
{
    if (message.size() < 1 + tail.size() || message.front() != u'\'' || !message.ends_with(tail))
        return false;
    quoted = message.substr(1, message.size() - 1 - tail.size());
    return true;
}

// A decimal integer as the system writes one: an optional minus sign, no leading zeros.
bool readDecimal(std::u16string_view text, std::int64_t &value)
{
    std::string ascii;
    for (const char16_t c : text) {
        if (c >= 0x80)
            return false;
        ascii += static_cast<char>(c);
    }
    const std::string_view digits = std::string_view(ascii).substr(ascii.starts_with('-') ? 1 : 0);
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0') || ascii == "-0")
        return false;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    return error == std::errc() && end == ascii.data() + ascii.size();
}

template <typename Class>
bool is(const calc::ECalcError &error)
{
    return dynamic_cast<const Class *>(&error) != nullptr;
}

} // namespace

Failure classifyFailure(const calc::ECalcError &error)
{
    const std::u16string &message = error.message();
    Failure failure{FailureForm::FloatText, {}, 0};
    if (quotedBefore(message, kFloatTail, failure.quoted)) {
        failure.form = FailureForm::FloatText;
        require(is<calc::EConvertError>(error), "a conversion message comes with EConvertError", message);
    } else if (quotedBefore(message, kIntegerTail, failure.quoted)) {
        failure.form = FailureForm::IntegerText;
        require(is<calc::EConvertError>(error), "a conversion message comes with EConvertError", message);
    } else if (message.starts_with(kRegisterHead) && message.ends_with(kRegisterTail)
               && message.size() > kRegisterHead.size() + kRegisterTail.size()) {
        failure.form = FailureForm::RegisterRange;
        const std::u16string_view number = std::u16string_view(message).substr(
            kRegisterHead.size(), message.size() - kRegisterHead.size() - kRegisterTail.size());
        require(readDecimal(number, failure.value), "the register message names a decimal integer",
                message);
        require(failure.value < 0 || failure.value > 32767,
                "the register message names a value outside 0 to 32767", message);
        require(is<calc::EConvertError>(error), "a register message comes with EConvertError", message);
    } else if (message == u"Floating point division by zero") {
        failure.form = FailureForm::ZeroDivide;
        require(is<calc::EZeroDivide>(error), "division by zero comes with EZeroDivide", message);
    } else if (message == u"Invalid floating point operation") {
        failure.form = FailureForm::InvalidOp;
        require(is<calc::EInvalidOp>(error), "an invalid operation comes with EInvalidOp", message);
    } else if (message == u"Floating point overflow") {
        failure.form = FailureForm::Overflow;
        require(is<calc::EOverflow>(error), "an overflow comes with EOverflow", message);
    } else {
        require(false, "a failure message has one of the defined forms", message);
    }
    return failure;
}
