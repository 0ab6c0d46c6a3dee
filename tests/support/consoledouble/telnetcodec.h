#pragma once

#include <string>
#include <string_view>

namespace consoledouble {

// WebMite's telnet console, after the firmware's telnet code rather than the telnet RFCs: it
// sends its options once when a client connects and never answers the client's; on the way
// out it doubles IAC (FFh) and sends NUL after every CR; on the way in it drops any received
// segment that begins with IAC (the client's negotiation, and anything sent with it), and the
// NUL after a CR and the second of two IACs.
class TelnetCodec {
public:
    // IAC WILL SUPPRESS-GO-AHEAD, IAC DO SUPPRESS-GO-AHEAD, IAC WILL ECHO, IAC DO LINEMODE,
    // IAC DONT LINEMODE, then a NUL (the firmware sends its array's terminating zero too).
    static std::string greeting();
    static std::string encode(std::string_view console);
    // One segment as it arrived (one read from the socket).
    std::string decode(std::string_view segment);

private:
    int m_last = -1;
};

} // namespace consoledouble
