#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/consoledouble/micros.h"

namespace consoledouble {

// What the console sends, each piece at the time it leaves, and the cursor's column as the
// firmware counts it (MMCharPos): 1 at the start of a line, one more for each printable
// character, back to 1 at a carriage return, one less for a backspace.
class ConsoleOutput {
public:
    void put(std::string_view text, Micros at);
    int column() const { return m_column; }

    // The bytes due by `now`, oldest first.
    std::string take(Micros now);
    std::optional<Micros> nextDue() const;
    // How many bytes have been put so far.
    std::size_t written() const { return m_written; }
    // Keeps a copy of what is put from now on, until stopRecording hands it over.
    void startRecording() { m_recording = std::string(); }
    std::string stopRecording();

private:
    struct Piece {
        Micros at;
        std::string bytes;
    };
    std::deque<Piece> m_pending;
    int m_column = 1;
    std::size_t m_written = 0;
    std::optional<std::string> m_recording;
};

} // namespace consoledouble
