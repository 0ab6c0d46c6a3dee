#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/number/extended.h"
#include "calc/number/formatsettings.h"

namespace calc {

// Reads a decimal text with the settings' decimal separator; blanks around it are allowed.
// With the full stop as separator:
//   StrToFloat(u" 30 ") gives 30; StrToFloat(u"12.5e-1") gives 1.25; StrToFloat(u".") gives 0
//   StrToFloat(u"0,0025") raises ENumberTextError "'0,0025' is not a valid floating point value"
Extended StrToFloat(std::u16string_view text, const TFormatSettings &settings);

// Reads a decimal or hexadecimal ("$", "x", "0x") 32-bit integer text.
//   StrToInt(u"$FFFFFFFF") gives -1; StrToInt(u"-$10") gives -16
//   StrToInt(u"12 ") raises ENumberTextError "'12 ' is not a valid integer value"
std::int32_t StrToInt(std::u16string_view text);

// General text with up to 15 significant digits, exponent form outside 1E-4 .. 1E15.
//   FloatToStr(2048) gives "2048"; FloatToStr(0.00001) gives "1E-5"
std::u16string FloatToStr(Extended value, const TFormatSettings &settings);

// Pattern of m zeros, a full stop and n zeros ("00.000", "0.00000").
//   FormatFloat(u"00.000", 2.0625) gives "02.063"; FormatFloat(u"0.00000", 1e18) gives "1E18"
std::u16string FormatFloat(std::u16string_view pattern, Extended value,
                           const TFormatSettings &settings);

// Decimal text of a whole number, with a minus sign when negative.
//   IntToStr(2048) gives "2048"; IntToStr(-8000) gives "-8000"
std::u16string IntToStr(std::int64_t value);

// Uppercase hexadecimal of the value's 32-bit pattern, padded to at least `digits`.
//   IntToHex(2048, 4) gives "0800"; IntToHex(-1, 4) gives "FFFFFFFF"
std::u16string IntToHex(std::int32_t value, int digits);

// Nearest integer, ties to even; raises EInvalidOp outside the 64-bit range.
//   Round(2.5) gives 2; Round(3.5) gives 4; Round(1e19) raises EInvalidOp
std::int64_t Round(Extended value);

} // namespace calc
