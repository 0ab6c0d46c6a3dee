#pragma once

namespace calc {

// The calibration panel's arithmetic, step by step as the specified program does it: each
// step rounds to double, as storing into a double variable does, so both the panel and the
// reading model get the value that panel shows.

// The current at the shunt register's full scale, 0.08192 V / shunt.
//   fullScaleCurrent(0.0025) gives 32.768
double fullScaleCurrent(double shuntOhms);

// The calibration for that current: 0.00512 / (current LSB x shunt), scaled by the current
// over 32.768 A and rounded to a whole number, with the current LSB the full-scale current
// over 2^15 steps.
//   calibrationFor(32.768, 0.0025) gives 2048
double calibrationFor(double fullScaleAmps, double shuntOhms);

} // namespace calc
