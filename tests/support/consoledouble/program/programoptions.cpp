#include "tests/support/consoledouble/program/programoptions.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "tests/support/consoledouble/basicerror.h"
#include "tests/support/consoledouble/textscan.h"

namespace consoledouble {
namespace {

enum Option : int {
    kPty = 1000,
    kPtyPathFile,
    kTcp,
    kTcpPortFile,
    kBaud,
    kAddress,
    kCurrent,
    kBus,
    kShunt,
    kChipPins,
    kManufacturerId,
    kDieId,
    kNoChip,
    kBusStuck,
    kSystemI2c,
    kBusOpen,
    kRunningProgram,
    kProgramInterval,
    kSeed,
    kLoseOutput,
    kLoseInput,
    kGarbageAtStart,
    kGarbageRate,
    kDropAfter,
    kDropInAnswer,
    kHelp,
};

const option kOptions[] = {
    {"pty", no_argument, nullptr, kPty},
    {"pty-path-file", required_argument, nullptr, kPtyPathFile},
    {"tcp", required_argument, nullptr, kTcp},
    {"tcp-port-file", required_argument, nullptr, kTcpPortFile},
    {"baud", required_argument, nullptr, kBaud},
    {"address", required_argument, nullptr, kAddress},
    {"current", required_argument, nullptr, kCurrent},
    {"bus", required_argument, nullptr, kBus},
    {"shunt", required_argument, nullptr, kShunt},
    {"chip-pins", required_argument, nullptr, kChipPins},
    {"manufacturer-id", required_argument, nullptr, kManufacturerId},
    {"die-id", required_argument, nullptr, kDieId},
    {"no-chip", no_argument, nullptr, kNoChip},
    {"bus-stuck", no_argument, nullptr, kBusStuck},
    {"system-i2c", required_argument, nullptr, kSystemI2c},
    {"bus-open", no_argument, nullptr, kBusOpen},
    {"running-program", no_argument, nullptr, kRunningProgram},
    {"program-interval", required_argument, nullptr, kProgramInterval},
    {"seed", required_argument, nullptr, kSeed},
    {"lose-output", required_argument, nullptr, kLoseOutput},
    {"lose-input", required_argument, nullptr, kLoseInput},
    {"garbage-at-start", required_argument, nullptr, kGarbageAtStart},
    {"garbage-rate", required_argument, nullptr, kGarbageRate},
    {"drop-after", required_argument, nullptr, kDropAfter},
    {"drop-in-answer", required_argument, nullptr, kDropInAnswer},
    {"help", no_argument, nullptr, kHelp},
    {nullptr, 0, nullptr, 0},
};

std::string optionName(int code)
{
    for (const option &o : kOptions)
        if (o.val == code && o.name != nullptr)
            return std::string("--") + o.name;
    return "?";
}

UsageError badValue(int code, std::string_view value)
{
    std::string message = optionName(code);
    message += ": '";
    message += value;
    message += "' is not a valid value";
    return UsageError(message);
}

long long wholeNumber(int code, const char *text, long long least, long long most)
{
    errno = 0;
    char *end = nullptr;
    const long long value = std::strtoll(text, &end, 0); // 64, 0x40 and 0100 alike
    if (errno != 0 || end == text || *end != '\0' || value < least || value > most)
        throw badValue(code, text);
    return value;
}

double share(int code, const char *text)
{
    char *end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0 && value <= 1))
        throw badValue(code, text);
    return value;
}

std::u16string ascii(int code, std::string_view text)
{
    std::u16string wide;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            throw badValue(code, text);
        wide += static_cast<char16_t>(c);
    }
    return wide;
}

PicoPin gpPin(int code, std::string_view text)
{
    try {
        VariableTable variables;
        return pinFromArgument(text, ExpressionEnvironment{variables, 0});
    } catch (const BasicError &) {
        throw badValue(code, text);
    }
}

} // namespace

ProgramOptions parseProgramOptions(int argc, char **argv)
{
    ProgramOptions options;
    DoubleSettings &settings = options.settings;
    optind = 1;
    opterr = 0;
    for (;;) {
        int index = 0;
        const int code = getopt_long(argc, argv, "", kOptions, &index);
        if (code == -1)
            break;
        if (code == '?' || code == ':') {
            std::string message = "unknown option or missing value: ";
            message += argv[optind - 1];
            throw UsageError(message);
        }
        const char *value = optarg;
        switch (code) {
        case kPty:
            options.pty = true;
            break;
        case kPtyPathFile:
            options.ptyPathFile = value;
            break;
        case kTcp:
            options.tcpPort = static_cast<int>(wholeNumber(code, value, 0, 65535));
            break;
        case kTcpPortFile:
            options.tcpPortFile = value;
            break;
        case kBaud:
            options.baud = static_cast<long>(wholeNumber(code, value, 10, 100000000));
            break;
        case kAddress:
            settings.bus.chip.address = static_cast<std::uint8_t>(wholeNumber(code, value, 0, 0x7F));
            break;
        case kCurrent:
            settings.bus.chip.circuit.current = ascii(code, value);
            break;
        case kBus:
            settings.bus.chip.circuit.bus = ascii(code, value);
            break;
        case kShunt:
            settings.bus.chip.circuit.shunt = ascii(code, value);
            break;
        case kChipPins:
        case kSystemI2c: {
            const std::vector<std::string_view> parts = splitArguments(value);
            if (parts.size() < 2 || parts.size() > (code == kSystemI2c ? 3u : 2u))
                throw badValue(code, value);
            const PicoPin sda = gpPin(code, parts[0]);
            const PicoPin scl = gpPin(code, parts[1]);
            if (code == kChipPins) {
                settings.bus.chipSdaGp = sda.gp;
                settings.bus.chipSclGp = scl.gp;
            } else {
                const bool slow = parts.size() == 3 && upperCase(parts[2]) == "SLOW";
                if (parts.size() == 3 && !slow && upperCase(parts[2]) != "FAST")
                    throw badValue(code, value);
                settings.systemI2c = SystemI2c{sda, scl, slow};
            }
            break;
        }
        case kManufacturerId:
            settings.bus.chip.manufacturerId = static_cast<std::uint16_t>(wholeNumber(code, value, 0, 0xFFFF));
            break;
        case kDieId:
            settings.bus.chip.dieId = static_cast<std::uint16_t>(wholeNumber(code, value, 0, 0xFFFF));
            break;
        case kNoChip:
            settings.bus.chipPresent = false;
            break;
        case kBusStuck:
            settings.bus.busStuck = true;
            break;
        case kBusOpen:
            settings.busOpen = true;
            break;
        case kRunningProgram:
            settings.programRunning = true;
            break;
        case kProgramInterval:
            settings.programLineInterval = Micros(wholeNumber(code, value, 1, 3600000) * 1000);
            break;
        case kSeed:
            settings.link.seed = static_cast<std::uint64_t>(wholeNumber(code, value, 0, 0x7FFFFFFFFFFFFFFF));
            break;
        case kLoseOutput:
            settings.link.loseOutput = share(code, value);
            break;
        case kLoseInput:
            settings.link.loseInput = share(code, value);
            break;
        case kGarbageAtStart:
            settings.link.garbageAtStart = static_cast<std::size_t>(wholeNumber(code, value, 0, 1000000));
            break;
        case kGarbageRate:
            settings.link.garbageRate = share(code, value);
            break;
        case kDropAfter:
            settings.link.dropAfter = static_cast<std::size_t>(wholeNumber(code, value, 0, 0x7FFFFFFF));
            break;
        case kDropInAnswer:
            settings.dropInAnswer = static_cast<int>(wholeNumber(code, value, 1, 0x7FFFFFFF));
            break;
        case kHelp:
            options.help = true;
            break;
        }
    }
    if (optind < argc) {
        std::string message = "unexpected argument: ";
        message += argv[optind];
        throw UsageError(message);
    }
    if (!options.help && !options.pty && !options.tcpPort)
        throw UsageError("give --pty, --tcp PORT or both");
    if (settings.systemI2c && settings.busOpen)
        throw UsageError("--bus-open: the system I2C channel is open already");
    return options;
}

std::string programUsage()
{
    return "usage: console_double [--pty] [--tcp PORT] [options]\n"
           "A stand-in for a Pico W running WebMite BASIC with an INA226 on its I2C bus, at its\n"
           "console prompt. It prints \"pty PATH\" and \"tcp PORT\" for what it serves, then \"ready\".\n"
           "\n"
           "Where:\n"
           "  --pty                   serve a pseudo-terminal (the stand-in for /dev/ttyACM0)\n"
           "  --pty-path-file FILE    also write the pseudo-terminal's path to FILE\n"
           "  --tcp PORT              serve telnet as WebMite does, on 127.0.0.1 (0: any free port)\n"
           "  --tcp-port-file FILE    also write the TCP port to FILE\n"
           "  --baud RATE             send no faster than a serial line at RATE baud (10 bits a byte)\n"
           "The chip and its circuit:\n"
           "  --address N             the INA226's 7-bit address (default 0x40)\n"
           "  --current A             amperes through the shunt (default 1; negative for reverse)\n"
           "  --bus V                 volts on VBUS (default 12)\n"
           "  --shunt OHMS            the shunt (default 0.0025)\n"
           "  --chip-pins SDA,SCL     the pins the chip is wired to (default GP0,GP1)\n"
           "  --manufacturer-id N     register FEh (default 0x5449)\n"
           "  --die-id N              register FFh (default 0x2260)\n"
           "Faults and start states:\n"
           "  --no-chip               nothing answers on the bus: MM.I2C 1\n"
           "  --bus-stuck             the chip's bus is held low: MM.I2C 2 after the timeout\n"
           "  --system-i2c SDA,SCL[,SLOW]  OPTION SYSTEM I2C already set\n"
           "  --bus-open              SETPIN and I2C OPEN 100,1000 already done on the chip's pins\n"
           "  --running-program       a program runs, printing a line each interval, until Ctrl-C\n"
           "  --program-interval MS   the running program's interval (default 200)\n"
           "  --seed N                the seed for the faults below (default 1)\n"
           "  --lose-output P         lose this share (0 to 1) of the bytes sent\n"
           "  --lose-input P          lose this share of the bytes received\n"
           "  --garbage-at-start N    send N random bytes first\n"
           "  --garbage-rate P        after each byte sent, a random byte with probability P\n"
           "  --drop-after N          close the connection after sending N bytes, and exit\n"
           "  --drop-in-answer K      close it halfway through the first line of the K-th\n"
           "                          command's answer, and exit\n";
}

} // namespace consoledouble
