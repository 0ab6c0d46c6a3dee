#pragma once

#include <QCommandLineParser>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/consoleoptions.h"
#include "console/result.h"
#include "link/consolelink.h"

// velmora-cli's side of a console link: opens what the options name, stops a running program
// first when --interrupt asks, runs one request at a time to its result, and says what
// failed on standard error.
class ChipLink {
public:
    ChipLink(const ConsoleOptions &options, const QCommandLineParser &parser);

    // The link is open (and the program stopped, where asked); otherwise failure() says why.
    bool ready() const { return !m_failure; }
    const std::optional<console::Result> &failure() const { return m_failure; }

    // Starts a request on the link and waits for its result.
    console::Result run(const std::function<void(ConsoleLink &)> &start);
    // The next result of a request in progress (a watch's next reading).
    console::Result next();
    ConsoleLink &link() { return m_link; }

private:
    ConsoleLink m_link;
    std::optional<console::Result> m_failure;
};

// A result that is no success, as the transport or the session reported it.
console::Result failedResult(console::Operation operation, console::Failure failure, const QString &message);

// --dry-run's output: each console line, a bare carriage return shown as "(carriage return)",
// after a Ctrl-C where --interrupt asked for one.
void printPlannedLines(const std::vector<std::string> &lines, bool interrupt);

// On standard error: each note, then the failure's message.
void printNotesAndFailure(const console::Result &result);
