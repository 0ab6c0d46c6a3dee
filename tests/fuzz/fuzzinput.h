#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "calc/number/extended.h"
#include "calc/number/formatsettings.h"

// Reads what a fuzz target needs from the fuzzer's bytes. The layout is plain text where it
// can be, so seed files can be written and read by hand:
//   - a separator byte: "," gives the comma as decimal separator (and the full stop for
//     grouping), "." the full stop; any other byte picks one of the two by its lowest bit;
//   - texts, one per line; inside a text the byte 0xFF and the two bytes after it are one
//     UTF-16 code unit (little-endian), so line breaks, lone surrogates and any other
//     character can be written; other bytes from 0x80 stand for U+0080 to U+00FE.
// Reading past the end gives empty texts and zero values, never an error.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t *data, std::size_t size);

    bool atEnd() const { return m_at == m_size; }

    calc::TFormatSettings settings();

    // A text up to the next line break (which is consumed), or to the end.
    std::u16string line();
    // The same for an option that may be left out: an empty line leaves it out.
    std::optional<std::u16string> optionLine();
    // Everything that is left as one text; line breaks are characters of it.
    std::u16string rest();

    // A list's selected index, -1 to 7: "-" is -1, "0" to "7" stand for themselves, any
    // other byte maps onto the range.
    int listIndex();

    // A finite extended value: "#" and the next ten bytes as the value's 80-bit pattern
    // (little-endian; NaN and infinity patterns become finite), otherwise the next line
    // read as a C decimal or hexadecimal floating literal ("2.0625", "0x1p-16382").
    // Nothing when the line is not a finite number.
    std::optional<calc::Extended> value();

private:
    std::u16string text(bool stopAtLineBreak);
    std::uint8_t byte();

    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
