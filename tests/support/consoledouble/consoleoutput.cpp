#include "tests/support/consoledouble/consoleoutput.h"

namespace consoledouble {

void ConsoleOutput::put(std::string_view text, Micros at)
{
    m_written += text.size();
    if (m_recording)
        *m_recording += text;
    for (const char c : text) {
        if (c >= 0x20 && c < 0x7F)
            ++m_column;
        else if (c == '\r')
            m_column = 1;
        else if (c == '\b' && m_column > 1)
            --m_column;
    }
    // Pieces leave in order: one due earlier than the piece before it waits for that one.
    if (!m_pending.empty() && at < m_pending.back().at)
        at = m_pending.back().at;
    if (!m_pending.empty() && m_pending.back().at == at)
        m_pending.back().bytes += text;
    else
        m_pending.push_back({at, std::string(text)});
}

std::string ConsoleOutput::take(Micros now)
{
    std::string due;
    while (!m_pending.empty() && m_pending.front().at <= now) {
        due += m_pending.front().bytes;
        m_pending.pop_front();
    }
    return due;
}

std::string ConsoleOutput::stopRecording()
{
    std::string recorded = m_recording.value_or(std::string());
    m_recording.reset();
    return recorded;
}

std::optional<Micros> ConsoleOutput::nextDue() const
{
    if (m_pending.empty())
        return std::nullopt;
    return m_pending.front().at;
}

} // namespace consoledouble
