#pragma once

#include "calc/number/extended.h"

// The C library's long double beside calc::Extended, for the fuzz targets whose models read
// and print numbers with it (strtold, printf, floor). Both conversions are exact where long
// double is the x87 format; where it is wider (IEEE binary128, as on arm64 Linux) an extended
// value still converts exactly and a long double is rounded to nearest. Where long double is
// narrower than extended (MSVC, Apple silicon) these models cannot work at all.
long double toLongDouble(calc::Extended v);
calc::Extended toExtended(long double v); // finite values only

// The extended format's limits as long doubles.
extern const long double kExtendedMax;       // (2 - 2^-63) x 2^16383
extern const long double kExtendedMinNormal; // 2^-16382
extern const long double kExtendedUnitRoundoff; // 2^-64: half a unit in the last of 64 places
