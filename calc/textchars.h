#pragma once

namespace calc {

// Only these ASCII characters count as blanks and digits in number texts; tabs, other
// spaces and other scripts' digits make a text invalid.
constexpr bool isBlank(char16_t c) { return c == u' '; }
constexpr bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr int digitValue(char16_t c) { return c - u'0'; }

} // namespace calc
