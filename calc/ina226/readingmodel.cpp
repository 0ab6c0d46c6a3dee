#include "calc/ina226/readingmodel.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/ina226/calibrationsteps.h"
#include "calc/ina226/currentlsb.h"
#include "calc/ina226/datasheet.h"
#include "calc/ina226/defaultshunt.h"
#include "calc/ina226/statementdecoder.h"
#include "calc/number/errors.h"
#include "calc/number/fraction.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

// The default shunt as the tables write it.
constexpr TFormatSettings kTableText{};

// "1F40h (8000)"; a negative register value shows its 16-bit pattern: "E0C0h (-8000)".
std::u16string registerText(std::int64_t value)
{
    return IntToHex(static_cast<std::int32_t>(value & 0xFFFF), 4) + u"h (" + IntToStr(value) + u")";
}

// An ADC reading: the nearest step, of two equally near the even one, decided on the exact
// value; a step beyond the register is held at its end.
struct Quantised {
    std::int64_t value = 0;
    bool held = false;
};

Quantised quantised(const Fraction &steps, std::int64_t low, std::int64_t high)
{
    const std::optional<std::int64_t> nearest = steps.nearestWhole(std::max(-low, high));
    if (nearest && *nearest >= low && *nearest <= high)
        return {*nearest, false};
    return {steps.isNegative() ? low : high, true};
}

// The calibration as a program writes it: one number in a statement's forms ("2048", "&H0800"),
// or the register's two bytes, high first, as a statement ends ("&H08,&H00", "8, 0") or as the
// calibration panel shows them ("&H08 &H00": blanks before a low byte written with &).
std::int64_t readCalibration(std::u16string_view text)
{
    std::u16string pair(text);
    const std::size_t start = pair.find_first_not_of(u' ');
    const std::size_t gap = start == std::u16string::npos ? start : pair.find(u' ', start);
    const std::size_t low = gap == std::u16string::npos ? gap : pair.find_first_not_of(u' ', gap);
    if (pair.find(u',') == std::u16string::npos && low != std::u16string::npos && pair[low] == u'&')
        pair[gap] = u','; // one character for one, so that a fault keeps its place
    if (pair.find(u',') == std::u16string::npos)
        return readBasicNumber(text, u"Calibration", kLargestCalibration);
    const std::uint16_t value = readBytePair(pair);
    if (value > kLargestCalibration)
        throw EStatementError(u"Calibration '" + std::u16string(text) + u"' is " + IntToStr(value) +
                              u", outside 0 to " + IntToStr(std::int64_t{kLargestCalibration}));
    return value;
}

// The calibration the reading uses: the one given, or the calibration panel's value for the
// shunt, by the panel's own steps (which round each one to double).
std::int64_t calibrationValue(const ReadingRequest &request, const TFormatSettings &settings)
{
    if (request.calibration)
        return withField("calibration",
                         [&] { return readCalibration(*request.calibration); });
    const double shunt = storeDouble(request.shunt ? StrToFloat(*request.shunt, settings)
                                                   : StrToFloat(kDefaultShunt, kTableText));
    double needed = 0;
    try {
        needed = calibrationFor(fullScaleCurrent(shunt), shunt);
    } catch (const ECalcError &) { // a shunt so small that the panel's arithmetic fails
        throw EToolError(u"The calibration this shunt needs is far beyond what the calibration register holds, "
                         u"0 to 32767",
                         "shunt");
    }
    if (needed > kLargestCalibration)
        throw EToolError(u"The calibration this shunt needs, " + FloatToStr(needed, settings) +
                             u", is beyond what the calibration register holds, 0 to 32767",
                         "shunt");
    if (needed < 1)
        throw EToolError(u"The calibration this shunt needs rounds to 0, which leaves the current and power "
                         u"registers at zero; give the value your program writes",
                         "shunt");
    return static_cast<std::int64_t>(needed);
}

void addQuantity(ToolReport &report, const TFormatSettings &settings, const std::string &key,
                 const std::u16string &name, std::int64_t reg, const Fraction &read, const Fraction &truth,
                 std::u16string_view unit)
{
    report.add(key + "-register", name + u" register", registerText(reg));
    report.add(key, name + u" read", FractionToStr(read, settings) + u' ' + std::u16string(unit));
    report.add(key + "-error", name + u" error", FractionToStr(read - truth, settings) + u' ' + std::u16string(unit));
}

} // namespace

ToolReport modelReading(const ReadingRequest &request)
{
    const TFormatSettings &settings = request.settings;
    const Fraction current = withField("current", [&] { return Fraction::fromText(request.current, settings); });
    const Fraction bus = withField("bus", [&] { return Fraction::fromText(request.bus, settings); });
    const Fraction shunt = request.shunt ? withField("shunt", [&] { return Fraction::fromText(*request.shunt, settings); })
                                         : Fraction::fromText(kDefaultShunt, kTableText);
    requirePositiveShunt(shunt);
    const std::int64_t cal = calibrationValue(request, settings);
    if (cal == 0)
        throw EToolError(u"Calibration 0 leaves the current and power registers at zero; give the value your "
                         u"program writes",
                         "calibration");

    ToolReport report;
    const Fraction shuntVolts = current * shunt;
    const Quantised shuntReg = quantised(shuntVolts * kShuntStepsPerVolt, kSignedRegisterBottom, kSignedRegisterTop);
    const Quantised busReg = quantised(bus * kBusStepsPerVolt, 0, kSignedRegisterTop);
    const std::int64_t product = shuntReg.value * cal / kCurrentDivisor; // C++ division drops the fraction
    const std::int64_t currentReg = std::clamp(product, kSignedRegisterBottom, kSignedRegisterTop);
    const std::int64_t powerReg = (currentReg < 0 ? -currentReg : currentReg) * busReg.value / kPowerDivisor;

    const Fraction currentLsb = currentLsbFor(cal, shunt);
    const Fraction powerLsb = powerLsbFor(currentLsb);
    report.add("calibration", u"Calibration", registerText(cal));
    report.add("current-lsb", u"Current LSB", FractionToStr(currentLsb, settings) + u" A");
    report.add("power-lsb", u"Power LSB", FractionToStr(powerLsb, settings) + u" W");
    addQuantity(report, settings, "shunt-voltage", u"Shunt voltage", shuntReg.value,
                Fraction(shuntReg.value, kShuntStepsPerVolt), shuntVolts, u"V");
    addQuantity(report, settings, "bus-voltage", u"Bus voltage", busReg.value,
                Fraction(busReg.value, kBusStepsPerVolt), bus, u"V");
    addQuantity(report, settings, "current", u"Current", currentReg, currentLsb * currentReg, current, u"A");
    addQuantity(report, settings, "power", u"Power", powerReg, powerLsb * powerReg, current.magnitude() * bus, u"W");

    if (shuntReg.held)
        report.warnings.push_back(u"The shunt voltage register is held at its end, " + registerText(shuntReg.value) +
                                  u": the shunt voltage, " + FractionToStr(shuntVolts, settings) +
                                  u" V, rounds to a step beyond it");
    if (busReg.held && busReg.value != 0)
        report.warnings.push_back(u"The bus voltage register is held at its end, 7FFFh (32767): the bus voltage, " +
                                  FractionToStr(bus, settings) + u" V, rounds to a step beyond it");
    else if (busReg.held)
        report.warnings.push_back(u"The bus voltage register reads no negative voltage: it is held at 0000h (0)");
    if (bus > kBusRangeVolts)
        report.warnings.push_back(u"The bus voltage is above the chip's 0 to 36 V input range");
    if (product != currentReg)
        report.warnings.push_back(u"The current register overflows (shunt register x calibration / 2048 is " +
                                  IntToStr(product) + u"): the chip sets its math overflow flag and its current "
                                  u"and power are not valid; the model holds the current register at " +
                                  registerText(currentReg));
    return report;
}

} // namespace calc
