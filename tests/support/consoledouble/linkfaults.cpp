/*
 * Distorts the bytes between console and host with a seeded generator. input drops host bytes.
 * output puts start garbage before its first call's bytes, drops bytes or follows them with random
 * ones, and cuts the line at the earliest break index.
 */
#include "tests/support/consoledouble/linkfaults.h"

namespace consoledouble {

LinkFaults::LinkFaults(const LinkFaultSettings &settings)
    : m_settings(settings), m_random(settings.seed), m_breakAt(settings.dropAfter)
{
}

void LinkFaults::breakAt(std::size_t index)
{
    // The earliest index wins; a later one never moves it.
    if (!m_breakAt || index < *m_breakAt)
        m_breakAt = index;
}

std::string LinkFaults::input(std::string_view bytes)
{
    std::string arrived;
    if (m_broken)
        return arrived;
    for (const char c : bytes)
        if (!m_random.chance(m_settings.loseInput))
            arrived += c;
    return arrived;
}

std::string LinkFaults::output(std::string_view bytes)
{
    std::string arrived;
    if (!m_started) {
        m_started = true;
        for (std::size_t i = 0; i < m_settings.garbageAtStart; ++i)
            arrived += static_cast<char>(m_random.byte());
    }
    for (const char c : bytes) {
        // Checked before counting, so with a break at 3, "abcde" yields "abc" (when none is lost)
        // and leaves the line broken.
        if (m_broken || (m_breakAt && m_sent >= *m_breakAt)) {
            m_broken = true;
            break;
        }
        ++m_sent;
        if (!m_random.chance(m_settings.loseOutput))
            arrived += c;
        if (m_random.chance(m_settings.garbageRate))
            arrived += static_cast<char>(m_random.byte());
    }
    if (m_breakAt && m_sent >= *m_breakAt)
        m_broken = true;
    return arrived;
}

} // namespace consoledouble
