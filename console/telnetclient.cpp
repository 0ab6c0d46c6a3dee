/*
 * Strips telnet commands out of received bytes and escapes outgoing ones for the wire. m_state and
 * m_afterCr persist between calls, so an IAC sequence or a CR NUL pair split across two socket
 * reads is finished by the next read.
 */
#include "console/telnetclient.h"

namespace console {
namespace {

// RFC 854's command bytes.
constexpr unsigned char kIac = 255;
// WILL, WONT, DO and DONT are 251 to 254; each is followed by one option byte, which State::Option
// then drops.
constexpr unsigned char kWill = 251;
constexpr unsigned char kDont = 254;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

} // namespace

std::string TelnetClient::received(std::string_view bytes)
{
    std::string console;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (m_state) {
        case State::Data:
            if (byte == kIac) {
                m_state = State::Command;
            } else if (byte == 0 && m_afterCr) {
                m_afterCr = false; // CR NUL is a bare carriage return
            } else {
                console += c;
                // Only the byte right after a CR is checked for NUL, so a NUL elsewhere passes
                // through as data.
                m_afterCr = byte == '\r';
            }
            break;
        case State::Command:
            if (byte == kIac) {
                console += c; // IAC IAC is the data byte FFh
                m_afterCr = false;
                m_state = State::Data;
            } else if (byte >= kWill && byte <= kDont) {
                m_state = State::Option;
            } else {
                m_state = byte == kSb ? State::Subnegotiation : State::Data;
            }
            break;
        case State::Option: m_state = State::Data; break;
        // Subnegotiation bytes are discarded until IAC SE, and IAC followed by any other byte
        // stays inside it.
        case State::Subnegotiation:
            if (byte == kIac)
                m_state = State::SubnegotiationCommand;
            break;
        case State::SubnegotiationCommand:
            m_state = byte == kSe ? State::Data : State::Subnegotiation;
            break;
        }
    }
    return console;
}

std::string TelnetClient::frame(std::string_view bytes)
{
    std::string out;
    // For example, "\r\xFF" becomes "\r\0\xFF\xFF", four bytes, which is more than the space
    // reserved but only costs a reallocation.
    out.reserve(bytes.size() + 2);
    for (const char c : bytes) {
        out += c;
        if (c == '\r')
            out += '\0';
        else if (static_cast<unsigned char>(c) == kIac)
            out += c;
    }
    return out;
}

} // namespace console
