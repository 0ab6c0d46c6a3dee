/*
 * Gathers INA226 current and bus voltage registers from watch readings and turns their averages
 * into the texts the correction panels take. CorrectionSamples::add sorts each reading's registers
 * by pointer until both lists hold kCorrectionReadingCount values. correctionReadings then checks
 * its inputs, reads the shunt and multiplier texts, and formats the calibration as two hex bytes
 * along with the scaled averages. The samples overload only forwards its fields.
 */
#include "console/correctionreadings.h"

#include "calc/ina226/currentlsb.h"
#include "calc/ina226/ina226registers.h"
#include "calc/ina226/toolreport.h"
#include "calc/number/errors.h"
#include "calc/number/fraction.h"
#include "calc/number/numbertext.h"

namespace console {
namespace {

// The current register is signed; the bus voltage register never sets its top bit.
std::int64_t signedValue(std::uint16_t value) { return value >= 0x8000 ? std::int64_t{value} - 0x10000 : value; }

// Each register is summed into an int64_t and kept as an exact Fraction, so no rounding happens
// before formatting. The divisor is the count, so an empty list must not reach here;
// correctionReadings rejects that first. Signed example: {0xFFFE, 2} sums to -2 + 2 = 0, giving
// 0/2.
calc::Fraction average(const std::vector<std::uint16_t> &values, bool isSigned)
{
    std::int64_t sum = 0;
    for (const std::uint16_t value : values)
        sum += isSigned ? signedValue(value) : std::int64_t{value};
    return calc::Fraction(sum, static_cast<std::int64_t>(values.size()));
}

} // namespace

bool CorrectionSamples::add(const Result &reading)
{
    // A reading may carry both registers, one of them, or neither; any other pointer is ignored.
    for (const RegisterValue &reg : reading.registers) {
        if (reg.pointer == calc::kCurrentPointer)
            currents.push_back(reg.value);
        else if (reg.pointer == calc::kBusVoltagePointer)
            buses.push_back(reg.value);
    }
    // Both lists must reach the count. Values beyond it are still kept, and they are averaged too.
    return static_cast<int>(currents.size()) >= kCorrectionReadingCount
           && static_cast<int>(buses.size()) >= kCorrectionReadingCount;
}

CorrectionReadings correctionReadings(std::uint16_t calibration, std::u16string_view shunt,
                                      std::u16string_view multiplier, const std::vector<std::uint16_t> &currents,
                                      const std::vector<std::uint16_t> &buses, const calc::TFormatSettings &settings)
{
    // This check must come before average, which divides by the list size.
    if (currents.empty() || buses.empty())
        throw calc::EToolError(u"No readings came from the chip");
    if (calibration == 0)
        throw calc::EToolError(u"The calibration register reads 0, so the current register reads 0 whatever flows: "
                               u"write the calibration first");
    // A zero or negative shunt is rejected here, before currentLsbFor ever sees it.
    const calc::Fraction shuntOhms = calc::withField("Edit2", [&] {
        const calc::Fraction ohms = calc::Fraction::fromText(shunt, settings);
        if (ohms <= 0)
            throw calc::EToolError(u"The shunt resistance must be above 0 ohms");
        return ohms;
    });
    const calc::Fraction voltStep =
        calc::withField("LabeledEdit7", [&] { return calc::Fraction::fromText(multiplier, settings); });

    CorrectionReadings out;
    // The high byte comes first. For example, 2048 = 0x0800 gives 2048 >> 8 = 8 and 2048 & 0xFF =
    // 0, so "&H08,&H00".
    out.oldCalibration = u"&H" + calc::IntToHex(calibration >> 8, 2) + u",&H" + calc::IntToHex(calibration & 0xFF, 2);
    // The current register is averaged as signed, so reverse currents count as negative. With
    // {1000, 1002} the average is 1001, and a Current LSB of 0.001 gives "1.001".
    out.displayedCurrent =
        calc::FractionToStr(average(currents, true) * calc::currentLsbFor(calibration, shuntOhms), settings);
    // The bus register is averaged unsigned: (9600 + 9602) / 2 = 9601, and 9601 × 0.00125 gives
    // "12.00125".
    out.displayedVolts = calc::FractionToStr(average(buses, false) * voltStep, settings);
    return out;
}

CorrectionReadings correctionReadings(const CorrectionSamples &samples, std::u16string_view shunt,
                                      std::u16string_view multiplier, const calc::TFormatSettings &settings)
{
    return correctionReadings(samples.calibration, shunt, multiplier, samples.currents, samples.buses, settings);
}

} // namespace console
