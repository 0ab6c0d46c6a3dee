#pragma once

#include <optional>
#include <string>

#include "calc/ina226/i2chosts.h"
#include "calc/ina226/toolreport.h"
#include "calc/number/formatsettings.h"

namespace calc {

// What a statement, or a byte pair for a named register, writes into the INA226.
struct DecodeRequest {
    // A statement ("I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00") or, when it does not start
    // with a letter, a byte pair ("&H08,&H00").
    std::u16string text;
    // A byte pair's register: its key ("calibration", "mask-enable") or its pointer in a
    // statement's number forms ("&H05", "5"). Calibration when not given.
    std::optional<std::u16string> registerText;
    // A byte pair's I2C address, for the statement printed back; &H40 when not given.
    std::optional<std::u16string> addressText;
    // Shunt resistance in ohms, a text StrToFloat reads, taken as exactly the decimal number
    // typed: turns a calibration value into LSBs and ranges in amperes and watts.
    std::optional<std::u16string> shuntText;
    I2CHost host = I2CHost::WebMite;
    // The separators the shunt is read and the numbers are written with.
    TFormatSettings settings;
};

// Lines: the address, the register, the value in hex and decimal, its meaning (see
// registermeaning.h) and the statement for the host, with notes of what that host's form
// leaves out (hostNotes). Raises EStatementError for a text or an
// address it cannot read, EToolOptionError (naming the option) for a register that is none of
// the writable ones and for options that do not fit the text, and for the shunt what
// Fraction::fromText raises (a text it refuses, or one longer than kLongestExactText) and
// EToolError for 0 ohms or less.
//   decode({u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"}) has "Value: 0800h (2048)"
ToolReport decode(const DecodeRequest &request);

} // namespace calc
