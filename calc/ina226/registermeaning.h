#pragma once

#include <cstdint>
#include <optional>

#include "calc/ina226/toolreport.h"
#include "calc/number/formatsettings.h"
#include "calc/number/fraction.h"

namespace calc {

// What a value written into one of the INA226's writable registers sets, as report lines.
// Numbers are computed exactly and shown as FractionToStr shows them (15 significant digits,
// each the exact value's), with the decimal separator in force.

// Reset bit, averaging, both conversion times, mode, and how long one complete reading
// takes: (bus time + shunt time) x averages when both are measured, one of the two times x
// averages when only one is, none in power-down. 4127h (the chip's own start value) gives
// averaging 1, 1100 us and 1100 us, "Shunt and bus continuous", 2200 us per reading and
// 454.545454545455 readings per second.
void describeConfiguration(std::uint16_t value, const TFormatSettings &format, ToolReport &report);

// How many current register steps one shunt voltage step (2.5 uV) makes, CAL / 2048, and
// which of the two ranges ends first: the current register's (CAL above 2048) or the shunt
// voltage register's (below). With the shunt resistance also the current LSB,
// 0.00512 / (CAL x R), the power LSB (25 times it) and the largest current each range
// holds. 2048 with 0.0025 ohm gives 0.001 A, 0.025 W and 32.767 A for both. Raises EToolError
// for a shunt of 0 ohms or less.
void describeCalibration(std::uint16_t value, const std::optional<Fraction> &shuntOhms, const TFormatSettings &format,
                         ToolReport &report);

// Which alert function drives the Alert pin, conversion-ready alerts, polarity and latch.
void describeMaskEnable(std::uint16_t value, ToolReport &report);

// The limit as each kind of register it can be compared with reads it, with a warning for
// each register that can never reach it: above 7FFFh the bus voltage register, above D1B5h
// (53685) the power register.
void describeAlertLimit(std::uint16_t value, const TFormatSettings &format, ToolReport &report);

} // namespace calc
