#pragma once

#include "calc/number/extended.h"

namespace calc {

// a - b, for the calculators' extended values, which offer no subtraction of their own. Each
// value is taken to the 18 significant decimal digits that FloatToStr rounds from, the two
// are subtracted exactly in decimal, and the result is read back as the extended value
// nearest to it (within an ulp or two). So a small difference of two close values keeps
// every digit FloatToStr shows:
//   decimalDifference(10.0004, 10) shows as 0.0004; decimalDifference(0.999, 1) as -0.001
// Raises EOverflow when the difference is beyond the extended range.
Extended decimalDifference(Extended a, Extended b);

} // namespace calc
