#pragma once

#include <string>
#include <string_view>

namespace batch {

// Requests are read as UTF-8 and calculators work on UTF-16 texts; answers go out as UTF-8.

// The UTF-16 text of well-formed UTF-8 (as the JSON reader has checked it):
//   utf16FromUtf8("\xc3\xa9") gives u"\u00e9"
std::u16string utf16FromUtf8(std::string_view utf8);

// Appends a code point, not a surrogate, as UTF-8:
//   appendUtf8(out, 0x1F600) appends "\xf0\x9f\x98\x80"
void appendUtf8(std::string &out, char32_t point);

} // namespace batch
