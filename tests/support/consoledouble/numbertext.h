#pragma once

#include <cstdint>
#include <string>

namespace consoledouble {

// Numbers as MMBasic's PRINT shows them, after the firmware's IntToStr and FloatToStr.

//   integerText(-12) gives "-12"
std::string integerText(std::int64_t value);

// Nine significant digits at most, trailing zeros and a bare point dropped; below 0.0001 or
// from 1000000 on (except 0) in the form "1.5e-05", "1e+07".
//   floatText(0.5) gives "0.5"; floatText(1.0 / 3) gives "0.3333333333"; floatText(65) gives "65"
std::string floatText(double value);

// PRINT puts a space where the minus sign of a negative number goes.
//   printedInteger(0) gives " 0"; printedFloat(-2.5) gives "-2.5"
std::string printedInteger(std::int64_t value);
std::string printedFloat(double value);

} // namespace consoledouble
