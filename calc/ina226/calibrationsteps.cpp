#include "calc/ina226/calibrationsteps.h"

#include "calc/ina226/datasheet.h"
#include "calc/number/extended.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

// The decimal constants are the extended values nearest to them, as the FPU's bits.
// 0.08192 V, the INA226's full-scale shunt voltage
constexpr Extended kMaxShuntVolts = Extended::fromBits(0x3FFB, 0xA7C5AC471B478423);
// 0.00512, the INA226's scaling constant
constexpr Extended kCalibrationConstant = Extended::fromBits(0x3FF7, 0xA7C5AC471B478423);
constexpr Extended kCurrentSteps = kSignedRegisterTop + 1;
// 32.768
constexpr Extended kFullScaleAmps = Extended::fromBits(0x4004, 0x83126E978D4FDF3B);

} // namespace

double fullScaleCurrent(double shuntOhms) { return storeDouble(divide(kMaxShuntVolts, shuntOhms)); }

double calibrationFor(double fullScaleAmps, double shuntOhms)
{
    const double currentLsb = storeDouble(divide(fullScaleAmps, kCurrentSteps));
    const double calibration = storeDouble(divide(kCalibrationConstant, multiply(currentLsb, shuntOhms)));
    return static_cast<double>(Round(divide(multiply(calibration, fullScaleAmps), kFullScaleAmps)));
}

} // namespace calc
