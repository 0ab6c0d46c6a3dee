#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace calc {

// A decimal text as StrToFloat reads it, before any rounding: the value is
// digits x 10^exponent, with the sign apart.
struct DecimalText {
    bool negative = false;
    std::string digits; // '0' to '9', every digit typed, leading and trailing zeros kept
    std::int64_t exponent = 0;
};

// The grammar of StrToFloat: blanks, a sign, digits with one decimal separator, an exponent
// after E, blanks. Nothing when the text is not of that form; a text of that form whose value
// is beyond the extended range is scanned all the same.
//   scanDecimalText(u" -12.50e1", u'.') gives {true, "1250", -1}
std::optional<DecimalText> scanDecimalText(std::u16string_view text, char16_t separator);

} // namespace calc
