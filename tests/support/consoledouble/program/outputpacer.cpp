/*
 * Paces console output at a serial line's rate: add() queues bytes, release() returns the whole
 * bytes whose transmission has ended by now, and nextRelease() tells the caller's poll loop when
 * to wake. m_lineFreeAt marks when the line finished its last byte.
 */
#include "tests/support/consoledouble/program/outputpacer.h"

#include <algorithm>

namespace consoledouble {
namespace {

constexpr long long kBitsPerByte = 10;
constexpr long long kMicrosPerSecond = 1000000;

} // namespace

Micros OutputPacer::byteTime(std::size_t count) const
{
    return Micros(static_cast<long long>(count) * kBitsPerByte * kMicrosPerSecond / *m_baud);
}

void OutputPacer::add(std::string_view bytes, Micros now)
{
    if (m_waiting.empty() && m_lineFreeAt < now)
        m_lineFreeAt = now;
    m_waiting += bytes;
}

std::string OutputPacer::release(Micros now)
{
    if (!m_baud) {
        std::string all;
        all.swap(m_waiting);
        return all;
    }
    std::size_t count = 0;
    // At 115200 baud, 200 µs after the line freed, byteTime(2) is 173 µs and fits but byteTime(3)
    // is 260 µs and does not, so two bytes go.
    while (count < m_waiting.size() && m_lineFreeAt + byteTime(count + 1) <= now)
        ++count;
    m_lineFreeAt += byteTime(count);
    std::string released = m_waiting.substr(0, count);
    m_waiting.erase(0, count);
    return released;
}

std::optional<Micros> OutputPacer::nextRelease() const
{
    if (m_waiting.empty())
        return std::nullopt;
    return m_baud ? m_lineFreeAt + byteTime(1) : m_lineFreeAt;
}

} // namespace consoledouble
