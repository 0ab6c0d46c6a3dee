/*
 * Parses console_double's command line. The program's own options are taken here, with their
 * values range-checked, and every other word is passed on in order to parseDoubleOptions. Errors
 * from either side leave as UsageError. programUsage() builds the help text from the program's
 * options followed by the double's.
 */
#include "tests/support/consoledouble/program/programoptions.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tests/support/consoledouble/doubleoptions.h"

namespace consoledouble {
namespace {

// Builds the error for a rejected option value, for example "--baud: '9' is not a valid value".
UsageError badValue(std::string_view name, std::string_view value)
{
    std::string message(name);
    message += ": '";
    message += value;
    message += "' is not a valid value";
    return UsageError(message);
}

long wholeNumber(std::string_view name, const std::string &value, long least, long most)
{
    // errno is cleared first because strtol sets it only on overflow. end must reach the
    // terminator, so empty text and trailing characters such as "12x" are refused, as are numbers
    // outside [least, most].
    errno = 0;
    char *end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    if (errno != 0 || end == value.c_str() || *end != '\0' || number < least || number > most)
        throw badValue(name, value);
    return number;
}

} // namespace

ProgramOptions parseProgramOptions(int argc, char **argv)
{
    ProgramOptions options;
    std::vector<std::string> doubleWords;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // The program's own options; everything else is the double's.
        const auto value = [&]() -> std::string {
            // The value is the next argv word, and it is consumed so the loop does not see it as
            // an option; an option given as the last word has none.
            if (i + 1 == argc) {
                std::string message = word;
                message += ": a value is missing";
                throw UsageError(message);
            }
            return argv[++i];
        };
        // Words are matched exactly. An option given twice keeps its last value, and an unknown
        // word, even one that begins with --, goes to the double.
        if (word == "--help")
            options.help = true;
        else if (word == "--pty")
            options.pty = true;
        else if (word == "--pty-path-file")
            options.ptyPathFile = value();
        else if (word == "--tcp")
            options.tcpPort = static_cast<int>(wholeNumber(word, value(), 0, 65535));
        else if (word == "--tcp-port-file")
            options.tcpPortFile = value();
        else if (word == "--baud")
            options.baud = wholeNumber(word, value(), 10, 100000000);
        else if (word == "--log")
            options.logFile = value();
        else if (word == "--read-interval")
            options.readIntervalMs = wholeNumber(word, value(), 1, 60000);
        else
            doubleWords.push_back(word);
    }
    // The double's own parse error becomes a UsageError, so main prints the usage text and exits
    // with 2.
    try {
        options.settings = parseDoubleOptions(doubleWords);
    } catch (const OptionError &error) {
        throw UsageError(error.what());
    }
    // --help alone is enough; otherwise at least one endpoint must be asked for.
    if (!options.help && !options.pty && !options.tcpPort)
        throw UsageError("give --pty, --tcp PORT or both");
    return options;
}

std::string programUsage()
{
    std::string usage = "usage: console_double [--pty] [--tcp PORT] [options]\n"
                        "A stand-in for a Pico W running WebMite BASIC with an INA226 on its I2C bus, at its\n"
                        "console prompt. It prints \"pty PATH\" and \"tcp PORT\" for what it serves, then \"ready\".\n"
                        "\n"
                        "  --pty                   serve a pseudo-terminal (the stand-in for /dev/ttyACM0)\n"
                        "  --pty-path-file FILE    also write the pseudo-terminal's path to FILE\n"
                        "  --tcp PORT              serve telnet as WebMite does, on 127.0.0.1 (0: any free port)\n"
                        "  --tcp-port-file FILE    also write the TCP port to FILE\n"
                        "  --baud RATE             send no faster than a serial line at RATE baud (10 bits a byte)\n"
                        "  --log FILE              write what the console receives and sends to FILE, with times\n"
                        "  --read-interval MS      read what the host sent only every MS ms, all of it at once\n"
                        "The double (a broken connection ends the program):\n";
    usage += doubleOptionsHelp();
    return usage;
}

} // namespace consoledouble
