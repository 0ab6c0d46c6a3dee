#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/consoledouble/consoledouble.h"

namespace consoledouble {

// console_double's command line: where it serves the console and how the double behaves.
struct ProgramOptions {
    DoubleSettings settings;
    bool pty = false;
    std::optional<std::string> ptyPathFile;
    std::optional<int> tcpPort;
    std::optional<std::string> tcpPortFile;
    std::optional<long> baud;
    std::optional<std::string> logFile;
    std::optional<long> readIntervalMs;
    bool help = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises UsageError naming the option at fault.
ProgramOptions parseProgramOptions(int argc, char **argv);
std::string programUsage();

} // namespace consoledouble
