#include "calc/ina226/decode.h"
#include "cli/chiptools.h"
#include "cli/hostoption.h"
#include "cli/usageerror.h"
#include "qtbridge/texts.h"

namespace {

std::optional<std::u16string> optionText(const QCommandLineParser &parser, const QString &name)
{
    if (!parser.isSet(name))
        return std::nullopt;
    return toUtf16(parser.value(name));
}

} // namespace

int runDecodeCommand(const QStringList &arguments, const calc::TFormatSettings &settings, bool json)
{
    CommandLine commandLine(
        "[global options] decode [options] TEXT",
        "Says what an I2C WRITE statement writes into the INA226: address, register, value and its meaning.\n"
        "A TEXT that does not begin with a letter is a byte pair, high byte first, as &H08,&H00.");
    const QCommandLineParser &parser = commandLine.parser();
    commandLine.parser().addPositionalArgument("TEXT", "The statement, or a byte pair.");
    for (const QCommandLineOption &option : {
             QCommandLineOption{"register", "A byte pair's register: configuration, calibration, mask-enable, "
                                            "alert-limit, or its pointer. Default: calibration.", "REGISTER"},
             QCommandLineOption{"address", "A byte pair's I2C address, for the statement printed back. Default: &H40.",
                                "TEXT"},
             QCommandLineOption{"shunt", "Shunt resistance in ohms: gives a calibration value's LSBs and ranges.",
                                "TEXT"},
             hostOption(),
         })
        commandLine.addOption(option);
    if (!parseToolCommandLine(commandLine, arguments))
        return 0;
    const QStringList texts = parser.positionalArguments();
    if (texts.isEmpty())
        throw UsageError{"decode needs the statement or byte pair to read"};
    if (texts.size() > 1)
        throw UsageError{"unexpected argument '" + texts.at(1) + "'"};

    calc::DecodeRequest request;
    request.settings = settings;
    request.text = toUtf16(texts.first());
    request.registerText = optionText(parser, "register");
    request.addressText = optionText(parser, "address");
    request.shuntText = optionText(parser, "shunt");
    request.host = hostFrom(parser);
    return reportTool("decode", json, [&] { return calc::decode(request); });
}
