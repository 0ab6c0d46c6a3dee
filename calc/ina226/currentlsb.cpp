#include "calc/ina226/currentlsb.h"

#include "calc/ina226/datasheet.h"
#include "calc/ina226/toolreport.h"

namespace calc {

void requirePositiveShunt(const Fraction &shuntOhms)
{
    if (shuntOhms <= 0)
        throw EToolError(u"The shunt resistance must be above 0 ohms", "shunt");
}

Fraction currentLsbFor(std::int64_t calibration, const Fraction &shuntOhms)
{
    return Fraction(kCalibrationConstantNumerator, kCalibrationConstantDenominator) / (Fraction(calibration) * shuntOhms);
}

Fraction powerLsbFor(const Fraction &currentLsb) { return currentLsb * kPowerLsbPerCurrentLsb; }

} // namespace calc
