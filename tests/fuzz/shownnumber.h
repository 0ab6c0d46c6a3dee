#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calc/number/extended.h"

// A number as a text shows it: a sign, the significant digits d1 d2 ... without leading or
// trailing zeros, and the exponent E with |value| = 0.d1d2... x 10^E. No digits is zero.
struct ShownNumber {
    bool negative = false;
    int exponent = 0;
    std::string digits;

    bool isZero() const { return digits.empty(); }
    bool operator==(const ShownNumber &) const = default;
};

// Reads a text in the general format of FloatToStr: at most 15 significant digits, plain
// from 1E-4 up to below 1E15 and in exponent form outside, no grouping, no trailing zeros,
// "0" for zero. Nothing when the text breaks any of these rules.
std::optional<ShownNumber> readGeneralText(std::u16string_view text, char16_t separator);

// Reads a text of a FormatFloat pattern with `wholePlaces` zeros, the separator and
// `fractionPlaces` zeros: whole digits padded with zeros to at least wholePlaces, exactly
// fractionPlaces fraction digits, no sign on zero. Nothing when the text breaks any rule.
std::optional<ShownNumber> readPatternText(std::u16string_view text, int wholePlaces,
                                           int fractionPlaces, char16_t separator);

// The value's 18 significant digits as the C library prints them (rounded to nearest from
// the exact binary value, ties to even); zero below the smallest normal extended number.
ShownNumber eighteenDigits(calc::Extended v);

// The first `places` digits of a form, the last one rounded half away from zero on the
// decimal digits, trailing zeros dropped.
ShownNumber keepDigits(ShownNumber form, int places);
