#include "calc/ina226/defaultshunt.h"
#include "calc/ina226/readingmodel.h"
#include "cli/chiptools.h"
#include "cli/usageerror.h"
#include "qtbridge/texts.h"

int runReadingCommand(const QStringList &arguments, const calc::TFormatSettings &settings, bool json)
{
    CommandLine commandLine(
        "[global options] reading [options]",
        "Models the registers an INA226 reports for a steady true current and bus voltage, what they read\n"
        "as, and the error against the true values.");
    const QCommandLineParser &parser = commandLine.parser();
    for (const QCommandLineOption &option : {
             QCommandLineOption{"current", "True current through the shunt in amperes, either direction. Required.",
                                "TEXT"},
             QCommandLineOption{"bus", "True bus voltage in volts. Required.", "TEXT"},
             QCommandLineOption{"shunt", "Shunt resistance in ohms. Default: " + toQString(calc::kDefaultShunt) + ".",
                                "TEXT"},
             QCommandLineOption{"calibration", "The calibration register as the program writes it, as 2048 or "
                                               "&H0800. Default: the calibration panel's value for the shunt.",
                                "VALUE"},
         })
        commandLine.addOption(option);
    if (!parseToolCommandLine(commandLine, arguments))
        return 0;
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{"unexpected argument '" + parser.positionalArguments().first() + "'"};
    for (const char *required : {"current", "bus"})
        if (!parser.isSet(required))
            throw UsageError{QString("reading needs --%1").arg(required)};

    calc::ReadingRequest request;
    request.settings = settings;
    request.current = toUtf16(parser.value("current"));
    request.bus = toUtf16(parser.value("bus"));
    if (parser.isSet("shunt"))
        request.shunt = toUtf16(parser.value("shunt"));
    if (parser.isSet("calibration"))
        request.calibration = toUtf16(parser.value("calibration"));
    return reportTool("reading", json, [&] { return calc::modelReading(request); });
}
