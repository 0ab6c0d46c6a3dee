#include "tests/support/consoledouble/doubleoptions.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "tests/support/consoledouble/basicerror.h"
#include "tests/support/consoledouble/textscan.h"

namespace consoledouble {
namespace {

struct OptionDef {
    std::string_view name;
    std::string_view valueName; // empty: the option takes no value
    std::string_view help;
    std::function<void(DoubleSettings &, const std::string &name, const std::string &value)> apply;
};

OptionError badValue(const std::string &name, const std::string &value)
{
    std::string message = name;
    message += ": '";
    message += value;
    message += "' is not a valid value";
    return OptionError(message);
}

long long wholeNumber(const std::string &name, const std::string &value, long long least, long long most)
{
    errno = 0;
    char *end = nullptr;
    const long long number = std::strtoll(value.c_str(), &end, 0); // 64, 0x40 and 0100 alike
    if (errno != 0 || end == value.c_str() || *end != '\0' || number < least || number > most)
        throw badValue(name, value);
    return number;
}

double share(const std::string &name, const std::string &value)
{
    char *end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0' || !(number >= 0 && number <= 1))
        throw badValue(name, value);
    return number;
}

std::u16string ascii(const std::string &name, const std::string &value)
{
    std::u16string wide;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) >= 0x80)
            throw badValue(name, value);
        wide += static_cast<char16_t>(c);
    }
    return wide;
}

// "GP0,GP1" or "GP0,GP1,SLOW"
std::vector<PicoPin> pins(const std::string &name, const std::string &value, std::vector<std::string_view> &parts)
{
    parts = splitArguments(value);
    std::vector<PicoPin> found;
    VariableTable variables;
    try {
        for (std::size_t i = 0; i < parts.size() && i < 2; ++i)
            found.push_back(pinFromArgument(parts[i], ExpressionEnvironment{variables, 0}));
    } catch (const BasicError &) {
        throw badValue(name, value);
    }
    if (found.size() != 2)
        throw badValue(name, value);
    return found;
}

const std::vector<OptionDef> &optionTable()
{
    static const std::vector<OptionDef> table{
        {"--address", "N", "the INA226's 7-bit address (default 0x40)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             s.bus.chip.address = static_cast<std::uint8_t>(wholeNumber(n, v, 0, 0x7F));
         }},
        {"--current", "A", "amperes through the shunt (default 1; negative for reverse)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) { s.bus.chip.circuit.current = ascii(n, v); }},
        {"--bus", "V", "volts on VBUS (default 12)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) { s.bus.chip.circuit.bus = ascii(n, v); }},
        {"--shunt", "OHMS", "the shunt (default 0.0025)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) { s.bus.chip.circuit.shunt = ascii(n, v); }},
        {"--chip-pins", "SDA,SCL", "the pins the chip is wired to (default GP0,GP1)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             std::vector<std::string_view> parts;
             const std::vector<PicoPin> found = pins(n, v, parts);
             if (parts.size() != 2)
                 throw badValue(n, v);
             s.bus.chipSdaGp = found[0].gp;
             s.bus.chipSclGp = found[1].gp;
         }},
        {"--manufacturer-id", "N", "register FEh (default 0x5449)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             s.bus.chip.manufacturerId = static_cast<std::uint16_t>(wholeNumber(n, v, 0, 0xFFFF));
         }},
        {"--die-id", "N", "register FFh (default 0x2260)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             s.bus.chip.dieId = static_cast<std::uint16_t>(wholeNumber(n, v, 0, 0xFFFF));
         }},
        {"--no-chip", "", "nothing answers on the bus: MM.I2C 1",
         [](DoubleSettings &s, const std::string &, const std::string &) { s.bus.chipPresent = false; }},
        {"--bus-stuck", "", "the chip's bus is held low: MM.I2C 2 after the timeout",
         [](DoubleSettings &s, const std::string &, const std::string &) { s.bus.busStuck = true; }},
        {"--system-i2c", "SDA,SCL[,SLOW]", "OPTION SYSTEM I2C already set",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             std::vector<std::string_view> parts;
             const std::vector<PicoPin> found = pins(n, v, parts);
             const std::string speed = parts.size() == 3 ? upperCase(parts[2]) : "FAST";
             if (parts.size() > 3 || (speed != "SLOW" && speed != "FAST"))
                 throw badValue(n, v);
             s.systemI2c = SystemI2c{found[0], found[1], speed == "SLOW"};
         }},
        {"--bus-open", "", "SETPIN and I2C OPEN 100,1000 already done on the chip's pins",
         [](DoubleSettings &s, const std::string &, const std::string &) { s.busOpen = true; }},
        {"--running-program", "", "a program runs, printing a line each interval, until Ctrl-C",
         [](DoubleSettings &s, const std::string &, const std::string &) { s.programRunning = true; }},
        {"--program-interval", "MS", "the running program's interval (default 200)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             s.programLineInterval = Micros(wholeNumber(n, v, 1, 3600000) * 1000);
         }},
        {"--seed", "N", "the seed for the random faults below (default 1)",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             s.link.seed = static_cast<std::uint64_t>(wholeNumber(n, v, 0, 0x7FFFFFFFFFFFFFFF));
         }},
        {"--lose-output", "P", "lose this share (0 to 1) of the bytes sent",
         [](DoubleSettings &s, const std::string &n, const std::string &v) { s.link.loseOutput = share(n, v); }},
        {"--lose-input", "P", "lose this share of the bytes received",
         [](DoubleSettings &s, const std::string &n, const std::string &v) { s.link.loseInput = share(n, v); }},
        {"--garbage-at-start", "N", "send N random bytes first",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             s.link.garbageAtStart = static_cast<std::size_t>(wholeNumber(n, v, 0, 1000000));
         }},
        {"--garbage-rate", "P", "after each byte sent, a random byte with probability P",
         [](DoubleSettings &s, const std::string &n, const std::string &v) { s.link.garbageRate = share(n, v); }},
        {"--drop-after", "N", "break the connection after sending N bytes",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             s.link.dropAfter = static_cast<std::size_t>(wholeNumber(n, v, 0, 0x7FFFFFFF));
         }},
        {"--drop-in-answer", "K", "break it halfway through the first line of the K-th command's answer",
         [](DoubleSettings &s, const std::string &n, const std::string &v) {
             s.dropInAnswer = static_cast<int>(wholeNumber(n, v, 1, 0x7FFFFFFF));
         }},
    };
    return table;
}

} // namespace

DoubleSettings parseDoubleOptions(const std::vector<std::string> &words)
{
    DoubleSettings settings;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string name = words[i];
        std::optional<std::string> value;
        if (const std::size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const OptionDef *def = nullptr;
        for (const OptionDef &candidate : optionTable())
            if (candidate.name == name)
                def = &candidate;
        if (def == nullptr) {
            std::string message = "unknown option: ";
            message += words[i];
            throw OptionError(message);
        }
        if (!def->valueName.empty() && !value) {
            if (i + 1 == words.size()) {
                std::string message = name;
                message += ": a value is missing";
                throw OptionError(message);
            }
            value = words[++i];
        } else if (def->valueName.empty() && value) {
            std::string message = name;
            message += " takes no value";
            throw OptionError(message);
        }
        def->apply(settings, name, value.value_or(std::string()));
    }
    if (settings.systemI2c && settings.busOpen)
        throw OptionError("--bus-open: the system I2C channel is open already");
    return settings;
}

std::string doubleOptionsHelp()
{
    std::string help;
    for (const OptionDef &def : optionTable()) {
        std::string left = "  ";
        left += def.name;
        if (!def.valueName.empty()) {
            left += ' ';
            left += def.valueName;
        }
        left.resize(std::max<std::size_t>(left.size() + 1, 26), ' ');
        help += left;
        help += def.help;
        help += '\n';
    }
    return help;
}

} // namespace consoledouble
