#pragma once

#include <cstdint>

#include "calc/number/fraction.h"

namespace calc {

// What one step of the current and power registers is worth for a calibration and a shunt,
// exactly, as the datasheet defines them: decode and the reading model state the same values.

// Raises EToolError, naming the shunt, for a resistance of 0 or less: no chip has one, and no
// LSB follows from it.
void requirePositiveShunt(const Fraction &shuntOhms);

// 0.00512 / (calibration x shunt), in amperes; the calibration above 0.
//   currentLsbFor(2048, Fraction(25, 10000)) is exactly 0.001
Fraction currentLsbFor(std::int64_t calibration, const Fraction &shuntOhms);

// 25 current LSBs, in watts: powerLsbFor(Fraction(1, 1000)) is exactly 0.025
Fraction powerLsbFor(const Fraction &currentLsb);

} // namespace calc
