/*
 * Formats the traffic log's lines, one per non-empty received or sent piece plus one when the
 * connection ends.
 */
#include "tests/support/consoledouble/program/trafficlog.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace consoledouble {
namespace {

// Seconds since the epoch with six zero-padded microsecond digits, for example 12.000042.
std::string wallClock()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const long long micros = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", micros / 1000000, micros % 1000000);
    return text;
}

// Control bytes, bytes from 0x7F up and the backslash itself are escaped, so every piece stays on
// one printable line; a byte of FFh becomes \xFF.
std::string escapedBytes(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\\') {
            text += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        }
    }
    return text;
}

} // namespace

// Truncated so each run starts a fresh log. A file that cannot be opened throws, and main reports
// it and exits with 1.
TrafficLog::TrafficLog(const std::string &path) : m_out(path, std::ios::trunc)
{
    if (!m_out)
        throw std::runtime_error("cannot write the log " + path);
}

void TrafficLog::write(char direction, std::string_view bytes)
{
    if (bytes.empty())
        return;
    // Flushed line by line: a reader follows the log while the double runs, and the double
    // usually ends by a signal.
    m_out << wallClock() << ' ' << direction << ' ' << escapedBytes(bytes) << std::endl;
}

void TrafficLog::closed() { m_out << wallClock() << " closed" << std::endl; }

} // namespace consoledouble
