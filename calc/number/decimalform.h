#pragma once

#include <string>
#include <string_view>

#include "calc/number/extended.h"
#include "calc/number/formatsettings.h"

namespace calc {

// A value as a sign, decimal digits d1 d2 ... (no leading or trailing zeros) and an
// exponent E such that |v| = 0.d1d2... x 10^E. No digits means zero.
struct DecimalForm {
    bool negative = false;
    int exponent = 0;
    std::string digits;

    bool isZero() const { return digits.empty(); }
};

// The 18 significant digits of |v|, rounded to nearest with ties to even from its exact
// binary value, trailing zeros kept. Zero, and values below the smallest normal extended
// number, give the zero form.
//   decimalDigits(32.768) gives digits "327680000000000000", exponent 2
DecimalForm decimalDigits(Extended v);

// Keeps the first `places` digits of an 18-digit form, rounding half away from zero on
// those decimal digits, then drops trailing zeros.
//   cutDigits({false, 1, "206250000000000000"}, 3) gives {false, 1, "21"}
DecimalForm cutDigits(DecimalForm form, int places);

// FloatToStr's general format shows at most this many significant digits, and so does every
// result text made from an exact value.
constexpr int kGeneralDigits = 15;

// The texts of FloatToStr and FormatFloat, made from the value's 18-digit form.
//   generalText(decimalDigits(0.00001), settings) gives "1E-5"
std::u16string generalText(const DecimalForm &digits, const TFormatSettings &settings);
//   patternText(u"00.000", decimalDigits(2.0625), settings) gives "02.063"
std::u16string patternText(std::u16string_view pattern, const DecimalForm &digits,
                           const TFormatSettings &settings);

} // namespace calc
