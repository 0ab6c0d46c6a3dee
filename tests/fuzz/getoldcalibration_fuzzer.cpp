// GetOldCalibration with any text. A statement's two bytes written as "&H" and two digits,
// with a comma and at most one blank between them, give their register value; any text gives
// a value of two bytes or the integer message for one of the short texts it converted.

#include <cstdint>
#include <optional>
#include <string>

#include "calc/currentcorrection.h"
#include "calc/number/numbertext.h"
#include "tests/fuzz/failureform.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"

namespace {

int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// The value of a byte written "&Hdd" at `at`; nothing when the text has no such byte there.
std::optional<int> byteAt(std::u16string_view text, std::size_t at)
{
    if (text.size() < at + 4 || text.substr(at, 2) != u"&H")
        return std::nullopt;
    const int high = hexValue(text[at + 2]);
    const int low = hexValue(text[at + 3]);
    if (high < 0 || low < 0)
        return std::nullopt;
    return high * 16 + low;
}

// The value of a text in the statement's own form, "&Hhh,&Hll" or "&Hhh, &Hll".
std::optional<std::int32_t> statementBytes(std::u16string_view text)
{
    const std::optional<int> high = byteAt(text, 0);
    if (!high || text.size() < 5 || text[4] != u',')
        return std::nullopt;
    const std::size_t lowAt = text.size() > 5 && text[5] == u' ' ? 6 : 5;
    const std::optional<int> low = byteAt(text, lowAt);
    if (!low || text.size() != lowAt + 4)
        return std::nullopt;
    return *high * 256 + *low;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const std::u16string text = input.rest();
    const std::optional<std::int32_t> expected = statementBytes(text);
    try {
        const std::int32_t value = calc::GetOldCalibration(text);
        require(value >= 0 && value <= 0xFFFF, "the old calibration is two bytes", text);
        if (expected)
            require(value == *expected, "the statement's bytes give their value", text);
    } catch (const calc::ECalcError &error) {
        const Failure failure = classifyFailure(error);
        require(failure.form == FailureForm::IntegerText, "only the integer conversion fails",
                error.message());
        require(!expected, "the statement's own form is read", text);
        // The converted text is "$" and at most two characters taken from the input.
        const std::u16string_view quoted = failure.quoted;
        require(quoted.starts_with(u'$') && quoted.size() <= 3
                    && text.find(quoted.substr(1)) != std::u16string::npos,
                "the message quotes the converted text", quoted);
        bool rejected = false;
        try {
            calc::StrToInt(quoted);
        } catch (const calc::EConvertError &) {
            rejected = true;
        }
        require(rejected, "the quoted text is one StrToInt rejects", quoted);
    }
    return 0;
}
