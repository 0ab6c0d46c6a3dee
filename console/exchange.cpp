#include "console/exchange.h"

#include <algorithm>

namespace console {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kBackspace = '\b';
// Backspaces beyond what the wire may have added to a line: the editor ignores those it has
// no character for.
constexpr std::size_t kSpareBackspaces = 8;

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

} // namespace

Exchange::Exchange(std::string line, std::optional<char> key, Millis now, Limits limits)
    : m_line(std::move(line)), m_key(key), m_limits(limits), m_deadline(now + limits.answer)
{
}

Exchange Exchange::command(std::string line, Millis now, Limits limits)
{
    return Exchange(std::move(line), std::nullopt, now, limits);
}

Exchange Exchange::key(char key, Millis now, Limits limits) { return Exchange({}, key, now, limits); }

std::string Exchange::start() const { return m_key ? std::string(1, *m_key) : m_line; }

void Exchange::take(const ConsoleEvent &event, Millis now)
{
    if (m_state == State::Answered || m_state == State::Garbled)
        return;
    if (m_key) {
        if (event.kind == ConsoleEvent::Kind::Prompt)
            m_state = State::Answered;
        else if (!isBlank(event.text))
            m_lastText = event.text;
        return;
    }
    if (!m_echoed) {
        // Before the echo ends, a bare prompt or an empty echo is the late answer to an
        // earlier carriage return or Ctrl-C; anything else typed at the prompt is not ours.
        if (event.kind != ConsoleEvent::Kind::Echo || event.text.empty())
            return;
        if (event.text != m_line) {
            garbled(event.text, true);
            return;
        }
        // An echo the wire ended before the carriage return went: the line ran all the same.
        m_echoed = true;
        m_state = State::Running;
        m_deadline = now + m_limits.answer + m_limits.transfer;
        return;
    }
    if (event.kind == ConsoleEvent::Kind::Prompt) {
        m_state = State::Answered;
        return;
    }
    m_output.push_back(event.text);
}

std::string Exchange::afterRead(std::optional<std::string_view> echoSoFar, bool anyBytes, Millis now)
{
    // Any byte shows the line alive, a part of a line too: a print ending in ";" after a
    // transfer that took its time-out waits for the next transfer's before its line ends.
    if (anyBytes && m_echoed && m_state == State::Running)
        m_deadline = now + m_limits.answer + m_limits.transfer;
    if (m_key || m_state != State::Typing || !echoSoFar)
        return {};
    if (*echoSoFar == m_line) {
        m_state = State::Running;
        m_deadline = now + m_limits.answer;
        return std::string(1, kCarriageReturn);
    }
    // The editor ends each 80-column row of a long echo with " \b": a read that ends between
    // the two leaves a space the line does not have, which the next byte takes back.
    const std::string_view echo = *echoSoFar;
    const bool rowEndSoFar = echo.ends_with(' ') && m_line.starts_with(echo.substr(0, echo.size() - 1));
    if (!m_line.starts_with(echo) && !rowEndSoFar) {
        garbled(echo, false);
        return erasure();
    }
    return {};
}

std::string Exchange::erasure() const
{
    return std::string(std::max(m_line.size(), m_echo.size()) + kSpareBackspaces, kBackspace);
}

void Exchange::garbled(std::string_view echo, bool ran)
{
    m_echo = echo;
    m_ran = ran;
    m_state = State::Garbled;
}

} // namespace console
