#include "console/consolestream.h"

namespace console {
namespace {

constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kTab = 0x09;
constexpr unsigned char kLineFeed = 0x0A;
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kBell = 0x07;
// Cancel and substitute end an escape sequence unfinished, as a terminal takes them.
constexpr unsigned char kCancel = 0x18;
constexpr unsigned char kSubstitute = 0x1A;

constexpr std::string_view kPrompt = "> ";
constexpr std::string_view kErrorWord = "Error";

bool isPrintable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

} // namespace

std::vector<ConsoleEvent> ConsoleStream::feed(std::string_view bytes)
{
    std::vector<ConsoleEvent> events;
    for (const char c : bytes)
        take(static_cast<unsigned char>(c), events);
    return events;
}

std::optional<std::string_view> ConsoleStream::echoSoFar() const
{
    if (!m_afterPrompt)
        return std::nullopt;
    return std::string_view(m_line);
}

void ConsoleStream::take(unsigned char c, std::vector<ConsoleEvent> &events)
{
    // Inside an escape sequence every byte is swallowed up to its end; a line feed, a
    // cancel or a byte no sequence holds ends it early, so a broken one cannot eat the
    // lines after it.
    if (m_escape != Escape::None) {
        if (c == kLineFeed || c == kCancel || c == kSubstitute || c >= 0x80) {
            m_escape = Escape::None;
            if (c != kLineFeed && c < 0x80)
                return;
        } else if (c == kEscape) {
            m_escape = m_escape == Escape::String ? Escape::StringEnd : Escape::Start;
            return;
        } else {
            switch (m_escape) {
            case Escape::Start: // ESC, then intermediates 20h-2Fh, then a final byte
                if (c == '[')
                    m_escape = Escape::Sequence;
                else if (c == ']' || c == 'P' || c == 'X' || c == '^' || c == '_')
                    m_escape = Escape::String;
                else if (c >= 0x30)
                    m_escape = Escape::None;
                // A control character inside a sequence is dropped and the sequence goes on.
                return;
            case Escape::Sequence: // CSI: parameters and intermediates 20h-3Fh, final 40h-7Eh
                if (c >= 0x40)
                    m_escape = Escape::None;
                return;
            case Escape::String: // OSC, DCS and their kind end with BEL or ESC backslash
                if (c == kBell)
                    m_escape = Escape::None;
                return;
            case Escape::StringEnd:
                m_escape = c == '\\' ? Escape::None : Escape::String;
                return;
            case Escape::None:
                break;
            }
        }
    }

    if (c == kLineFeed) {
        endLine(events);
        return;
    }
    if (c == kEscape) {
        m_escape = Escape::Start;
        return;
    }
    if (c == kBackspace) {
        if (!m_line.empty())
            m_line.pop_back();
        return;
    }
    if (c == kTab)
        c = ' ';
    else if (c >= 0x80)
        c = '?';
    if (!isPrintable(c))
        return;

    m_line += static_cast<char>(c);
    if (!m_afterPrompt && m_line == kPrompt) {
        events.push_back({ConsoleEvent::Kind::Prompt, {}});
        m_line.clear();
        m_afterPrompt = true;
    } else if (m_line.size() >= kLongestLine) {
        endLine(events);
    }
}

void ConsoleStream::endLine(std::vector<ConsoleEvent> &events)
{
    events.push_back({m_afterPrompt ? ConsoleEvent::Kind::Echo : ConsoleEvent::Kind::Line, std::move(m_line)});
    m_line.clear();
    m_afterPrompt = false;
}

bool isErrorLine(std::string_view line)
{
    if (!line.starts_with(kErrorWord))
        return false;
    std::size_t i = kErrorWord.size();
    while (i < line.size() && line[i] == ' ')
        ++i;
    return i < line.size() && line[i] == ':';
}

std::string errorMessage(std::string_view line)
{
    if (!isErrorLine(line))
        return {};
    std::string_view rest = line.substr(line.find(':') + 1);
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == ' ')
        rest.remove_suffix(1);
    return std::string(rest);
}

} // namespace console
