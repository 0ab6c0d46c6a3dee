#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/support/consoledouble/micros.h"

namespace consoledouble {

// Holds the console's bytes back to a serial line's pace: at RATE baud with a start bit, eight
// data bits and a stop bit, RATE / 10 bytes a second (115200 baud: 11.52 bytes a millisecond).
// Without a rate everything passes at once.
class OutputPacer {
public:
    OutputPacer(std::optional<long> baud, Micros start) : m_baud(baud), m_lineFreeAt(start) {}

    // Bytes the console sent at `now`: a line idle until then starts sending them at once.
    void add(std::string_view bytes, Micros now);
    std::string release(Micros now);
    // When the next waiting byte may go; nothing when none waits.
    std::optional<Micros> nextRelease() const;

private:
    Micros byteTime(std::size_t count) const;

    std::optional<long> m_baud;
    Micros m_lineFreeAt;
    std::string m_waiting;
};

} // namespace consoledouble
