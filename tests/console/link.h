#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "console/session.h"
#include "tests/console/fakepico.h"

// Carries bytes between a Session and a FakePico on a simulated clock, as a 115200 baud
// serial line would: each byte takes 1/11.52 ms each way, the Pico echoes as it reads (so the
// echo costs no time of its own), every write waits a USB round trip (the line, then its
// carriage return once echoed), and every I2C transfer takes its time on a 100 kHz bus. A
// round trip is a command answered: one for each carriage return sent.
class Link {
public:
    static constexpr double kBytesPerMs = 115200.0 / 10 / 1000; // 8N1: ten bits a byte
    static constexpr double kRoundTripMs = 2;                    // USB full speed: a 1 ms frame each way
    static constexpr double kTransferMs = 0.3;                   // a pointer byte or two data bytes at 100 kHz

    Link(console::Session &session, FakePico &pico) : m_session(session), m_pico(pico) {}

    console::Millis now() const { return static_cast<console::Millis>(m_ms); }

    // Runs until the session has nothing in progress, or until the clock reaches `until`.
    void run(console::Millis until = 600000)
    {
        while (m_ms < static_cast<double>(until)) {
            const std::string out = m_session.takeOutgoing();
            if (!out.empty()) {
                roundTrips += static_cast<int>(std::count(out.begin(), out.end(), '\r'));
                sent += out;
                m_ms += kRoundTripMs / 2 + static_cast<double>(out.size()) / kBytesPerMs;
                if (silent)
                    continue;
                std::string arriving = out;
                if (corruptAt && *corruptAt >= sent.size() - out.size() && *corruptAt < sent.size()) {
                    char &c = arriving[*corruptAt - (sent.size() - out.size())];
                    c = c == '9' ? '8' : '9';
                }
                const int transfersBefore = m_pico.transfers;
                const std::string reply = m_pico.receive(arriving);
                const std::size_t echoed = std::min(reply.size(), out.size());
                m_ms += kRoundTripMs / 2 + static_cast<double>(reply.size() - echoed) / kBytesPerMs +
                        (m_pico.transfers - transfersBefore) * kTransferMs;
                deliver(reply);
                continue;
            }
            if (!m_session.busy())
                return;
            const std::optional<console::Millis> deadline = m_session.deadline();
            if (!deadline)
                return;
            m_ms = std::max(m_ms, static_cast<double>(*deadline));
            if (m_ms >= static_cast<double>(until))
                return;
            m_session.tick(now());
        }
    }

    // Hands the session bytes the Pico printed on its own.
    void deliver(const std::string &bytes)
    {
        const std::size_t piece = chunk == 0 ? bytes.size() : chunk;
        for (std::size_t at = 0; at < bytes.size(); at += piece) {
            m_session.received(bytes.substr(at, piece), now());
            if (!noise.empty())
                m_session.received(noise, now());
        }
    }

    // Received bytes go to the session in pieces of this many (0: as they came), with this
    // between every two pieces.
    std::size_t chunk = 0;
    std::string noise;
    // The Pico's answers never arrive: a cable pulled without the port noticing.
    bool silent = false;
    // The byte with this index among all the session has sent arrives as another digit.
    std::optional<std::size_t> corruptAt;

    int roundTrips = 0; // carriage returns sent: commands answered
    std::string sent;

private:
    console::Session &m_session;
    FakePico &m_pico;
    double m_ms = 0;
};
