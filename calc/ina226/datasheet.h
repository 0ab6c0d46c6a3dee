#pragma once

#include <cstdint>

namespace calc {

// The INA226's numbers, from TI's datasheet (SBOS547), each said once.

// Shunt voltage register: 2.5 uV a step, signed; full scale +-81.92 mV.
constexpr std::int64_t kShuntStepsPerVolt = 400000;
constexpr std::int64_t kShuntStepsPerMillivolt = 400;
// Bus voltage register: 1.25 mV a step, never negative; full scale 40.96 V.
constexpr std::int64_t kBusStepsPerVolt = 800;
// The recommended bus input range ends here, below the register's full scale.
constexpr std::int64_t kBusRangeVolts = 36;

// The 16-bit registers as signed readings: 8000h to 7FFFh.
constexpr std::int64_t kSignedRegisterBottom = -32768;
constexpr std::int64_t kSignedRegisterTop = 32767;

// Current register = shunt register x calibration / 2048, so at calibration 2048 the two
// registers reach 7FFFh together.
constexpr std::int64_t kCurrentDivisor = 2048;
// Power register = current register x bus register / 20000.
constexpr std::int64_t kPowerDivisor = 20000;
// So the power register reaches at most 32768 x 32767 / 20000 = 53685 (D1B5h): the current
// register's largest size times the bus register's top, its fraction dropped.
constexpr std::int64_t kLargestPowerRegister = -kSignedRegisterBottom * kSignedRegisterTop / kPowerDivisor;
// The power LSB is 25 times the current LSB.
constexpr std::int64_t kPowerLsbPerCurrentLsb = 25;
// Calibration = 0.00512 / (current LSB x shunt): the constant as a fraction, for exact use.
constexpr std::int64_t kCalibrationConstantNumerator = 512;
constexpr std::int64_t kCalibrationConstantDenominator = 100000;
// Bit 15 of the calibration register is not used: 0 to 32767.
constexpr std::uint32_t kLargestCalibration = 32767;
// ... and reads back as 0 whatever was written into it.
constexpr std::uint16_t kCalibrationUnusedBit = 0x8000;

// Configuration register, bit 15: a write with it set returns every register to its power-on
// value; the bit clears itself.
constexpr std::uint16_t kConfigurationResetBit = 0x8000;
// The configuration's power-on value: averaging 1, 1100 us for both conversions, shunt and bus
// continuous. Every other register starts at 0.
constexpr std::uint16_t kPowerOnConfiguration = 0x4127;
// Mask/enable register: only the alert functions and conversion ready enable (D15 to D10) and
// the alert polarity and latch (D1, D0) take writes; D4 to D2 are flags the chip sets, D9 to D5
// are not used.
constexpr std::uint16_t kMaskEnableWritableBits = 0xFC03;

// The bus takes 7-bit addresses, 0 to 127 (7Fh); the INA226 answers at 40h to 4Fh as its
// address pins are wired.
constexpr std::uint32_t kLargestI2cAddress = 0x7F;

// Identification registers: manufacturer ID (FEh), "TI" in ASCII, and die ID (FFh).
constexpr std::uint16_t kManufacturerId = 0x5449;
constexpr std::uint16_t kDieId = 0x2260;

} // namespace calc
