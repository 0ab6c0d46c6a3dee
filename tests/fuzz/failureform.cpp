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

std::optional<Failure> readFailureMessage(std::u16string_view message)
{
    Failure failure{FailureForm::FloatText, {}, 0};
    if (quotedBefore(message, kFloatTail, failure.quoted)) {
        failure.form = FailureForm::FloatText;
    } else if (quotedBefore(message, kIntegerTail, failure.quoted)) {
        failure.form = FailureForm::IntegerText;
    } else if (message.starts_with(kRegisterHead) && message.ends_with(kRegisterTail)
               && message.size() > kRegisterHead.size() + kRegisterTail.size()) {
        failure.form = FailureForm::RegisterRange;
        const std::u16string_view number = message.substr(
            kRegisterHead.size(), message.size() - kRegisterHead.size() - kRegisterTail.size());
        if (!readDecimal(number, failure.value) || (failure.value >= 0 && failure.value <= 32767))
            return std::nullopt;
    } else if (message == u"Floating point division by zero") {
        failure.form = FailureForm::ZeroDivide;
    } else if (message == u"Invalid floating point operation") {
        failure.form = FailureForm::InvalidOp;
    } else if (message == u"Floating point overflow") {
        failure.form = FailureForm::Overflow;
    } else {
        return std::nullopt;
    }
    return failure;
}

Failure classifyFailure(const calc::ECalcError &error)
{
    const std::optional<Failure> failure = readFailureMessage(error.message());
    require(failure.has_value(), "a failure message has one of the defined forms", error.message());
    bool rightClass = false;
    switch (failure->form) {
    case FailureForm::FloatText:
    case FailureForm::IntegerText:
    case FailureForm::RegisterRange:
        rightClass = is<calc::EConvertError>(error);
        break;
    case FailureForm::ZeroDivide:
        rightClass = is<calc::EZeroDivide>(error);
        break;
    case FailureForm::InvalidOp:
        rightClass = is<calc::EInvalidOp>(error);
        break;
    case FailureForm::Overflow:
        rightClass = is<calc::EOverflow>(error);
        break;
    }
    require(rightClass, "a failure's class is the one its message belongs to", error.message());
    return *failure;
}
