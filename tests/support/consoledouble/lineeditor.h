#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/support/consoledouble/consoleoutput.h"
#include "tests/support/consoledouble/micros.h"

namespace consoledouble {

// The prompt's line editor, after the firmware's EditInputLine, for text typed at its end:
// printable characters are echoed (up to 254 of them; more are ignored), a backspace redraws
// the line as the firmware does, TAB gives spaces to the next stop, CR or LF ends the line with
// CR LF. Escape sequences (cursor keys, function keys) and other control characters are read
// and ignored: the command history and editing inside the line are not modelled. A control
// character ends an escape sequence and does its own work.
class LineEditor {
public:
    // The line when this byte ends it.
    std::optional<std::string> take(std::uint8_t byte, ConsoleOutput &output, Micros at);
    void clear();

private:
    void append(char c, ConsoleOutput &output, Micros at);
    void backspace(ConsoleOutput &output, Micros at);

    std::string m_line;
    enum class Escape { None, Start, Sequence } m_escape = Escape::None;
};

} // namespace consoledouble
