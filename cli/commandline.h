#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

// The options that come before the command.
struct GlobalOptions {
    QCommandLineOption separator{"decimal-separator",
                                 "Decimal separator to read and write (default: from the regional settings).", "C"};
    QCommandLineOption json{"json", "Print one JSON object instead of text."};
    QCommandLineOption version{{"v", "version"}, "Show the version."};

    QList<QCommandLineOption> all() const { return {separator, json, version}; }
};

// A QCommandLineParser as velmora-cli uses it, for the global options and for each command's:
// -h and --help, the usage line naming the program, usage errors in one style, and no option
// taken as another option's value.
class CommandLine {
public:
    // `usage` follows "Usage: velmora-cli ".
    CommandLine(const QString &usage, const QString &description);

    void addOption(const QCommandLineOption &option);
    // Options end at the first argument that is none; the rest are the command's.
    void endOptionsAtFirstArgument();
    QCommandLineParser &parser() { return m_parser; }

    // Parses `arguments` (the program's path first) or throws a UsageError. A command's
    // parser that meets a global option says that it goes before the command.
    void parse(const QStringList &arguments);

    // As parse(), for a command that takes options alone: an argument is a usage error. True
    // when the user asked for help, which it then printed, and the command has nothing more to do.
    bool parseOptionsOrShowHelp(const QStringList &arguments);

    bool helpAsked() const { return m_parser.isSet(m_help); }
    QByteArray helpText() const;

private:
    void refuseOptionsAsValues(const QStringList &arguments) const;
    QStringList unknownAsTyped(const QStringList &arguments) const;

    QCommandLineParser m_parser;
    QList<QCommandLineOption> m_options;
    QCommandLineOption m_help;
    QString m_usage;
    bool m_optionsEndAtFirstArgument = false;
};
