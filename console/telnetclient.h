#pragma once

#include <string>
#include <string_view>

namespace console {

// The client's side of a telnet console, bytes only: what arrives is split into the console's
// own bytes and the answers its option requests need; what Velmora types is framed for the
// wire. Echo and suppress-go-ahead are accepted (the Pico echoes what it reads, and sends no
// go-aheads); every other option is refused, and a subnegotiation is skipped whole.
//   received("\xFF\xFB\x01> ") gives console "> " and reply IAC DO ECHO
//   frame("\r") gives "\r\0"
class TelnetClient {
public:
    struct Received {
        std::string console; // the console's bytes, with IAC sequences taken out
        std::string reply;   // option answers to send back, as a write of their own
    };

    // One read from the socket; a sequence split between reads is completed by the next.
    Received received(std::string_view bytes);
    // A CR goes out as CR NUL and an FF byte as IAC IAC, as the network virtual terminal has it.
    static std::string frame(std::string_view bytes);

private:
    enum class State { Data, Command, Option, Subnegotiation, SubnegotiationCommand };

    void answer(unsigned char command, unsigned char option, std::string &reply);

    State m_state = State::Data;
    unsigned char m_command = 0;
    bool m_afterCr = false;
};

} // namespace console
