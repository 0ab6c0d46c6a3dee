#include "console/telnetclient.h"

namespace console {
namespace {

// RFC 854's command bytes and the two options a console needs (RFC 857, RFC 858).
constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;
constexpr unsigned char kEcho = 1;
constexpr unsigned char kSuppressGoAhead = 3;

bool accepted(unsigned char option) { return option == kEcho || option == kSuppressGoAhead; }

} // namespace

void TelnetClient::answer(unsigned char command, unsigned char option, std::string &reply)
{
    // The server offers (WILL) echo and suppress-go-ahead: take them. Anything it asks us to do
    // (DO) we refuse: we are a plain terminal. WONT and DONT need no answer once refused.
    unsigned char response = 0;
    if (command == kWill)
        response = accepted(option) ? kDo : kDont;
    else if (command == kDo)
        response = option == kSuppressGoAhead ? kWill : kWont;
    if (response == 0)
        return;
    reply += static_cast<char>(kIac);
    reply += static_cast<char>(response);
    reply += static_cast<char>(option);
}

TelnetClient::Received TelnetClient::received(std::string_view bytes)
{
    Received out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (m_state) {
        case State::Data:
            if (byte == kIac) {
                m_state = State::Command;
            } else if (byte == 0 && m_afterCr) {
                m_afterCr = false; // CR NUL is a bare carriage return
            } else {
                out.console += c;
                m_afterCr = byte == '\r';
            }
            break;
        case State::Command:
            if (byte == kIac) {
                out.console += c; // IAC IAC is the data byte FFh
                m_afterCr = false;
                m_state = State::Data;
            } else if (byte >= kWill && byte <= kDont) {
                m_command = byte;
                m_state = State::Option;
            } else {
                m_state = byte == kSb ? State::Subnegotiation : State::Data;
            }
            break;
        case State::Option:
            answer(m_command, byte, out.reply);
            m_state = State::Data;
            break;
        case State::Subnegotiation:
            if (byte == kIac)
                m_state = State::SubnegotiationCommand;
            break;
        case State::SubnegotiationCommand:
            m_state = byte == kSe ? State::Data : State::Subnegotiation;
            break;
        }
    }
    return out;
}

std::string TelnetClient::frame(std::string_view bytes)
{
    std::string out;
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
