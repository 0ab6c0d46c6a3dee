#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/number/errors.h"

namespace calc {

// A text that is not a statement or byte pair Velmora can read. The message names the first
// fault and the character (counted from 1) where it stands.
class EStatementError : public ECalcError {
public:
    using ECalcError::ECalcError;
};

// One write of a 16-bit INA226 register, as an I2C WRITE statement sends it: the register
// pointer, then the value's high byte, then its low byte.
struct RegisterWrite {
    bool secondChannel = false; // I2C2 WRITE: WebMite's second I2C channel
    std::uint8_t address = 0x40;
    bool keepBus = false;       // option 1: no stop condition after the bytes
    std::uint8_t pointer = 0;
    std::uint16_t value = 0;

    bool operator==(const RegisterWrite &) const = default;
};

// Reads a WebMite statement that writes one INA226 register, in the form the panels print and
// the forms people type: keyword letters in either case, blanks around the commas, numbers
// as &H, &O or &B (either case) or decimal, a comment after a quote. Refused with the first
// fault: a wrong keyword, a tab or other space that is not a blank, a blank inside a number,
// a number beyond its range (address 0 to 127, option 0 or 1, bytes 0 to 255), a byte count
// that differs from the bytes that follow or is not 3, a pointer that is not a writable
// register, and anything but a comment after the last byte the count announces.
//   readStatement(u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00") gives {address 40h, pointer 05h,
//   value 0800h}; u"i2c write 64, 0, 3, 5, 8, 0 ' calibration" gives the same
//   readStatement(u"I2C WRITE &H80,0,3,5,8,0") raises
//   "Address '&H80' at character 11 is outside the 7-bit range 0 to 127"
RegisterWrite readStatement(std::u16string_view text);

// Reads the last two numbers of a statement, high byte first, as the current correction
// panel takes them: u"&H08,&H00" gives 2048.
std::uint16_t readBytePair(std::u16string_view text);

// Reads a lone number in the statements' own forms, 0 to `largest`, for an option that
// takes an address or a register value; `what` names it in the message.
//   readBasicNumber(u"&H40", u"Address", 127) gives 64
std::uint32_t readBasicNumber(std::u16string_view text, std::u16string_view what, std::uint32_t largest);

// Reads a lone I2C address in the statements' forms, 0 to 127, as a statement's own address
// is limited: readAddress(u"&H40") gives 64; u"128" raises
// "Address '128' at character 1 is outside 0 to 127"
std::uint8_t readAddress(std::u16string_view text);

} // namespace calc
