#include "cli/consoleoptions.h"

#include "cli/usageerror.h"
#include "console/pins.h"
#include "qtbridge/texts.h"

std::optional<ConsoleAddress> ConsoleOptions::address(const QCommandLineParser &parser) const
{
    const bool byPort = parser.isSet(port);
    const bool byTelnet = parser.isSet(telnet);
    if (byPort && byTelnet)
        throw UsageError{"give --port or --telnet, not both", {}, "telnet"};
    if (byPort) {
        ConsoleAddress address;
        address.port = parser.value(port);
        if (address.port.isEmpty())
            throw UsageError{"--port needs the serial port's name", {}, "port"};
        return address;
    }
    if (byTelnet) {
        const std::optional<ConsoleAddress> address = telnetAddress(parser.value(telnet));
        if (!address)
            throw UsageError{"'" + parser.value(telnet) + "' is no HOST or HOST:PORT for --telnet", {}, "telnet"};
        return address;
    }
    if (parser.isSet(dryRun))
        return std::nullopt;
    throw UsageError{"name the Pico's console: --port DEVICE (velmora-cli chip ports lists them) or --telnet HOST",
                     {}, "port"};
}

std::optional<console::I2CPins> ConsoleOptions::pins(const QCommandLineParser &parser) const
{
    if (parser.isSet(sda) != parser.isSet(scl))
        throw UsageError{"give --sda and --scl together", {}, parser.isSet(sda) ? "scl" : "sda"};
    if (!parser.isSet(sda))
        return std::nullopt;
    const std::optional<console::I2CPins> pins =
        console::readPins((parser.value(sda) + ',' + parser.value(scl)).toStdString());
    if (!pins)
        throw UsageError{"'" + parser.value(sda) + "' and '" + parser.value(scl) + "' are no pins such as GP4 and GP5",
                         {}, "sda"};
    if (const std::optional<std::u16string> fault = console::pinFault(channelNumber(parser), *pins))
        throw UsageError{toQString(*fault), {}, "sda"};
    return pins;
}

int ConsoleOptions::channelNumber(const QCommandLineParser &parser) const
{
    if (!parser.isSet(channel))
        return 1;
    const QString text = parser.value(channel);
    if (text == "1" || text == "2")
        return text.toInt();
    throw UsageError{"'" + text + "' is no I2C channel: --channel takes 1 or 2", {}, "channel"};
}
