#pragma once

#include <cfloat>

namespace calc {

// The calculators compute in the 80-bit extended format: 64-bit significand, round to
// nearest, ties to even. GCC and Clang on x86-64 give exactly that as long double.
using Extended = long double;
static_assert(LDBL_MANT_DIG == 64, "Extended needs the x87 80-bit format (64-bit significand)");

// Arithmetic that fails the way the calculators expect instead of producing an infinity or
// a NaN. Operands are always finite: no step ever stores a non-finite value. The
// calculators only multiply and divide in floating point; their sums are of integers.
//   divide(1, 0) raises EZeroDivide, divide(0, 0) EInvalidOp;
//   multiply(1e4000L, 1e4000L) raises EOverflow; storeDouble(1e400L) raises EOverflow.
Extended multiply(Extended a, Extended b);
Extended divide(Extended a, Extended b);
// A store into a double variable: rounded to nearest, ties to even; beyond the double range
// it fails, below it becomes subnormal or zero.
double storeDouble(Extended v);

} // namespace calc
