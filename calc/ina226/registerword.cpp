#include "calc/ina226/registerword.h"

#include <stdexcept>
#include <string>

#include "calc/ina226/datasheet.h"
#include "calc/number/errors.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

constexpr std::size_t kWordDigits = 4;

} // namespace

ByteTexts SplitHexWord(std::u16string_view hex)
{
    if (hex.empty() || hex.size() > kWordDigits)
        throw std::invalid_argument("SplitHexWord takes one to four hexadecimal digits");
    std::u16string word(kWordDigits - hex.size(), u'0');
    word += hex;
    return {word.substr(0, 2), word.substr(2, 2)};
}

std::u16string BuildI2CWrite(std::u16string_view address, std::u16string_view pointer,
                             std::u16string_view high, std::u16string_view low)
{
    std::u16string statement = u"I2C WRITE ";
    statement += address;
    statement += u",&H00,&H03,&H";
    statement += pointer;
    statement += u",&H";
    statement += high;
    statement += u",&H";
    statement += low;
    return statement;
}

std::uint16_t registerValue(std::int64_t value)
{
    if (value < 0 || value > kSignedRegisterTop)
        throw EConvertError(u"Calibration value " + IntToStr(value) +
                            u" is outside the register range 0 to 32767");
    return static_cast<std::uint16_t>(value);
}

} // namespace calc
