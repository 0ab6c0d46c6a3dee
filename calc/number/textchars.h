#pragma once

#include <cstddef>
#include <string_view>

namespace calc {

// Only these ASCII characters count as blanks and digits in number texts; tabs, other
// spaces and other scripts' digits make a text invalid.
constexpr bool isBlank(char16_t c) { return c == u' '; }
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr int digitValue(char16_t c) { return c - u'0'; }
// 0 to 15 for a hexadecimal digit of either case, -1 for any other character.
constexpr int hexDigitValue(char16_t c)
{
    if (isDigit(c))
        return digitValue(c);
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

// A decimal separator must not be a character that number texts already use for something
// else, or a text would change its meaning: with '5' as separator, "055" would read as 0.55.
// Refused are the digits, the signs, the exponent letters and every blank, control
// character and space of any width (a number written with one would look like two).
//   isUsableDecimalSeparator(u',') is true; isUsableDecimalSeparator(u'e') is false
constexpr bool isUsableDecimalSeparator(char16_t c)
{
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool space = c == u' ' || c == u'\u00A0' || c == u'\u1680' || (c >= u'\u2000' && c <= u'\u200A')
                       || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' || c == u'\u205F' || c == u'\u3000';
    const bool numberCharacter = isDigit(c) || c == u'+' || c == u'-' || c == u'e' || c == u'E';
    return !control && !space && !numberCharacter;
}

// Both number readers start alike: blanks, then one optional plus or minus sign.
// Advances i past them and tells whether the sign was a minus.
constexpr bool skipBlanksAndSign(std::u16string_view s, std::size_t &i)
{
    while (i < s.size() && isBlank(s[i]))
        ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        return s[i++] == u'-';
    return false;
}

} // namespace calc
