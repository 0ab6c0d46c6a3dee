/*
 * Builds and takes apart the statement text that writes one INA226 register over I2C, and checks
 * register values before they are put into a statement. Every built statement ends in five ",&H"
 * numbers of two hexadecimal digits each, assembled by one shared helper. splitBuiltStatement
 * accepts only what BuildI2CWrite produces: the I2C keyword, option 00 and byte count 03. It reads
 * the fixed-width numbers from the end of the text, so the address text in front of them is taken
 * as it stands.
 */
#include "calc/ina226/registerword.h"

#include <stdexcept>
#include <string>

#include "calc/ina226/datasheet.h"
#include "calc/number/errors.h"
#include "calc/number/numbertext.h"
#include "calc/number/textchars.h"

namespace calc {
namespace {

constexpr std::size_t kWordDigits = 4;

// The statement's form: the keyword, the address, then five numbers each written ",&H" and two
// hexadecimal digits: the option (00 stops after the bytes, 01 keeps the bus), the byte count
// 03, the register pointer and the value's high and low bytes.
constexpr std::u16string_view kKeyword = u"I2C WRITE ";
constexpr std::u16string_view kSecondChannelKeyword = u"I2C2 WRITE ";
constexpr std::u16string_view kNumberStart = u",&H";
// Each number is five characters: ",&H" and two digits.
constexpr std::size_t kNumberText = kNumberStart.size() + 2;
constexpr std::u16string_view kStop = u"00";
constexpr std::u16string_view kKeepBus = u"01";
constexpr std::u16string_view kByteCount = u"03";
constexpr std::size_t kNumbers = 5;

// The order is fixed: option, byte count 03, pointer, high byte, low byte.
std::u16string statement(std::u16string_view keyword, std::u16string_view address, std::u16string_view option,
                         std::u16string_view pointer, std::u16string_view high, std::u16string_view low)
{
    std::u16string text(keyword);
    text += address;
    for (const std::u16string_view number : {option, kByteCount, pointer, high, low}) {
        text += kNumberStart;
        text += number;
    }
    return text;
}

std::u16string hex2(std::uint8_t byte) { return IntToHex(byte, 2); }

// The two digits of one ",&Hxx"; nothing when the text is not of that form.
std::optional<std::u16string_view> numberDigits(std::u16string_view text)
{
    // Callers pass exactly five characters, so indices 3 and 4 are the two digits.
    if (!text.starts_with(kNumberStart) || hexDigitValue(text[3]) < 0 || hexDigitValue(text[4]) < 0)
        return std::nullopt;
    return text.substr(kNumberStart.size());
}

std::uint8_t byteOf(std::u16string_view digits)
{
    return static_cast<std::uint8_t>(hexDigitValue(digits[0]) * 16 + hexDigitValue(digits[1]));
}

} // namespace

ByteTexts SplitHexWord(std::u16string_view hex)
{
    // Short texts are padded on the left with zeros, e.g. "5" becomes "0005" and gives {"00",
    // "05"}.
    if (hex.empty() || hex.size() > kWordDigits)
        throw std::invalid_argument("SplitHexWord takes one to four hexadecimal digits");
    std::u16string word(kWordDigits - hex.size(), u'0');
    word += hex;
    return {word.substr(0, 2), word.substr(2, 2)};
}

std::u16string BuildI2CWrite(std::u16string_view address, std::u16string_view pointer,
                             std::u16string_view high, std::u16string_view low)
{
    // Always the first channel and option 00, the only form splitBuiltStatement accepts back.
    return statement(kKeyword, address, kStop, pointer, high, low);
}

std::u16string writeStatement(const RegisterWrite &write)
{
    return statement(write.secondChannel ? kSecondChannelKeyword : kKeyword, u"&H" + hex2(write.address),
                     write.keepBus ? kKeepBus : kStop, hex2(write.pointer),
                     hex2(static_cast<std::uint8_t>(write.value >> 8)),
                     hex2(static_cast<std::uint8_t>(write.value & 0xFF)));
}

std::optional<BuiltStatement> splitBuiltStatement(std::u16string_view text)
{
    // The tail of five numbers is 25 characters long.
    constexpr std::size_t kTail = kNumbers * kNumberText;
    if (!text.starts_with(kKeyword) || text.size() < kKeyword.size() + kTail)
        return std::nullopt;
    // Because the numbers are counted from the end, the address text between the keyword and the
    // tail is not checked here and may be empty.
    const std::size_t tailAt = text.size() - kTail;
    std::u16string_view digits[kNumbers];
    for (std::size_t i = 0; i < kNumbers; ++i) {
        const std::optional<std::u16string_view> number = numberDigits(text.substr(tailAt + i * kNumberText, kNumberText));
        if (!number)
            return std::nullopt;
        digits[i] = *number;
    }
    // Keep-bus statements and any byte count other than 03 are rejected. I2C2 statements were
    // already rejected by the keyword test.
    if (digits[0] != kStop || digits[1] != kByteCount)
        return std::nullopt;
    return BuiltStatement{text.substr(kKeyword.size(), tailAt - kKeyword.size()), byteOf(digits[2]),
                          static_cast<std::uint16_t>(byteOf(digits[3]) << 8 | byteOf(digits[4]))};
}

std::uint16_t registerValue(std::int64_t value)
{
    // Values above 32767 would set bit 15, which the calibration register does not use, so they
    // are refused instead of being written.
    if (value < 0 || value > kSignedRegisterTop)
        throw EConvertError(u"Calibration value " + IntToStr(value) +
                            u" is outside the register range 0 to 32767");
    return static_cast<std::uint16_t>(value);
}

} // namespace calc
