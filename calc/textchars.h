#pragma once

#include <cstddef>
#include <string_view>

namespace calc {

// Only these ASCII characters count as blanks and digits in number texts; tabs, other
// spaces and other scripts' digits make a text invalid.
constexpr bool isBlank(char16_t c) { return c == u' '; }
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr int digitValue(char16_t c) { return c - u'0'; }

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
