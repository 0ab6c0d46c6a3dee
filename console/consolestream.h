#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// What the WebMite's console said, as far as Velmora needs to tell it apart.
struct ConsoleEvent {
    enum class Kind {
        // A line of output, without its line break.
        Line,
        // "> " at the start of a line: MMBasic waits for a command.
        Prompt,
        // The rest of a prompt's line once it ends: the command the Pico echoed as it read it
        // (empty for a bare carriage return).
        Echo,
    };
    Kind kind;
    std::string text;

    bool operator==(const ConsoleEvent &) const = default;
};

// Turns the bytes the console sends into lines, prompts and echoes, however the reads split
// them. Only printable ASCII reaches an event's text: VT100/ANSI escape sequences (the
// firmware's cursor and wrap settings, "ESC[?25h" while idle) and other control characters
// are dropped, a backspace takes back the character before it as a terminal would (the line
// editor's " \b" where it wraps a long line), a tab becomes a blank and a byte above 7Eh a
// question mark. A line feed ends a line; carriage returns are dropped, so CR LF, LF and a
// CR LF split between two reads all end one line.
//   feed("\r\n> ") gives {Line ""}, {Prompt}; then feed("?MM.I2C\r\n 0\r\n> ") gives
//   {Echo "?MM.I2C"}, {Line " 0"}, {Prompt}
class ConsoleStream {
public:
    // A line that grows past this without a line break (a running program that never ends
    // its line) is handed on in pieces of this length.
    static constexpr std::size_t kLongestLine = 1024;

    std::vector<ConsoleEvent> feed(std::string_view bytes);

    // The echo so far of what is being typed at the prompt, while the prompt's line is open
    // (after a Prompt, before its Echo); nothing otherwise.
    std::optional<std::string_view> echoSoFar() const;

private:
    enum class Escape { None, Start, Sequence, String, StringEnd };

    void take(unsigned char byte, std::vector<ConsoleEvent> &events);
    void endLine(std::vector<ConsoleEvent> &events);

    std::string m_line;
    bool m_afterPrompt = false;
    Escape m_escape = Escape::None;
};

// The message of an MMBasic error line ("Error : I2C not open" gives "I2C not open"), or
// nothing when the line is not one.
bool isErrorLine(std::string_view line);
std::string errorMessage(std::string_view line);

} // namespace console
