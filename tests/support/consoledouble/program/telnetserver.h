#pragma once

#include <string>
#include <string_view>

#include "tests/support/consoledouble/program/writebuffer.h"
#include "tests/support/consoledouble/telnetcodec.h"

namespace consoledouble {

// WebMite's telnet console on 127.0.0.1: one client at a time, greeted with WebMite's options,
// everything framed as the firmware frames it.
class TelnetServer {
public:
    explicit TelnetServer(int port); // 0: any free port
    ~TelnetServer();
    TelnetServer(const TelnetServer &) = delete;
    TelnetServer &operator=(const TelnetServer &) = delete;

    int port() const { return m_port; }
    int listenFd() const { return m_listen; }
    int clientFd() const { return m_client; }

    void accept();
    // What the client sent, as the console receives it; closes the client at its end.
    std::string read();
    // Console output; dropped while no client is connected.
    void send(std::string_view console);
    bool pending() const { return m_out.pending(); }
    void flush();
    void closeClient();
    // Closes the client once what waits for it has been sent.
    void closeAfterSending();

private:
    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
    bool m_closing = false;
    TelnetCodec m_codec;
    WriteBuffer m_out;
};

} // namespace consoledouble
