#pragma once

#include <QString>
#include <optional>

// Where a WebMite's console is: a serial port (USB CDC: /dev/ttyACM0, COM3) or a telnet host.
struct ConsoleAddress {
    enum class Kind { Serial, Telnet };
    Kind kind = Kind::Serial;
    QString port;        // the serial port's name or path
    QString host;        // the telnet host
    quint16 telnetPort = 23;

    // How the user would write it: "/dev/ttyACM0", "telnet 192.168.1.20:23".
    QString text() const;
};

// Reads "HOST", "HOST:PORT" or "[IPv6]:PORT" as a telnet address; nothing for an empty host
// or a port that is not 1 to 65535.
//   telnetAddress("pico.local:2323") gives {Telnet, "", "pico.local", 2323}
std::optional<ConsoleAddress> telnetAddress(const QString &text);
