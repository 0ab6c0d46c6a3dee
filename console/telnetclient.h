#pragma once

#include <string>
#include <string_view>

namespace console {

// The client's side of WebMite's telnet console, bytes only: what arrives is stripped of its
// telnet commands, and what Velmora types is framed for the wire. It answers no option: WebMite
// never reads a client's answers, and it drops every piece it reads from its socket that
// begins with IAC, together with whatever was typed right behind the answer, which a Pico busy
// between its polls of the network reads in the same piece. The console stays as the Pico
// offers it, echoing and sending no go-aheads, which is what Velmora expects.
//   received("\xFF\xFB\x01> ") gives "> "
//   frame("\r") gives "\r\0"
class TelnetClient {
public:
    // One read from the socket, as the console's bytes; a sequence split between reads is
    // completed by the next.
    std::string received(std::string_view bytes);
    // A CR goes out as CR NUL and an FF byte as IAC IAC, as the network virtual terminal has it.
    static std::string frame(std::string_view bytes);

private:
    enum class State { Data, Command, Option, Subnegotiation, SubnegotiationCommand };

    State m_state = State::Data;
    bool m_afterCr = false;
};

} // namespace console
