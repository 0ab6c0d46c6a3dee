/*
 * Turns a 16-bit value meant for one of the INA226's writable registers into labelled report lines
 * and warnings, each function appending to the ToolReport it is given and returning nothing. The
 * configuration is split into its bit fields, and the time each field stands for is taken from the
 * entry tables' texts. The calibration lines depend on whether a shunt resistance is given. The
 * mask/enable and alert limit values are read several ways at once, with warnings for bits the
 * chip ignores and for limits a register cannot reach. Derived numbers are computed as Fractions
 * and written with the given format.
 */
#include "calc/ina226/registermeaning.h"

#include <array>
#include <span>
#include <string>

#include "calc/ina226/configurationentries.h"
#include "calc/ina226/currentlsb.h"
#include "calc/ina226/datasheet.h"
#include "calc/ina226/ina226registers.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

// Configuration register fields (datasheet, configuration register 00h).
constexpr std::uint16_t kReservedBits = 0x7000;
constexpr std::uint16_t kReservedPattern = 0x4000; // bit 14 reads 1, as in every value the chip holds
// Mode bits: bit 0 turns on shunt conversion, bit 1 bus conversion, and bit 2 makes conversions
// continuous instead of one per write. Modes 0 and 4 therefore measure nothing.
constexpr int kModeMeasuresShunt = 1;
constexpr int kModeMeasuresBus = 2;
constexpr int kModeContinuous = 4;
constexpr std::int64_t kMicrosecondsPerSecond = 1000000;


// The entry text for a field code is parsed with StrToInt to get its number. Codes come from 3-bit
// fields, so each table is indexed with 0 to 7 and no check.
std::int64_t entryNumber(std::span<const std::u16string_view> entries, int code)
{
    return StrToInt(entries[static_cast<std::size_t>(code)]);
}

// Writes a whole number of microseconds with the micro sign, e.g. 1100 gives "1100 µs".
std::u16string microseconds(std::int64_t us) { return IntToStr(us) + u" \u00B5s"; }

} // namespace

void describeConfiguration(std::uint16_t value, const TFormatSettings &format, ToolReport &report)
{
    // The value the fields are read from. It differs from the written value only when the reset
    // bit is set.
    std::uint16_t settings = value;
    if (value & kConfigurationResetBit) {
        report.add("reset", u"Reset",
                   u"yes: every register returns to its power-on value, so the configuration becomes " +
                       IntToHex(kPowerOnConfiguration, 4) + u"h and the other bits of this value do not apply");
        // After a reset the chip runs with its power-on configuration, so the remaining lines
        // describe that value and not the written one.
        settings = kPowerOnConfiguration;
    } else {
        report.add("reset", u"Reset", u"no");
        // The reserved bits are checked only without a reset, since a reset replaces the whole
        // value. 4127h & 7000h is 4000h and passes; 0127h gives the warning.
        if ((value & kReservedBits) != kReservedPattern)
            report.warnings.push_back(u"Bits 14 to 12 are reserved: the chip's own values and the configuration "
                                      u"panel keep them at 100 (4000h)");
    }
    // Bits 11-9 are averaging, 8-6 bus time, 5-3 shunt time and 2-0 mode. For 4127h this gives 0,
    // 4, 4 and 7.
    const int averaging = (settings >> 9) & 7;
    const int busCode = (settings >> 6) & 7;
    const int shuntCode = (settings >> 3) & 7;
    const int mode = settings & 7;
    const std::int64_t averages = entryNumber(kAveragingEntries, averaging);
    const std::int64_t busTime = entryNumber(kConversionTimeEntries, busCode);
    const std::int64_t shuntTime = entryNumber(kConversionTimeEntries, shuntCode);

    report.add("averaging", u"Averaging", IntToStr(averages));
    report.add("bus-time", u"Bus voltage conversion time", microseconds(busTime));
    report.add("shunt-time", u"Shunt voltage conversion time", microseconds(shuntTime));
    report.add("mode", u"Mode", std::u16string(kModeEntries[static_cast<std::size_t>(mode)]));

    // Only the channels the mode measures add their conversion time. Mode 7 with 1100 µs on each
    // channel gives 2200 µs.
    const std::int64_t perSample = ((mode & kModeMeasuresBus) ? busTime : 0) + ((mode & kModeMeasuresShunt) ? shuntTime : 0);
    if (perSample == 0) {
        report.add("reading-time", u"Time per reading", u"none: the chip does not measure");
        return;
    }
    // Each averaged reading takes that many samples, so the time scales with the averaging count.
    const std::int64_t readingTime = perSample * averages;
    report.add("reading-time", u"Time per reading", microseconds(readingTime));
    // In continuous modes the rate is exactly 1000000 / reading time, e.g. 1000000/2200 =
    // 454.545454545455. Triggered modes convert once for each write.
    if (mode & kModeContinuous)
        report.add("readings-per-second", u"Readings per second",
                   FractionToStr(Fraction(kMicrosecondsPerSecond, readingTime), format));
    else
        report.add("readings-per-second", u"Readings per second", u"one for each write of this register");
}

void describeCalibration(std::uint16_t value, const std::optional<Fraction> &shuntOhms, const TFormatSettings &format,
                         ToolReport &report)
{
    // Bit 15 is cleared, so cal stays within 0 to 32767; 8800h is taken as 0800h, which is 2048.
    const std::int64_t cal = value & ~kCalibrationUnusedBit;
    if (value & kCalibrationUnusedBit)
        report.warnings.push_back(u"Bit 15 of the calibration register is not used: the chip takes " +
                                  IntToStr(cal) + u" (" + IntToHex(static_cast<std::int32_t>(cal), 4) + u"h)");
    // An invalid shunt raises an error before any report line is added.
    if (shuntOhms)
        requirePositiveShunt(*shuntOhms);

    // The current register is the shunt register times CAL/2048, so this ratio is the gain, e.g.
    // 2560 gives 1.25.
    report.add("current-steps-per-shunt-step", u"Current register steps per shunt voltage step",
               FractionToStr(Fraction(cal, kCurrentDivisor), format));
    // With CAL 0 the range comparison and the LSB lines are skipped, so nothing below divides by
    // CAL.
    if (cal == 0) {
        report.warnings.push_back(u"Calibration 0: the chip leaves the current and power registers at zero");
        return;
    }
    // Above 2048 the current register reaches 7FFFh before the shunt register does; below 2048 the
    // shunt register reaches it first.
    report.add("range-ends-first", u"Range that ends first",
               cal > kCurrentDivisor   ? u"the current register's"
               : cal < kCurrentDivisor ? u"the shunt voltage register's"
                                           : u"both at once");
    // Without a shunt resistance only the ratio lines can be given.
    if (!shuntOhms)
        return;
    const Fraction currentLsb = currentLsbFor(cal, *shuntOhms);
    report.add("current-lsb", u"Current LSB", FractionToStr(currentLsb, format) + u" A");
    report.add("power-lsb", u"Power LSB", FractionToStr(powerLsbFor(currentLsb), format) + u" W");
    // The largest current register reading is 32767 LSBs, e.g. 0.001 A × 32767 = 32.767 A.
    report.add("current-register-range", u"Largest current in the current register",
               FractionToStr(currentLsb * kSignedRegisterTop, format) + u" A");
    // This is the current at which the shunt register reaches 32767 steps: 32767 / (R × 400000
    // steps per volt). With 0.0025 ohm this is 32767/1000 = 32.767 A.
    report.add("shunt-voltage-range", u"Largest current in the shunt voltage range",
               FractionToStr(Fraction(kSignedRegisterTop) / (*shuntOhms * kShuntStepsPerVolt), format) + u" A");
}

void describeMaskEnable(std::uint16_t value, ToolReport &report)
{
    static constexpr std::array<std::u16string_view, 5> kFunctions{
        u"shunt voltage over limit", u"shunt voltage under limit", u"bus voltage over limit",
        u"bus voltage under limit", u"power over limit"};
    // Bits 15 down to 11 are tested from the top, so chosen is the highest alert function that is
    // set and count is how many are set.
    int chosen = -1;
    int count = 0;
    for (int i = 0; i < 5; ++i)
        if (value & (0x8000 >> i)) {
            if (chosen < 0)
                chosen = i;
            ++count;
        }
    report.add("alert-function", u"Alert function",
               chosen < 0 ? u"none" : std::u16string(kFunctions[static_cast<std::size_t>(chosen)]));
    if (count > 1)
        report.warnings.push_back(u"More than one alert function is set: only the highest, " +
                                  std::u16string(kFunctions[static_cast<std::size_t>(chosen)]) +
                                  u", drives the Alert pin");
    // Bit 10 enables the conversion-ready alert, bit 1 sets polarity and bit 0 the latch.
    report.add("conversion-ready-alert", u"Alert on conversion ready", (value & 0x0400) ? u"yes" : u"no");
    report.add("alert-polarity", u"Alert polarity", (value & 0x0002) ? u"active high" : u"active low");
    report.add("alert-latch", u"Alert latch",
               (value & 0x0001) ? u"on: the pin stays asserted until the mask/enable register is read"
                                : u"off: the pin follows the condition");
    if (value & 0x001C)
        report.warnings.push_back(u"Bits 4 to 2 are the chip's flags (alert function, conversion ready, math "
                                  u"overflow): a write leaves them unchanged");
    if (value & 0x03E0)
        report.warnings.push_back(u"Bits 9 to 5 of the mask/enable register are not used");
}

void describeAlertLimit(std::uint16_t value, const TFormatSettings &format, ToolReport &report)
{
    // The shunt voltage limit uses the same bits as a signed value, so FFFFh reads as -1 step. The
    // bus and power limits read the bits as unsigned.
    const auto asSigned = static_cast<std::int16_t>(value);
    report.add("as-shunt-voltage-limit", u"As a shunt voltage limit",
               FractionToStr(Fraction(asSigned, kShuntStepsPerMillivolt), format) + u" mV");
    report.add("as-bus-voltage-limit", u"As a bus voltage limit",
               FractionToStr(Fraction(value, kBusStepsPerVolt), format) + u" V");
    report.add("as-power-limit", u"As a power limit", IntToStr(value) + u" power LSBs");

    // The limit is compared with the register the alert function names; a register that never
    // reaches it never trips an over-limit alert, and trips an under-limit one every time.
    const std::u16string limit = hexWithSuffix(value, 4);
    // The bus voltage register never exceeds 7FFFh, so any larger limit is out of its reach.
    if (value > kSignedRegisterTop)
        report.warnings.push_back(u"As a bus voltage limit, " + limit + u" is beyond the bus voltage register, which "
                                  u"holds at most 7FFFh (" +
                                  FractionToStr(Fraction(kSignedRegisterTop, kBusStepsPerVolt), format) +
                                  u" V): a bus voltage over-limit alert never trips, an under-limit alert trips "
                                  u"at every conversion");
    // The power register's largest value is 32768 × 32767 / 20000 = 53685.45, truncated to 53685
    // (D1B5h).
    if (value > kLargestPowerRegister)
        report.warnings.push_back(u"As a power limit, " + limit + u" is beyond the power register, which reaches at "
                                  u"most " +
                                  hexWithSuffix(static_cast<std::uint16_t>(kLargestPowerRegister), 4) + u" (" +
                                  IntToStr(kLargestPowerRegister) + u", 32768 current register steps x 32767 bus register steps / 20000): a power "
                                  u"over-limit alert never trips");
}

} // namespace calc
