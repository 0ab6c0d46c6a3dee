#include "cli/chipcommand.h"

#include <QDateTime>
#include <QSerialPortInfo>

#include "batch/chipanswer.h"
#include "batch/jsonwriter.h"
#include "batch/texts.h"
#include "calc/ina226/datasheet.h"
#include "calc/ina226/defaultshunt.h"
#include "calc/ina226/ina226registers.h"
#include "calc/ina226/statementdecoder.h"
#include "calc/number/fraction.h"
#include "cli/chiplink.h"
#include "cli/commandline.h"
#include "cli/output.h"
#include "cli/usageerror.h"
#include "console/messages.h"
#include "console/plannedlines.h"
#include "console/registerreport.h"
#include "console/session.h"
#include "qtbridge/texts.h"

const char *const kChipSummary = "The INA226 on a Pico's bus, through its console: read, write and check, watch.";

namespace {

using batch::JsonValue;

const QCommandLineOption kAddress{"address", "The chip's I2C address as BASIC text. Default: &H40.", "TEXT"};
const QCommandLineOption kShunt{
    "shunt", "Shunt resistance in ohms: reads current and power in amperes and watts. Default: "
                 + toQString(calc::kDefaultShunt) + ".",
    "TEXT"};
const QCommandLineOption kForce{"force", "Write to a chip whose IDs are not an INA226's."};
const QCommandLineOption kInterval{"interval", "Seconds between readings. Default: 1.", "SECONDS"};
const QCommandLineOption kCount{"count", "Stop after this many readings. Default: until interrupted.", "N"};

const char *const kChipHelp =
    "Subcommands:\n"
    "  ports    the serial ports there are\n"
    "  read     every register, decoded\n"
    "  write    a statement, exactly as given, then the register read back and compared\n"
    "  watch    shunt voltage, bus voltage, current and power, a line per reading\n"
    "'velmora-cli chip SUBCOMMAND --help' lists each one's options.";

console::Target targetFrom(const ConsoleOptions &options, const QCommandLineParser &parser)
{
    console::Target target;
    target.channel = options.channelNumber(parser);
    if (parser.isSet(kAddress)) {
        try {
            target.address = calc::readAddress(toUtf16(parser.value(kAddress)));
        } catch (const calc::ECalcError &e) {
            throw UsageError{"--address: " + toQString(e.message()), {}, "address"};
        }
    }
    target.pins = options.pins(parser);
    return target;
}

// The members every chip answer has: what ran, how it ended, and the notes.
JsonValue::Members answerMembers(std::string_view action, const console::Result &result)
{
    JsonValue::Members members{{"action", batch::widened(action)}};
    batch::appendOutcome(members, result);
    return members;
}

void printJson(JsonValue::Members members)
{
    writeOutput(stdout, QByteArray::fromStdString(JsonValue::object(std::move(members)).compact() + '\n'));
}

QString subcommandUsage(const QString &name, const QString &arguments = {})
{
    return "[global options] chip " + name + " [options]" + arguments;
}

void addConsoleOptions(CommandLine &commandLine, const ConsoleOptions &options)
{
    for (const QCommandLineOption &option : options.all())
        commandLine.addOption(option);
}

int listPorts(const QStringList &arguments, bool json)
{
    CommandLine commandLine(subcommandUsage("ports"),
                            "Lists the serial ports there are: a Pico is /dev/ttyACM0 on Linux, a COM port on Windows.");
    if (commandLine.parseOptionsOrShowHelp(arguments))
        return 0;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    if (json) {
        JsonValue::Array list;
        for (const QSerialPortInfo &port : ports)
            list.push_back(JsonValue::object({{"port", toUtf16(port.systemLocation())},
                                              {"description", toUtf16(port.description())},
                                              {"manufacturer", toUtf16(port.manufacturer())}}));
        printJson({{"action", u"chip ports"}, {"ports", list}});
        return 0;
    }
    QString out;
    for (const QSerialPortInfo &port : ports)
        out += port.systemLocation() + (port.description().isEmpty() ? "" : "  " + port.description()) + '\n';
    writeOutput(stdout, out.toUtf8());
    if (ports.isEmpty())
        writeMessage("no serial ports: plug the Pico in with a data cable");
    return 0;
}

int readRegisters(const QStringList &arguments, const calc::TFormatSettings &settings, bool json)
{
    const ConsoleOptions options;
    CommandLine commandLine(subcommandUsage("read"), "Reads every INA226 register and decodes it.");
    addConsoleOptions(commandLine, options);
    commandLine.addOption(kAddress);
    commandLine.addOption(kShunt);
    if (commandLine.parseOptionsOrShowHelp(arguments))
        return 0;
    const QCommandLineParser &parser = commandLine.parser();
    const console::Target target = targetFrom(options, parser);
    if (parser.isSet(options.dryRun)) {
        options.address(parser);
        printPlannedLines(console::plannedReadLines(target, console::allRegisters(),
                                                    console::Session::Options{}.longestCommand),
                          parser.isSet(options.interrupt));
        return 0;
    }
    ChipLink chip(options, parser);
    const console::Result result =
        chip.ready() ? chip.run([&](ConsoleLink &link) { link.read(target, console::allRegisters()); })
                     : *chip.failure();

    console::ReadingContext context;
    context.address = target.address;
    context.shunt = toUtf16(parser.isSet(kShunt) ? parser.value(kShunt) : toQString(calc::kDefaultShunt));
    context.settings = settings;
    for (const console::RegisterValue &reg : result.registers)
        if (reg.pointer == calc::kCalibrationPointer)
            context.calibration = reg.value;

    JsonValue::Array registers;
    QString out;
    for (const console::RegisterValue &reg : result.registers) {
        calc::ToolReport report;
        try {
            report = console::describeRegister(reg, context);
        } catch (const calc::ECalcError &e) {
            throw UsageError{"--shunt: " + toQString(e.message()), {}, "shunt"};
        }
        for (const calc::ReportLine &line : report.lines)
            if (line.key != "address")
                out += toQString(line.caption) + ": " + toQString(line.text) + '\n';
        out += '\n';
        registers.push_back(JsonValue::object({{"pointer", std::int64_t{reg.pointer}},
                                               {"value", std::int64_t{reg.value}},
                                               {"fields", batch::registerFields(report)}}));
    }
    if (json) {
        JsonValue::Members members = answerMembers("chip read", result);
        members.emplace_back("registers", registers);
        printJson(std::move(members));
    } else {
        out.chop(1);
        writeOutput(stdout, out.toUtf8());
    }
    printNotesAndFailure(result);
    return result.ok() ? 0 : 1;
}

int writeRegister(const QStringList &arguments, bool json)
{
    const ConsoleOptions options;
    CommandLine commandLine(
        subcommandUsage("write", " STATEMENT"),
        "Writes an I2C WRITE statement exactly as given, after reading the chip's IDs, then reads the register\n"
        "back: the write is done only when it reads what was written.");
    addConsoleOptions(commandLine, options);
    commandLine.addOption(kForce);
    commandLine.parser().addPositionalArgument("STATEMENT", "The statement, as a panel shows it.");
    commandLine.parse(arguments);
    const QCommandLineParser &parser = commandLine.parser();
    if (commandLine.helpAsked()) {
        writeOutput(stdout, commandLine.helpText());
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        throw UsageError{"chip write needs the statement to write"};
    if (positional.size() > 1)
        throw UsageError{"unexpected argument '" + positional.at(1) + "'"};
    return sendStatement(positional.first(), options, parser, parser.isSet(kForce), json);
}

// "1.5" seconds as milliseconds, 50 ms at least: the console cannot answer faster.
console::Millis intervalFrom(const QCommandLineParser &parser)
{
    if (!parser.isSet(kInterval))
        return 1000;
    bool ok = false;
    const double seconds = parser.value(kInterval).toDouble(&ok);
    if (!ok || !(seconds >= 0.05) || seconds > 86400)
        throw UsageError{"'" + parser.value(kInterval) + "' is no interval: --interval takes seconds from 0.05 to 86400",
                         {}, "interval"};
    return static_cast<console::Millis>(seconds * 1000 + 0.5);
}

std::u16string registerText(const calc::ToolReport &report, std::string_view key)
{
    for (const calc::ReportLine &line : report.lines)
        if (line.key == key)
            return line.text;
    return {};
}

int watchReadings(const QStringList &arguments, const calc::TFormatSettings &settings, bool json)
{
    const ConsoleOptions options;
    CommandLine commandLine(
        subcommandUsage("watch"),
        "Reads shunt voltage, bus voltage, current and power at an interval: a line per reading with its time,\n"
        "the shunt voltage in mV, the bus voltage in V, the current in A and the power in W (--json: JSON Lines).");
    addConsoleOptions(commandLine, options);
    commandLine.addOption(kAddress);
    commandLine.addOption(kShunt);
    commandLine.addOption(kInterval);
    commandLine.addOption(kCount);
    if (commandLine.parseOptionsOrShowHelp(arguments))
        return 0;
    const QCommandLineParser &parser = commandLine.parser();
    const console::Target target = targetFrom(options, parser);
    const console::Millis interval = intervalFrom(parser);
    long long count = -1;
    if (parser.isSet(kCount)) {
        bool ok = false;
        count = parser.value(kCount).toLongLong(&ok);
        if (!ok || count < 1)
            throw UsageError{"'" + parser.value(kCount) + "' is no count: --count takes a whole number from 1", {},
                             "count"};
    }
    const std::uint8_t calibrationPointer[] = {calc::kCalibrationPointer};
    if (parser.isSet(options.dryRun)) {
        options.address(parser);
        printPlannedLines(console::plannedReadLines(target, calibrationPointer, console::Session::Options{}.longestCommand),
                          parser.isSet(options.interrupt));
        return 0;
    }

    ChipLink chip(options, parser);
    if (!chip.ready()) {
        if (json)
            printJson(answerMembers("chip watch", *chip.failure()));
        printNotesAndFailure(*chip.failure());
        return 1;
    }
    // The calibration in use turns the current and power registers into amperes and watts.
    const console::Result calibration = chip.run([&](ConsoleLink &link) {
        link.read(target, std::vector<std::uint8_t>(std::begin(calibrationPointer), std::end(calibrationPointer)));
    });
    if (!calibration.ok()) {
        if (json)
            printJson(answerMembers("chip watch", calibration));
        printNotesAndFailure(calibration);
        return 1;
    }
    console::ReadingContext context;
    context.address = target.address;
    context.shunt = toUtf16(parser.isSet(kShunt) ? parser.value(kShunt) : toQString(calc::kDefaultShunt));
    context.calibration = calibration.registers.front().value;
    context.settings = settings;

    if (context.calibration == 0)
        writeMessage("note: the calibration register reads 0, so the current and power registers read 0 too: write "
                     "the calibration first (velmora-cli calibration --send)");
    chip.link().watch(target, interval);
    for (long long taken = 0; count < 0 || taken < count; ++taken) {
        const console::Result reading = chip.next();
        if (!reading.ok()) {
            if (json)
                printJson(answerMembers("chip watch", reading));
            printNotesAndFailure(reading);
            return 1;
        }
        std::u16string shuntMv, bus, current, power;
        for (const console::RegisterValue &reg : reading.registers) {
            calc::ToolReport report;
            try {
                report = console::describeRegister(reg, context);
            } catch (const calc::ECalcError &e) {
                throw UsageError{"--shunt: " + toQString(e.message()), {}, "shunt"};
            }
            if (reg.pointer == calc::kShuntVoltagePointer) {
                const std::int64_t steps = reg.value >= 0x8000 ? std::int64_t{reg.value} - 0x10000 : reg.value;
                shuntMv = calc::FractionToStr(calc::Fraction(steps * 1000, calc::kShuntStepsPerVolt), settings);
            } else if (reg.pointer == calc::kBusVoltagePointer) {
                bus = registerText(report, "bus-voltage");
            } else if (reg.pointer == calc::kPowerPointer) {
                power = registerText(report, "power");
            } else if (reg.pointer == calc::kCurrentPointer) {
                current = registerText(report, "current");
            }
        }
        const QString time = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        // Without a calibration the current and power have no unit to read in.
        if (current.empty())
            current = u"? A";
        if (power.empty())
            power = u"? W";
        if (json) {
            const auto known = [](const std::u16string &text) { return text[0] == u'?' ? JsonValue() : JsonValue(text); };
            printJson({{"time", toUtf16(time)},
                       {"shunt_voltage_mv", shuntMv},
                       {"bus_voltage", bus},
                       {"current", known(current)},
                       {"power", known(power)}});
        } else {
            writeOutput(stdout, (time + "  " + toQString(shuntMv) + " mV  " + toQString(bus) + "  " + toQString(current)
                                 + "  " + toQString(power) + '\n')
                                    .toUtf8());
        }
    }
    chip.link().stopWatch();
    return 0;
}

} // namespace

int sendStatement(const QString &statement, const ConsoleOptions &options, const QCommandLineParser &parser,
                  bool force, bool json)
{
    const std::u16string text = toUtf16(statement);
    const std::optional<console::I2CPins> pins = options.pins(parser);
    if (parser.isSet(options.dryRun)) {
        options.address(parser);
        try {
            printPlannedLines(console::plannedWriteLines(text, console::Session::Options{}.longestCommand),
                              parser.isSet(options.interrupt));
        } catch (const calc::ECalcError &e) {
            throw UsageError{toQString(e.message())};
        }
        return 0;
    }
    ChipLink chip(options, parser);
    const console::Result result =
        chip.ready() ? chip.run([&](ConsoleLink &link) { link.write(text, pins, force); }) : *chip.failure();
    if (json) {
        JsonValue::Members members = answerMembers("chip write", result);
        members.emplace_back("statement", text);
        members.emplace_back("read_back", batch::readBackChecks(result.readBack));
        printJson(std::move(members));
    } else if (result.ok()) {
        QString out = "Written: " + statement + '\n';
        for (const console::ReadBack &check : result.readBack)
            out += "Read back: " + toQString(calc::hexWithSuffix(check.pointer, 2)) + " reads "
                   + toQString(calc::hexWithSuffix(check.actual, 4)) + ", as written\n";
        writeOutput(stdout, out.toUtf8());
    }
    printNotesAndFailure(result);
    return result.ok() ? 0 : 1;
}

// A subcommand's usage fault points at that subcommand's help.
template<typename Run>
int pointingAtSubcommand(const QString &subcommand, Run run)
{
    try {
        return run();
    } catch (UsageError &e) {
        if (!e.aboutGlobalOptions)
            e.command = "chip " + subcommand;
        throw;
    }
}

int runChipCommand(const QStringList &arguments, const calc::TFormatSettings &settings, bool json)
{
    const QString subcommand = arguments.value(1);
    const QStringList rest = QStringList{arguments.first()} + arguments.mid(2);
    if (subcommand == "read")
        return pointingAtSubcommand(subcommand, [&] { return readRegisters(rest, settings, json); });
    if (subcommand == "write")
        return pointingAtSubcommand(subcommand, [&] { return writeRegister(rest, json); });
    if (subcommand == "watch")
        return pointingAtSubcommand(subcommand, [&] { return watchReadings(rest, settings, json); });
    if (subcommand == "ports")
        return pointingAtSubcommand(subcommand, [&] { return listPorts(rest, json); });
    if (subcommand == "--help" || subcommand == "-h") {
        writeOutput(stdout, QByteArray("Usage: velmora-cli [global options] chip SUBCOMMAND [options]\n")
                                + kChipSummary + "\n\n" + kChipHelp + '\n');
        return 0;
    }
    throw UsageError{subcommand.isEmpty() ? QString("chip needs a subcommand: ports, read, write or watch")
                                          : "unknown subcommand '" + subcommand + "' of chip: ports, read, write or watch"};
}
