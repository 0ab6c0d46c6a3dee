#include "cli/commandline.h"

#include "cli/output.h"
#include "cli/usageerror.h"

namespace {

QString dashed(const QString &name)
{
    return (name.size() == 1 ? "-" : "--") + name;
}

// Whether `argument` names one of `options` ("--name", "--name=TEXT", "-n"), and which.
const QCommandLineOption *namedOption(const QString &argument, const QList<QCommandLineOption> &options)
{
    const QString spelled = argument.section('=', 0, 0);
    for (const QCommandLineOption &option : options)
        for (const QString &name : option.names())
            if (spelled == dashed(name))
                return &option;
    return nullptr;
}

// Qt's messages ("Unknown option 'x'.") in velmora-cli's style ("unknown option 'x'").
QString plainMessage(QString message)
{
    if (message.endsWith('.'))
        message.chop(1);
    if (!message.isEmpty())
        message[0] = message[0].toLower();
    return message;
}

} // namespace

// Not Qt's own help option: that brings --help-all, which would only add the Qt toolkit's
// options, none of any use to velmora-cli.
CommandLine::CommandLine(const QString &usage, const QString &description)
    : m_help({"h", "help"}, "Show this help.")
    , m_usage(usage)
{
    m_parser.setApplicationDescription(description);
    addOption(m_help);
}

void CommandLine::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
    m_options.append(option);
}

void CommandLine::endOptionsAtFirstArgument()
{
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    m_optionsEndAtFirstArgument = true;
}

void CommandLine::parse(const QStringList &arguments)
{
    refuseOptionsAsValues(arguments);
    if (m_parser.parse(arguments))
        return;
    for (const QString &unknown : m_parser.unknownOptionNames())
        for (const QCommandLineOption &global : GlobalOptions().all())
            if (global.names().contains(unknown))
                throw UsageError{.message = dashed(unknown) + " is a global option: give it before the command",
                                 .aboutGlobalOptions = true};
    if (const QStringList unknown = unknownAsTyped(arguments); !unknown.isEmpty())
        throw UsageError{(unknown.size() == 1 ? "unknown option '" : "unknown options '") + unknown.join("', '") + "'"};
    throw UsageError{plainMessage(m_parser.errorText())};
}

// The arguments that name no option of this command line, as they were typed ("--shnt",
// "-x", or "-xv" when one of its letters is no option), not the bare names Qt gives.
QStringList CommandLine::unknownAsTyped(const QStringList &arguments) const
{
    const auto takesValue = [](const QCommandLineOption *option) { return !option->valueName().isEmpty(); };
    QStringList unknown;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == "--" || (m_optionsEndAtFirstArgument && !argument.startsWith('-')))
            break;
        if (!argument.startsWith('-') || argument == "-")
            continue;
        if (const QCommandLineOption *option = namedOption(argument, m_options)) {
            if (takesValue(option) && !argument.contains('='))
                ++i;
            continue;
        }
        if (argument.startsWith("--")) {
            unknown << argument.section('=', 0, 0);
            continue;
        }
        // A word of single-letter options, the last of which may take the rest as its value.
        for (qsizetype k = 1; k < argument.size(); ++k) {
            const QCommandLineOption *option = namedOption(QString("-") + argument[k], m_options);
            if (!option) {
                unknown << argument;
                break;
            }
            if (takesValue(option)) {
                if (k + 1 == argument.size())
                    ++i;
                break;
            }
        }
    }
    return unknown;
}

bool CommandLine::parseOptionsOrShowHelp(const QStringList &arguments)
{
    parse(arguments);
    if (!m_parser.positionalArguments().isEmpty())
        throw UsageError{"unexpected argument '" + m_parser.positionalArguments().first() + "'"};
    if (!helpAsked())
        return false;
    writeOutput(stdout, helpText());
    return true;
}

QByteArray CommandLine::helpText() const
{
    const QString text = m_parser.helpText();
    return ("Usage: velmora-cli " + m_usage + text.mid(text.indexOf('\n'))).toUtf8();
}

// QCommandLineParser takes whatever follows an option that wants a value as that value, so
// `--shunt --address &H41` would make "--address" the shunt's text. A value that names one of
// the options must be joined to its option with '='.
void CommandLine::refuseOptionsAsValues(const QStringList &arguments) const
{
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "--" || (m_optionsEndAtFirstArgument && !arguments[i].startsWith('-')))
            return;
        const QCommandLineOption *option = namedOption(arguments[i], m_options);
        if (!option || option->valueName().isEmpty() || arguments[i].contains('='))
            continue;
        const QString &value = arguments[i + 1];
        if (namedOption(value, m_options))
            throw UsageError{QString("missing value after '%1' ('%2' is an option; %1=%2 gives it as the value)")
                                 .arg(arguments[i], value)};
        ++i;
    }
}
