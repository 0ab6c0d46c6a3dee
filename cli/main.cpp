#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <optional>

#include "calc/actions.h"
#include "calc/configuration.h"
#include "calc/panels.h"
#include "batch/actionrun.h"
#include "batch/answer.h"
#include "batch/requestoptions.h"
#include "cli/batch.h"
#include "cli/chipcommand.h"
#include "cli/chiptools.h"
#include "cli/commandline.h"
#include "cli/decimalseparator.h"
#include "cli/hostoption.h"
#include "cli/output.h"
#include "cli/programarguments.h"
#include "cli/report.h"
#include "cli/separatornote.h"
#include "cli/standardstreams.h"
#include "cli/usageerror.h"
#include "qtbridge/regionalsettings.h"
#include "qtbridge/texts.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

const QString kBatchCommand = "batch";
const QString kBatchSummary = "Many requests at once: JSON Lines in, one JSON object out per line.";
const QString kChipCommand = "chip";
const QCommandLineOption kSend{"send", "Write the statement to the chip through the Pico's console (--port or --telnet) "
                                       "and check that it reads back."};

QString commandList()
{
    QString list = "Commands:\n";
    for (const calc::ActionDef &command : calc::actions())
        list += "  " + toQString(command.command).leftJustified(20) + toQString(command.summary) + '\n';
    for (const batch::ToolDef &tool : batch::tools())
        list += "  " + toQString(tool.command).leftJustified(20) + toQString(tool.summary) + '\n';
    list += "  " + kBatchCommand.leftJustified(20) + kBatchSummary + '\n';
    list += "  " + kChipCommand.leftJustified(20) + kChipSummary + '\n';
    list += "\nEach command takes options of its own: 'velmora-cli COMMAND --help' lists them.\n"
            "Commands that write a statement take --host HOST to write it for another I2C host:\n"
            + toQString(batch::hostNames()) + ".";
    return list;
}

std::unique_ptr<CommandLine> actionCommandLine(const calc::ActionDef &command)
{
    QStringList keys;
    for (const std::string_view result : command.results)
        keys << toQString(calc::findControl(result)->key);
    return std::make_unique<CommandLine>("[global options] " + toQString(command.command) + " [options]",
                                         toQString(command.summary) + "\n\nResults, in order: " + keys.join(", "));
}

// The command's options, parsed into `commandLine`, as the action's request, or nothing when
// --help was asked for (and has been shown). A command that writes a statement also takes
// --send and the console's options.
std::optional<batch::ActionRequest> commandRequest(const calc::ActionDef &command, const QStringList &arguments,
                                            const calc::TFormatSettings &settings, const ConsoleOptions &console,
                                            CommandLine &commandLine)
{
    for (const calc::InputDef &def : command.inputs) {
        const calc::ControlDef *control = calc::findControl(def.field);
        const bool isList = control && control->kind == calc::ControlKind::ComboBox;
        QString description = toQString(def.description);
        if (isList)
            description += " One of " + toQString(batch::quotedEntries(*control))
                           + ". Default: nothing selected, which counts as \""
                           + toQString(control->items[calc::kNothingSelectedCountsAs]) + "\".";
        else if (control)
            description += QString(" Default: \"%1\".").arg(toQString(calc::startText(*control, settings.DecimalSeparator)));
        commandLine.addOption({toQString(def.option), description, isList ? "ENTRY" : "TEXT"});
    }
    if (batch::writesStatement(command)) {
        commandLine.addOption(hostOption());
        commandLine.addOption(kSend);
        for (const QCommandLineOption &option : console.all())
            commandLine.addOption(option);
    }
    if (commandLine.parseOptionsOrShowHelp(arguments))
        return std::nullopt;
    const QCommandLineParser &parser = commandLine.parser();

    batch::ActionRequest request{&command, {}, settings,
                                 batch::writesStatement(command) ? hostFrom(parser) : calc::I2CHost::WebMite};
    for (const calc::InputDef &def : command.inputs) {
        const QString option = toQString(def.option);
        if (parser.isSet(option))
            request.options.emplace_back(toUtf16(option), toUtf16(parser.value(option)));
    }
    return request;
}

const char *const kBatchHelp =
    "Reads requests from standard input, one JSON object a line, and writes one line of JSON\n"
    "for each, in order: the object --json prints, with the line's number under \"line\". A\n"
    "request names a calculator's or a chip tool's command under \"action\", gives the command's\n"
    "options by name (\"host\" too, and decode's statement under \"text\"), each value a string,\n"
    "and may set \"decimal-separator\":\n"
    "  {\"action\": \"shunt-current\", \"millivolts\": \"50\", \"ohms\": \"0.001\"}\n"
    "  {\"action\": \"decode\", \"text\": \"&H08,&H00\", \"shunt\": \"0.002\"}\n"
    "A line that is no valid request gets an answer with no action, an error that names its\n"
    "fault, its line number and the key at fault, if one is:\n"
    "  {\"action\": null, \"error\": \"...\", \"fields\": [], \"line\": 3, \"option\": \"ohms\"}\n"
    "and the lines after it still run; a blank line gets no answer, but counts. Exit status 1\n"
    "when any request failed, 2 when standard input could not be read.";

int runBatchCommand(const QStringList &arguments, const calc::TFormatSettings &settings)
{
    CommandLine commandLine("[global options] batch", kBatchSummary + "\n\n" + kBatchHelp);
    if (commandLine.parseOptionsOrShowHelp(arguments))
        return 0;
    return runBatch(stdin, stdout, settings);
}

// Runs the action or tool that `command` names with its own arguments (the program's path
// first).
int runCommand(const QString &command, const QStringList &arguments, const calc::TFormatSettings &settings,
               bool json)
{
    if (command == kBatchCommand)
        return runBatchCommand(arguments, settings);
    if (command == kChipCommand)
        return runChipCommand(arguments, settings, json);
    if (const batch::ToolDef *tool = batch::findTool(toUtf16(command)))
        return runToolCommand(*tool, arguments, settings, json);
    const calc::ActionDef *action = calc::findAction(command.toStdString());
    if (!action)
        throw UsageError{"unknown command '" + command + "'"};
    const ConsoleOptions console;
    const std::unique_ptr<CommandLine> commandLine = actionCommandLine(*action);
    const std::optional<batch::ActionRequest> request = commandRequest(*action, arguments, settings, console, *commandLine);
    if (!request)
        return 0;
    const QCommandLineParser &parser = commandLine->parser();
    const bool send = batch::writesStatement(*action) && parser.isSet(kSend);
    if (batch::writesStatement(*action) && !send)
        for (const QCommandLineOption &option : console.all())
            if (parser.isSet(option))
                throw UsageError{"--" + option.names().first() + " is for --send: give --send too", {},
                                 option.names().first()};
    if (send && request->host != calc::I2CHost::WebMite)
        throw UsageError{"--send writes through a WebMite's console: leave --host out", {}, "host"};

    const batch::ActionOutcome outcome = [&] {
        try {
            return batch::runAction(*request);
        } catch (const batch::RequestError &e) {
            throw UsageError::from(e);
        }
    }();
    if (json) {
        writeOutput(stdout, QByteArray::fromStdString(batch::actionAnswer(action->command, outcome) + '\n'));
    } else {
        writeOutput(stdout, textLines(outcome));
        if (outcome.error) {
            writeMessage(outcome.option ? "--" + toQString(*outcome.option) + ": " + toQString(*outcome.error)
                                        : toQString(*outcome.error));
            const QString note = separatorNote(request->options, outcome.option, *outcome.error,
                                               settings.DecimalSeparator);
            if (!note.isEmpty())
                writeMessage(note);
        }
    }
    if (outcome.error)
        return kFailed;
    if (send) {
        // The statement is the action's last write.
        return sendStatement(toQString(outcome.fields.writes().back().second), console, parser, false, json);
    }
    return 0;
}

int run(const QStringList &arguments)
{
    const GlobalOptions globals;
    CommandLine commandLine(
        "[global options] command [options]",
        "Runs one of Velmora's INA226 calculators with the same texts the window takes.\n\n" + commandList());
    for (const QCommandLineOption &option : globals.all())
        commandLine.addOption(option);
    QCommandLineParser &parser = commandLine.parser();
    commandLine.endOptionsAtFirstArgument();
    parser.addPositionalArgument("command", "The calculator to run.", "command [options]");

    commandLine.parse(arguments);
    const QStringList positional = parser.positionalArguments();
    // --help and --version stand alone: anything after them is an argument too many.
    if ((commandLine.helpAsked() || parser.isSet(globals.version)) && !positional.isEmpty())
        throw UsageError{"unexpected argument '" + positional.first() + "'"};
    if (commandLine.helpAsked()) {
        writeOutput(stdout, commandLine.helpText());
        return 0;
    }
    if (parser.isSet(globals.version)) {
        writeOutput(stdout, (QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n')
                                .toUtf8());
        return 0;
    }

    if (positional.isEmpty())
        throw UsageError{"no command given"};
    calc::TFormatSettings settings = systemFormatSettings();
    if (parser.isSet(globals.separator))
        settings.DecimalSeparator = decimalSeparatorFrom(parser.value(globals.separator));

    const QString &command = positional.first();
    const bool known = command == kBatchCommand || command == kChipCommand || batch::findTool(toUtf16(command))
                       || calc::findAction(command.toStdString());
    try {
        return runCommand(command, QStringList{arguments.first()} + positional.mid(1), settings,
                          parser.isSet(globals.json));
    } catch (UsageError &e) {
        // A fault in the command's part points at the command's own help (or at its
        // subcommand's, where it named one).
        if (known && !e.aboutGlobalOptions && e.command.isEmpty())
            e.command = command;
        throw;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    keepClosedStreamsFailing();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("velmora-cli");
    QCoreApplication::setApplicationVersion(VELMORA_VERSION);
    try {
        return run(programArguments(argc, argv));
    } catch (const UsageError &e) {
        const QString help = e.command.isEmpty() ? "velmora-cli --help" : "velmora-cli " + e.command + " --help";
        writeMessage(e.message + "\nTry '" + help + "'.");
        return kUsageError;
    } catch (const WriteError &e) {
        writeMessage(e.message);
        return kFailed;
    }
}
