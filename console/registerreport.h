#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calc/ina226/toolreport.h"
#include "calc/number/formatsettings.h"
#include "console/result.h"

namespace console {

// What the readings mean beyond the register itself.
struct ReadingContext {
    std::uint8_t address = 0x40;
    // Ohms, read with StrToFloat: turns the calibration, current and power registers into
    // amperes and watts.
    std::optional<std::u16string> shunt;
    // The calibration register as read alongside, for the current and power registers.
    std::optional<std::uint16_t> calibration;
    calc::TFormatSettings settings;
};

// A register read from the chip as report lines. A writable register reads as decode reads
// its byte pair (the same keys, captions and statement); the others give their value and
// what it reads as: the shunt voltage 2.5 uV a step, signed, and the bus voltage 1.25 mV a
// step, in volts; current and power in amperes and watts when the shunt and calibration are
// known; the identification registers whether they are an INA226's.
//   describeRegister({0x02, 0x2580}, {}) has "Bus voltage: 12 V"
// Raises the number texts' failure for a shunt that does not read, as decode does.
calc::ToolReport describeRegister(RegisterValue reg, const ReadingContext &context);

} // namespace console
