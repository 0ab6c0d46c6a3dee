#include "cli/chiptools.h"

#include "batch/answer.h"
#include "batch/texts.h"
#include "cli/commandline.h"
#include "cli/hostoption.h"
#include "cli/output.h"
#include "cli/separatornote.h"
#include "cli/usageerror.h"
#include "qtbridge/texts.h"

namespace {

// Text form: "Caption: text" per line, then "Warning: text" per warning; on standard error
// each note ("note: text") and the error after the option at fault.
void printHuman(const batch::ToolRequest &request, const batch::ToolOutcome &outcome)
{
    QString out;
    for (const calc::ReportLine &line : outcome.report.lines)
        out += toQString(line.caption) + ": " + toQString(line.text) + '\n';
    for (const std::u16string &warning : outcome.report.warnings)
        out += "Warning: " + toQString(warning) + '\n';
    writeOutput(stdout, out.toUtf8());
    for (const std::u16string &note : outcome.report.notes)
        writeMessage("note: " + toQString(note));
    if (outcome.error) {
        writeMessage(outcome.option ? "--" + toQString(*outcome.option) + ": " + toQString(*outcome.error)
                                    : toQString(*outcome.error));
        const QString note =
            separatorNote(request.options, outcome.option, *outcome.error, request.settings.DecimalSeparator);
        if (!note.isEmpty())
            writeMessage(note);
    }
}

} // namespace

int runToolCommand(const batch::ToolDef &tool, const QStringList &arguments, const calc::TFormatSettings &settings,
                   bool json)
{
    const QString command = toQString(tool.command);
    const QString argument = toQString(tool.argument);
    CommandLine commandLine("[global options] " + command + " [options]" + (argument.isEmpty() ? "" : " " + argument),
                            toQString(tool.description));
    QCommandLineParser &parser = commandLine.parser();
    if (!argument.isEmpty())
        parser.addPositionalArgument(argument, toQString(tool.argumentDescription));
    for (const batch::ToolOption &option : tool.options)
        commandLine.addOption({toQString(option.name), toQString(option.description), toQString(option.valueName)});
    if (tool.takesHost)
        commandLine.addOption(hostOption());
    commandLine.parse(arguments);
    QStringList positional = parser.positionalArguments();
    std::optional<std::u16string> argumentText;
    if (!argument.isEmpty() && !positional.isEmpty())
        argumentText = toUtf16(positional.takeFirst());
    if (!positional.isEmpty())
        throw UsageError{"unexpected argument '" + positional.first() + "'"};
    if (commandLine.helpAsked()) {
        writeOutput(stdout, commandLine.helpText());
        return 0;
    }

    batch::ToolRequest request{&tool, std::move(argumentText), {}, settings,
                               tool.takesHost ? hostFrom(parser) : calc::I2CHost::WebMite};
    for (const batch::ToolOption &option : tool.options)
        if (parser.isSet(toQString(option.name)))
            request.options.emplace_back(batch::widened(option.name), toUtf16(parser.value(toQString(option.name))));

    batch::ToolOutcome outcome;
    try {
        outcome = batch::runTool(request);
    } catch (const batch::RequestError &e) {
        throw UsageError::from(e);
    }
    if (json)
        writeOutput(stdout, QByteArray::fromStdString(batch::toolAnswer(tool.command, outcome) + '\n'));
    else
        printHuman(request, outcome);
    return outcome.error ? 1 : 0;
}
