#pragma once

#include <string>
#include <string_view>

#include "tests/support/consoledouble/program/writebuffer.h"

namespace consoledouble {

// The console on a pseudo-terminal, in raw mode, as a USB serial port looks to the host: its
// path stands in for /dev/ttyACM0. Like the Pico's USB console, it sends nothing while no
// program has the port open.
class PtyEndpoint {
public:
    PtyEndpoint();
    ~PtyEndpoint();
    PtyEndpoint(const PtyEndpoint &) = delete;
    PtyEndpoint &operator=(const PtyEndpoint &) = delete;

    const std::string &path() const { return m_path; }
    int fd() const { return m_master; }
    // A program has the port open.
    bool connected() const;

    // What the host wrote; empty when nothing waits.
    std::string read();
    void send(std::string_view bytes);
    bool pending() const { return m_out.pending(); }
    void flush();

private:
    int m_master = -1;
    std::string m_path;
    WriteBuffer m_out;
};

} // namespace consoledouble
