/*
 * Converts UTF-8 request text into UTF-16 and writes code points out as UTF-8. Neither function
 * checks its input, so both rely on their callers for well-formed text.
 */
#include "batch/unicodetext.h"

namespace batch {

std::u16string utf16FromUtf8(std::string_view utf8)
{
    std::u16string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i++]);
        // The lead byte gives the sequence's length and its own bits of the code point.
        const int continuations = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t point = continuations == 0 ? lead : lead & (0x3F >> continuations);
        // A sequence cut off at the end of the text stops early instead of reading past it.
        for (int k = 0; k < continuations && i < utf8.size(); ++k)
            point = point << 6 | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
        if (point < 0x10000) {
            text += static_cast<char16_t>(point);
        } else {
            // Example: 0x1F600 - 0x10000 = 0xF600; its top ten bits, 0x3D, give 0xD83D, and its
            // low ten bits, 0x200, give 0xDE00.
            text += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    }
    return text;
}

void appendUtf8(std::string &out, char32_t point)
{
    // The length follows the range: below 0x80 is one byte, below 0x800 two, below 0x10000 three,
    // and anything above that four.
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | point >> 6);
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | point >> 12);
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | point >> 18);
        out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

} // namespace batch
