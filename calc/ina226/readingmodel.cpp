#include "calc/ina226/readingmodel.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "calc/ina226/calibrationsteps.h"
#include "calc/ina226/datasheet.h"
#include "calc/ina226/registerword.h"
#include "calc/ina226/statementdecoder.h"
#include "calc/number/decimaldifference.h"
#include "calc/number/decimalform.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

// The calibration panel's start shunt, 0.0025 ohm, read with the decimal point.
constexpr std::int64_t kDefaultShuntTenThousandths = 25;
// A value whose decimal exponent is above this is 10^5 or more, beyond every register, and
// is held at the end without being rounded (Round would fail from 2^63 on).
constexpr int kLargestRoundedExponent = 5;

std::u16string decimal(std::int64_t value)
{
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

// "1F40h (8000)"; a negative register value shows its 16-bit pattern: "E0C0h (-8000)".
std::u16string registerText(std::int64_t value)
{
    return IntToHex(static_cast<std::int32_t>(value & 0xFFFF), 4) + u"h (" + decimal(value) + u")";
}

// The ADC's reading: nearest step, ties to even, held to the register's ends.
std::int64_t quantised(Extended steps, std::int64_t low, std::int64_t high)
{
    const DecimalForm form = decimalDigits(steps);
    if (form.exponent > kLargestRoundedExponent && !form.isZero())
        return form.negative ? low : high;
    return std::clamp(Round(steps), low, high);
}

Extended magnitude(Extended v) { return v.isNegative() ? -v : v; }

std::uint16_t calibrationValue(const ReadingRequest &request, Extended shuntOhms)
{
    if (request.calibration)
        return static_cast<std::uint16_t>(readBasicNumber(*request.calibration, u"Calibration", kLargestCalibration));
    // The value the calibration panel gives for this shunt, by the panel's own steps.
    const double shunt = storeDouble(shuntOhms);
    return registerValue(StrToInt(FloatToStr(calibrationFor(fullScaleCurrent(shunt), shunt), request.settings)));
}

void addQuantity(ToolReport &report, const TFormatSettings &settings, const std::string &key, const std::u16string &name, std::int64_t reg,
                 Extended read, Extended truth, std::u16string_view unit)
{
    report.add(key + "-register", name + u" register", registerText(reg));
    report.add(key, name + u" read", FloatToStr(read, settings) + u' ' + std::u16string(unit));
    report.add(key + "-error", name + u" error", FloatToStr(decimalDifference(read, truth), settings) + u' ' + std::u16string(unit));
}

} // namespace

ToolReport modelReading(const ReadingRequest &request)
{
    const Extended current = StrToFloat(request.current, request.settings);
    const Extended bus = StrToFloat(request.bus, request.settings);
    const Extended shunt = request.shunt ? StrToFloat(*request.shunt, request.settings) : divide(kDefaultShuntTenThousandths, 10000);
    const DecimalForm shuntForm = decimalDigits(shunt);
    if (shuntForm.isZero() || shuntForm.negative)
        throw EToolError(u"The shunt resistance must be above 0 ohms");
    const std::int64_t cal = calibrationValue(request, shunt);
    if (cal == 0)
        throw EToolError(u"Calibration 0 leaves the current and power registers at zero; give the value your "
                         u"program writes");

    ToolReport report;
    const Extended shuntVolts = multiply(current, shunt);
    const std::int64_t shuntReg = quantised(multiply(shuntVolts, kShuntStepsPerVolt), kSignedRegisterBottom, kSignedRegisterTop);
    const std::int64_t busReg = quantised(multiply(bus, kBusStepsPerVolt), 0, kSignedRegisterTop);
    const std::int64_t product = shuntReg * cal / kCurrentDivisor; // C++ division drops the fraction
    const std::int64_t currentReg = std::clamp(product, kSignedRegisterBottom, kSignedRegisterTop);
    const std::int64_t powerReg = (currentReg < 0 ? -currentReg : currentReg) * busReg / kPowerDivisor;

    const Extended currentLsb = divide(divide(kCalibrationConstantNumerator, kCalibrationConstantDenominator), multiply(cal, shunt));
    const Extended powerLsb = multiply(kPowerLsbPerCurrentLsb, currentLsb);
    report.add("calibration", u"Calibration", registerText(cal));
    report.add("current-lsb", u"Current LSB", FloatToStr(currentLsb, request.settings) + u" A");
    report.add("power-lsb", u"Power LSB", FloatToStr(powerLsb, request.settings) + u" W");
    addQuantity(report, request.settings, "shunt-voltage", u"Shunt voltage", shuntReg, divide(shuntReg, kShuntStepsPerVolt), shuntVolts, u"V");
    addQuantity(report, request.settings, "bus-voltage", u"Bus voltage", busReg, divide(busReg, kBusStepsPerVolt), bus, u"V");
    addQuantity(report, request.settings, "current", u"Current", currentReg, multiply(currentReg, currentLsb), current, u"A");
    addQuantity(report, request.settings, "power", u"Power", powerReg, multiply(powerReg, powerLsb), multiply(magnitude(current), bus),
                u"W");

    if (shuntReg == kSignedRegisterTop || shuntReg == kSignedRegisterBottom)
        report.warnings.push_back(u"The shunt voltage register is held at its end, " + registerText(shuntReg) +
                                  u": the shunt voltage is beyond the chip's \u00B181.92 mV");
    if (busReg == kSignedRegisterTop)
        report.warnings.push_back(u"The bus voltage register is held at its end, 7FFFh (32767): the bus voltage is "
                                  u"beyond its 40.96 V full scale");
    else if (busReg == 0 && bus.isNegative())
        report.warnings.push_back(u"The bus voltage register reads no negative voltage: it is held at 0000h (0)");
    if (busReg > kBusRangeVolts * kBusStepsPerVolt)
        report.warnings.push_back(u"The bus voltage is above the chip's 0 to 36 V input range");
    if (product != currentReg)
        report.warnings.push_back(u"The current register overflows (shunt register x calibration / 2048 is " +
                                  decimal(product) + u"): the chip sets its math overflow flag and its current "
                                  u"and power are not valid; the model holds the current register at " +
                                  registerText(currentReg));
    return report;
}

} // namespace calc
