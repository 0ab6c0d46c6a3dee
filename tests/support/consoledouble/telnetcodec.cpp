/*
 * Implements the telnet console's framing. greeting() and encode() keep no state, while decode()
 * carries the last kept byte in m_last across segments, so a CR at the end of one segment still
 * drops a NUL at the start of the next.
 */
#include "tests/support/consoledouble/telnetcodec.h"

namespace consoledouble {
namespace {

constexpr char kIac = '\xFF';
constexpr unsigned char kIacByte = 0xFF;
constexpr unsigned char kWill = 251;
constexpr unsigned char kDo = 253;
constexpr unsigned char kDont = 254;
constexpr unsigned char kEcho = 1;
constexpr unsigned char kSuppressGoAhead = 3;
constexpr unsigned char kLinemode = 34;
constexpr char kCtrlC = 0x03;

} // namespace

std::string TelnetCodec::greeting()
{
    const unsigned char bytes[] = {kIacByte, kWill, kSuppressGoAhead, kIacByte, kDo,   kSuppressGoAhead,
                                   kIacByte, kWill, kEcho,            kIacByte, kDo,   kLinemode,
                                   kIacByte, kDont, kLinemode,        0};
    return std::string(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

std::string TelnetCodec::encode(std::string_view console)
{
    std::string sent;
    for (const char c : console) {
        sent += c;
        // For example the console text A, CR, FFh goes out as A, CR, NUL, FFh, FFh.
        if (c == kIac)
            sent += kIac;
        if (c == '\r')
            sent += '\0';
    }
    return sent;
}

std::string TelnetCodec::decode(std::string_view segment)
{
    std::string received;
    if (segment.empty() || segment.front() == kIac)
        return received;
    for (const char c : segment) {
        const int byte = static_cast<unsigned char>(c);
        // After a dropped byte m_last becomes -1, so CR NUL NUL keeps the second NUL and IAC IAC
        // IAC keeps the third IAC. Ctrl-C is kept but leaves m_last unchanged, so in CR, Ctrl-C,
        // NUL the NUL is still dropped.
        if ((m_last == '\r' && byte == 0) || (m_last == kIacByte && byte == kIacByte)) {
            m_last = -1;
            continue;
        }
        received += c;
        if (c != kCtrlC) // the break key never reaches the receive buffer
            m_last = byte;
    }
    return received;
}

} // namespace consoledouble
