#include "tests/support/consoledouble/lineeditor.h"

#include <string_view>

namespace consoledouble {
namespace {

// EditInputLine's maxchars is 255, and it takes a character only while the line is shorter
// than maxchars - 1.
constexpr std::size_t kLongestLine = 254;
// OPTION TAB's stop (the firmware's default, 2: a guess, not checked on hardware).
constexpr std::size_t kTabStop = 2;
// Where the editor's lines wrap on the terminal with an 80-column OPTION WIDTH and the
// two-character prompt: it moves the cursor up a line there instead of back a character, and
// pads the last character of a row with " \b".
constexpr std::size_t kWrapColumns[] = {79, 160, 241};
constexpr std::string_view kCursorToRowEnd = "\x1b[81C";
constexpr std::string_view kCursorUp = "\x1b[1A";
constexpr std::string_view kClearToEnd = "\x1b[0J";

bool atWrap(std::size_t index)
{
    for (const std::size_t wrap : kWrapColumns)
        if (index == wrap)
            return true;
    return false;
}

} // namespace

void LineEditor::clear()
{
    m_line.clear();
    m_escape = Escape::None;
}

std::optional<std::string> LineEditor::take(std::uint8_t byte, ConsoleOutput &output, Micros at)
{
    // An escape sequence ends at its final byte; a byte that cannot belong to one ends it and
    // counts as typed, as the firmware hands back what does not make a key code.
    if (m_escape == Escape::Start && (byte == '[' || byte == 'O')) {
        m_escape = Escape::Sequence;
        return std::nullopt;
    }
    if (m_escape == Escape::Sequence && byte >= 0x20 && byte < 0x7F) {
        if (byte >= 0x40)
            m_escape = Escape::None;
        return std::nullopt;
    }
    m_escape = Escape::None;
    switch (byte) {
    case '\r':
    case '\n': {
        output.put("\r\n", at);
        std::string line = m_line;
        m_line.clear();
        return line;
    }
    case '\b':
        backspace(output, at);
        return std::nullopt;
    case '\t':
        do
            append(' ', output, at);
        while (m_line.size() % kTabStop != 0 && m_line.size() < kLongestLine);
        return std::nullopt;
    case 0x1B:
        m_escape = Escape::Start;
        return std::nullopt;
    default:
        if (byte >= 0x20 && byte < 0x7F)
            append(static_cast<char>(byte), output, at);
        return std::nullopt;
    }
}

void LineEditor::append(char c, ConsoleOutput &output, Micros at)
{
    if (m_line.size() >= kLongestLine)
        return;
    const std::size_t before = m_line.size();
    m_line += c;
    std::string echo(1, c);
    if (atWrap(before + 1))
        echo += " \b";
    output.put(echo, at);
}

void LineEditor::backspace(ConsoleOutput &output, Micros at)
{
    if (m_line.empty())
        return;
    // Back to the start of the line, clear the screen below, and write the line again.
    std::string redraw;
    for (std::size_t j = m_line.size(); j > 0; --j) {
        if (atWrap(j)) {
            redraw += kCursorUp;
            redraw += kCursorToRowEnd;
        } else {
            redraw += '\b';
        }
    }
    redraw += kClearToEnd;
    m_line.pop_back();
    for (std::size_t j = 0; j < m_line.size(); ++j) {
        redraw += m_line[j];
        if (atWrap(j + 1) && j + 1 == m_line.size()) {
            redraw += " \b";
        } else if (atWrap(j + 1)) {
            redraw += m_line[j + 1];
            redraw += '\b';
        }
    }
    output.put(redraw, at);
}

} // namespace consoledouble
