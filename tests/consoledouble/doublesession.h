#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "tests/support/consoledouble/consoledouble.h"

// A console double on a clock the test moves, with what it sends gathered as text.
class DoubleSession {
public:
    using Micros = consoledouble::Micros;

    explicit DoubleSession(const consoledouble::DoubleSettings &settings = {}) : m_double(settings, m_now) {}

    // Bytes sent now, and what the console sends at once.
    std::string send(std::string_view bytes)
    {
        m_double.receive(bytes, m_now);
        return m_double.poll(m_now);
    }
    // What the console sends while the clock moves on by `span`.
    std::string wait(Micros span)
    {
        std::string sent;
        const Micros end = m_now + span;
        for (std::optional<Micros> next = m_double.nextWakeup(); next && *next <= end; next = m_double.nextWakeup()) {
            m_now = std::max(m_now, *next);
            sent += m_double.poll(m_now);
        }
        m_now = end;
        return sent + m_double.poll(m_now);
    }
    // A line typed with CR, and everything the console sends in the next five seconds.
    std::string line(std::string_view text)
    {
        std::string typed(text);
        typed += '\r';
        const std::string echoed = send(typed);
        return echoed + wait(std::chrono::seconds(5));
    }

    consoledouble::ConsoleDouble &console() { return m_double; }
    Micros now() const { return m_now; }

private:
    Micros m_now{std::chrono::seconds(1)};
    consoledouble::ConsoleDouble m_double;
};
