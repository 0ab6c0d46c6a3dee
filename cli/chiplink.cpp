#include "cli/chiplink.h"

#include "cli/output.h"
#include "qtbridge/texts.h"

namespace {

// The session notices silence within about a second and a slow transfer within two; a
// result always comes well before this, which only guards against a transport that hangs.
constexpr int kResultLimitMs = 30000;

} // namespace

console::Result failedResult(console::Operation operation, console::Failure failure, const QString &message)
{
    console::Result result;
    result.operation = operation;
    result.failure = failure;
    result.message = toUtf16(message);
    return result;
}

ChipLink::ChipLink(const ConsoleOptions &options, const QCommandLineParser &parser)
{
    QString error;
    if (!m_link.open(*options.address(parser), &error)) {
        m_failure = failedResult(console::Operation::Identify, console::Failure::NoAnswer, error);
        return;
    }
    if (parser.isSet(options.interrupt)) {
        const console::Result stopped = run([](ConsoleLink &link) { link.interrupt(); });
        if (!stopped.ok())
            m_failure = stopped;
    }
}

console::Result ChipLink::run(const std::function<void(ConsoleLink &)> &start)
{
    start(m_link);
    return next();
}

console::Result ChipLink::next()
{
    if (const std::optional<console::Result> result = m_link.waitForResult(kResultLimitMs))
        return *result;
    return failedResult(console::Operation::Read, console::Failure::ConnectionLost,
                        "The Pico's console stopped answering. Check its cable or network, and try again.");
}

void printPlannedLines(const std::vector<std::string> &lines, bool interrupt)
{
    QString out;
    if (interrupt)
        out += "(Ctrl-C)\n";
    for (const std::string &line : lines)
        out += line.empty() ? QString("(carriage return)\n") : QString::fromStdString(line) + '\n';
    writeOutput(stdout, out.toUtf8());
}

void printNotesAndFailure(const console::Result &result)
{
    for (const std::u16string &note : result.notes)
        writeMessage("note: " + toQString(note));
    if (!result.ok())
        writeMessage(toQString(result.message));
}
