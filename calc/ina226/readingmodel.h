#pragma once

#include <optional>
#include <string>

#include "calc/ina226/toolreport.h"
#include "calc/number/formatsettings.h"

namespace calc {

// The true state of the circuit, as texts read with StrToFloat (and the calibration in a
// statement's number forms).
struct ReadingRequest {
    std::u16string current; // amperes through the shunt, either direction
    std::u16string bus;     // volts on VBUS
    // Ohms; 0.0025, the calibration panel's start value, when not given.
    std::optional<std::u16string> shunt;
    // The calibration register, 0 to 32767, as one number ("2048", "&H0800") or as its two
    // bytes, high first, as a statement writes them ("&H08,&H00") or the calibration panel shows
    // them ("&H08 &H00"); when not given, the value that the calibration panel computes for the
    // shunt.
    std::optional<std::u16string> calibration;
    // The separators the inputs are read and the results written with.
    TFormatSettings settings;
};

// The registers an INA226 reports for a steady current and bus voltage, from the
// datasheet's formulas, with what each reads as and its error against the true value:
//   shunt voltage register = I x R / 2.5 uV, rounded to nearest (ties to even) and held to
//     -8000h..7FFFh;
//   bus voltage register = V / 1.25 mV, rounded likewise and held to 0..7FFFh;
//   current register = shunt register x CAL / 2048, its fraction dropped (towards zero),
//     held to -8000h..7FFFh;
//   power register = |current register| x bus register / 20000, its fraction dropped.
// The inputs are taken as the exact decimal numbers typed and everything is computed exactly
// (Fraction), so a tie is decided on the true value and every digit shown is so.
// A steady input gives every averaged sample the same value, so averaging changes nothing.
// A value that rounds to a step beyond its register gives a warning, as does a bus voltage
// above 36 V. With 10 A, 12 V, 0.002 ohm and 2560 (the datasheet's example) the registers are
// 8000, 9600, 10000 and 4800, read as 0.02 V, 12 V, 10 A and 120 W, each with error 0.
// Raises EToolError, naming the input, for a shunt of 0 or less and a calibration the
// register cannot hold or that is 0; the texts are read with Fraction::fromText, which refuses
// one longer than kLongestExactText characters.
ToolReport modelReading(const ReadingRequest &request);

} // namespace calc
