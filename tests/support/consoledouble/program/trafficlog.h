#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace consoledouble {

// A record of the console's traffic for benchmarks and tests that watch a host from the Pico's
// side: a line per piece the console received ("<") or sent (">") and one when the double
// ended the connection ("closed"), each stamped with the wall clock in seconds since 1970 so
// that another program's clock can be set beside it. Bytes beyond printable ASCII are written
// as \r, \n, \\ or \xHH.
//   1765987200.123456 < ? 1+1\r
//   1765987200.125012 > ? 1+1\r\n 2\r\n> 
class TrafficLog {
public:
    explicit TrafficLog(const std::string &path);

    void received(std::string_view bytes) { write('<', bytes); }
    void sent(std::string_view bytes) { write('>', bytes); }
    void closed();

private:
    void write(char direction, std::string_view bytes);

    std::ofstream m_out;
};

} // namespace consoledouble
