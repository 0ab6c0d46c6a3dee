#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/ina226/statementdecoder.h"

namespace calc {

struct ByteTexts {
    std::u16string high;
    std::u16string low;
};

// Splits the hexadecimal text of a register value into its byte texts, padding on the
// left to four digits first.  SplitHexWord(u"0800") gives {"08", "00"}; u"5" gives {"00", "05"}
ByteTexts SplitHexWord(std::u16string_view hex);

// The WebMite statement that writes a register.
//   BuildI2CWrite(u"&H40", u"05", u"08", u"00") gives "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"
std::u16string BuildI2CWrite(std::u16string_view address, std::u16string_view pointer,
                             std::u16string_view high, std::u16string_view low);

// The same statement for any register write: I2C2 on the second channel, option 1 when the
// bus is kept, the address as &H and two digits.
//   writeStatement({.keepBus = true, .pointer = 7, .value = 0x1F40}) gives
//   "I2C WRITE &H40,&H01,&H03,&H07,&H1F,&H40"
std::u16string writeStatement(const RegisterWrite &write);

// A statement in BuildI2CWrite's form taken apart: the address text as it stands between the
// keyword and the bytes, and what the bytes write. Nothing for a statement in another form.
//   splitBuiltStatement(u"I2C WRITE 64,&H00,&H03,&H05,&H08,&H00") gives {u"64", 05h, 0800h}
struct BuiltStatement {
    std::u16string_view address;
    std::uint8_t pointer = 0;
    std::uint16_t value = 0;
};
std::optional<BuiltStatement> splitBuiltStatement(std::u16string_view statement);

// A register value the statements can carry: 0 to 32767. Anything else raises EConvertError
// "Calibration value N is outside the register range 0 to 32767", so no statement is ever
// built from a value the chip would read differently.
//   registerValue(2048) gives 2048; registerValue(51200) raises
std::uint16_t registerValue(std::int64_t value);

} // namespace calc
