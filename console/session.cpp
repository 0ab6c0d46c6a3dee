/*
 * Drives an MMBasic console over a byte transport to identify, read, write and watch INA226
 * registers, one request at a time. Each request becomes a Job holding a queue of Actions. next
 * sends the front action as an Exchange, and bytes passed to received become console events that
 * move the exchange on until settle or tick finds it answered, garbled or late. Each step's answer
 * has its own handler, and recover puts a redeclaration or a bus opening in front of a read that
 * failed. fail, finish and deliver close any bus the session opened, then push one Result. The
 * front end drains takeOutgoing, takeResults and takeTranscript, and calls tick by deadline.
 */
#include "console/session.h"

#include <algorithm>
#include <utility>

#include "calc/ina226/datasheet.h"
#include "calc/ina226/ina226registers.h"
#include "calc/number/errors.h"
#include "console/messages.h"

namespace console {
namespace {

// Sent on its own for FindPrompt, so that the console prints a prompt the exchange can wait for.
constexpr char kCarriageReturn = '\r';
constexpr char kBreakKey = 0x03; // Ctrl-C, MMBasic's default break key
// A front end that never takes the transcript (a program that prints forever) keeps only
// the latest lines.
constexpr std::size_t kTranscriptLimit = 2000;

// Manufacturer first, then die, which is the order the result's registers keep.
std::vector<std::uint8_t> identificationRegisters()
{
    return {calc::kManufacturerIdPointer, calc::kDieIdPointer};
}

// An empty line counts as blank, because find_first_not_of returns npos on it.
bool isBlank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// The pointer refers into the caller's output and is valid only while that output lives.
const std::string *firstError(std::span<const std::string> output)
{
    for (const std::string &line : output)
        if (isErrorLine(line))
            return &line;
    return nullptr;
}

// Used in messages; a reply made only of blank lines reads as "(nothing)".
std::string firstText(std::span<const std::string> output)
{
    for (const std::string &line : output)
        if (!isBlank(line))
            return line;
    return "(nothing)";
}

// Status 1 is no acknowledge. Every other status passed in is reported as a timeout, and callers
// only pass non-zero statuses.
Failure transferFailure(int status) { return status == 1 ? Failure::NoChip : Failure::BusTimeout; }

// A statement goes to the console as typed, so only what the line editor takes as typed.
bool isTypable(std::u16string_view text)
{
    // An empty statement passes this check, and readStatement judges it afterwards.
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x20 && c <= 0x7E; });
}

} // namespace

// Sorted by pointer whatever order the register table keeps.
std::vector<std::uint8_t> allRegisters()
{
    std::vector<std::uint8_t> pointers;
    for (const calc::RegisterDef &def : calc::ina226Registers())
        pointers.push_back(def.pointer);
    std::sort(pointers.begin(), pointers.end());
    return pointers;
}

// The readings keep this order in each watch result.
std::vector<std::uint8_t> watchRegisters()
{
    return {calc::kShuntVoltagePointer, calc::kBusVoltagePointer, calc::kPowerPointer, calc::kCurrentPointer};
}

Session::Session() : Session(Options{}) {}

Session::Session(Options options) : m_options(options) {}

// ---- requests ----------------------------------------------------------------------------

bool Session::begin(Operation operation, Millis now)
{
    // A closed connection is reported before a busy one. Either way the refusal is queued as a
    // result and no job starts.
    Result refused;
    refused.operation = operation;
    refused.at = now;
    if (m_closed) {
        refused.failure = Failure::ConnectionLost;
        refused.message = connectionClosedMessage();
    } else if (m_job) {
        refused.failure = Failure::Busy;
        refused.message = busyMessage();
    } else {
        m_job = Job{};
        m_job->operation = operation;
        m_job->result.operation = operation;
        // Anything might have been printed since the last answer, so the prompt is found first;
        // plan appends after this step.
        if (!m_atPrompt)
            m_job->actions.push_back({Step::FindPrompt, {}, {}});
        return true;
    }
    m_results.push_back(std::move(refused));
    return false;
}

namespace {

// A target no command can reach: nothing is sent.
std::optional<std::pair<Failure, std::u16string>> targetFault(const Target &target)
{
    if (target.channel != 1 && target.channel != 2)
        return std::pair{Failure::WrongPins, noChannelMessage(target.channel)};
    if (target.address > calc::kLargestI2cAddress)
        return std::pair{Failure::NoChip, beyondSevenBitsMessage(target.address)};
    if (target.pins)
        if (const std::optional<std::u16string> fault = pinFault(target.channel, *target.pins))
            return std::pair{Failure::WrongPins, wrongPinsMessage(*fault)};
    return std::nullopt;
}

Result refusal(Operation operation, Failure failure, std::u16string message, Millis now)
{
    Result result;
    result.operation = operation;
    result.at = now;
    result.failure = failure;
    result.message = std::move(message);
    return result;
}

} // namespace

// The array is declared only once per session until recover clears m_declared. readLines splits
// the pointers over lines no longer than longestCommand, and each action keeps its ReadLine so the
// answer can be matched to the pointers.
void Session::plan(const Target &target, std::span<const std::uint8_t> pointers, Step step)
{
    m_job->target = target;
    if (!m_declared)
        m_job->actions.push_back({Step::Declare, declareLine(), {}});
    for (ReadLine &line : readLines(target.channel, target.address, pointers, m_options.longestCommand))
        m_job->actions.push_back({step, line.text, std::move(line)});
}

void Session::identify(const Target &target, Millis now)
{
    // The target is checked before begin, so a bad target is refused even while another job runs,
    // and that job is left alone.
    if (const auto fault = targetFault(target)) {
        m_results.push_back(refusal(Operation::Identify, fault->first, fault->second, now));
        return;
    }
    if (!begin(Operation::Identify, now))
        return;
    plan(target, identificationRegisters(), Step::Identify);
    next(now);
}

void Session::read(const Target &target, std::span<const std::uint8_t> pointers, Millis now)
{
    if (const auto fault = targetFault(target)) {
        m_results.push_back(refusal(Operation::Read, fault->first, fault->second, now));
        return;
    }
    if (!begin(Operation::Read, now))
        return;
    plan(target, pointers, Step::Read);
    next(now);
}

void Session::write(std::u16string_view statement, std::optional<I2CPins> pins, bool force, Millis now)
{
    // The order of checks decides which failure is reported: characters, then syntax, then length,
    // then target, then busy.
    if (!isTypable(statement)) {
        m_results.push_back(refusal(Operation::Write, Failure::BadStatement,
                                    badStatementMessage(u"The statement holds a line break, a tab or a character "
                                                        u"beyond ASCII, which the console does not take as typed"),
                                    now));
        return;
    }
    calc::RegisterWrite write;
    try {
        write = calc::readStatement(statement);
    } catch (const calc::EStatementError &e) {
        m_results.push_back(refusal(Operation::Write, Failure::BadStatement, badStatementMessage(e.message()), now));
        return;
    }
    // Length is checked after parsing, so a statement that is both too long and malformed reports
    // the parse error.
    if (statement.size() > m_options.longestCommand) {
        m_results.push_back(refusal(Operation::Write, Failure::BadStatement,
                                    badStatementMessage(u"The statement is longer than the console's command line"),
                                    now));
        return;
    }
    // Channel 2 only when the statement names the second channel; the pins come from the caller.
    const Target target{write.secondChannel ? 2 : 1, write.address, pins};
    if (const auto fault = targetFault(target)) {
        m_results.push_back(refusal(Operation::Write, fault->first, fault->second, now));
        return;
    }
    if (!begin(Operation::Write, now))
        return;
    m_job->statement.assign(statement.begin(), statement.end());
    m_job->write = write;
    m_job->force = force;
    m_job->checks = checksFor(write);
    // A write identifies the chip first. checkIdentity then queues the statement and the verify
    // reads.
    plan(target, identificationRegisters(), Step::Identify);
    next(now);
}

void Session::watch(const Target &target, Millis interval, Millis now)
{
    if (const auto fault = targetFault(target)) {
        m_results.push_back(refusal(Operation::Watch, fault->first, fault->second, now));
        return;
    }
    if (!begin(Operation::Watch, now))
        return;
    m_job->interval = interval;
    // The first reading starts at once; later ones follow the interval from next.
    m_job->nextReading = now;
    plan(target, watchRegisters(), Step::Read);
    next(now);
}

void Session::stopWatch(Millis now)
{
    if (!m_job || m_job->operation != Operation::Watch)
        return;
    // Mid-reading, the reading finishes and next then goes to finish. When idle, the watch ends
    // now, and deliver pushes no result for a watch that ended without failure.
    m_job->stopping = true;
    if (!m_inFlight && m_job->actions.empty())
        finish(now);
}

void Session::interrupt(Millis now)
{
    if (m_closed) {
        m_results.push_back(refusal(Operation::Interrupt, Failure::ConnectionLost, connectionClosedMessage(), now));
        return;
    }
    if (m_job) {
        // The exchange under way is dropped without waiting for its answer.
        m_inFlight.reset();
        // An ok watch with no registers yet has no reading under way to report.
        if (m_job->operation == Operation::Watch && m_job->result.ok() && m_job->result.registers.empty()) {
            m_job.reset(); // between readings: the watch simply ends
        } else {
            m_job->result.failure = Failure::Interrupted;
            m_job->result.message = interruptedMessage();
            deliver(now);
        }
    }
    // Ctrl-C goes out whether or not a job was running. This job skips begin, so no FindPrompt
    // comes before it.
    m_job = Job{};
    m_job->operation = Operation::Interrupt;
    m_job->result.operation = Operation::Interrupt;
    m_job->actions.push_back({Step::Break, {}, {}});
    next(now);
}

// ---- the transport's side ------------------------------------------------------------------

std::string Session::takeOutgoing() { return std::exchange(m_outgoing, {}); }

std::vector<Result> Session::takeResults() { return std::exchange(m_results, {}); }

std::vector<TranscriptLine> Session::takeTranscript() { return std::exchange(m_transcript, {}); }

bool Session::busy() const { return m_job.has_value(); }

// None means the front end has nothing to time, so tick can wait for the next event.
std::optional<Millis> Session::deadline() const
{
    if (m_inFlight)
        return m_inFlight->exchange.deadline();
    if (m_job && m_job->operation == Operation::Watch && m_job->actions.empty())
        return m_job->nextReading;
    return std::nullopt;
}

void Session::received(std::string_view bytes, Millis now)
{
    // Events go first so the exchange sees lines and prompts before afterRead looks at the echo.
    // afterRead may return bytes to send, and it also runs when no bytes came.
    for (const ConsoleEvent &event : m_stream.feed(bytes))
        handle(event, now);
    if (!m_inFlight)
        return;
    m_outgoing += m_inFlight->exchange.afterRead(m_stream.echoSoFar(), !bytes.empty(), now);
    settle(now);
}

// The line runs only once the Pico has echoed it exactly: what it echoes is what it holds.
// Acts on where the exchange under way has got to.
void Session::settle(Millis now)
{
    switch (m_inFlight->exchange.state()) {
    case Exchange::State::Answered: answered(now); return;
    case Exchange::State::Garbled: {
        // ran() tells a wrong answer after a correct echo apart from an echo that never matched
        // the line.
        const Exchange &ex = m_inFlight->exchange;
        failLink(Failure::UnexpectedAnswer,
                 ex.ran() ? unexpectedAnswerMessage(ex.line(), ex.echo()) : garbledEchoMessage(ex.line(), ex.echo()),
                 now);
        return;
    }
    case Exchange::State::Typing:
    case Exchange::State::Running: return;
    }
}

void Session::connectionLost(Millis now)
{
    // From here begin and interrupt refuse every request. The job is failed directly, with no
    // attempt to close the bus.
    m_closed = true;
    m_atPrompt = false;
    if (m_job)
        failLink(Failure::ConnectionLost, connectionClosedMessage(), now);
}

void Session::tick(Millis now)
{
    // A timeout is handled before a watch reading is started.
    if (m_inFlight && now >= m_inFlight->exchange.deadline()) {
        timedOut(now);
        return;
    }
    // The next reading starts only when the watch is idle, not stopping or closing, and its time
    // has come.
    if (m_job && m_job->operation == Operation::Watch && !m_inFlight && m_job->actions.empty() &&
        !m_job->stopping && !m_job->closing && m_job->nextReading && now >= *m_job->nextReading) {
        if (!m_atPrompt) // something came in between readings: find the prompt again
            m_job->actions.push_back({Step::FindPrompt, {}, {}});
        plan(m_job->target, watchRegisters(), Step::Read);
        next(now);
    }
}

void Session::timedOut(Millis now)
{
    const Exchange &ex = m_inFlight->exchange;
    // With answerLimit 1000 and transferAllowance 500, an echoed line reports waiting 1500 and an
    // unechoed one 1000.
    const Millis waited = ex.echoed() ? m_options.answerLimit + m_options.transferAllowance : m_options.answerLimit;
    if (m_inFlight->action.step == Step::FindPrompt) {
        // Text without a prompt means a program is printing; silence means nobody answered.
        if (!ex.lastText().empty())
            failLink(Failure::ProgramRunning, programRunningMessage(ex.lastText()), now);
        else
            failLink(Failure::NoAnswer, noAnswerMessage(waited), now);
    } else if (m_inFlight->action.step == Step::Break) {
        failLink(Failure::BreakIgnored, breakIgnoredMessage(waited), now);
    } else if (ex.echoed()) {
        failLink(Failure::ConnectionLost, fellSilentMessage(ex.line(), waited), now);
    } else if (const std::optional<std::string_view> typed = m_stream.echoSoFar();
               ex.state() == Exchange::State::Typing && typed && !typed->empty()) {
        m_outgoing += ex.erasure(); // the part the editor took must not run with a later line
        failLink(Failure::UnexpectedAnswer, cutLineMessage(ex.line(), typed->size(), waited), now);
    } else {
        failLink(Failure::ConnectionLost, noEchoMessage(ex.line(), waited), now);
    }
}

// ---- exchanges -----------------------------------------------------------------------------

void Session::send(Action action, Millis now)
{
    const Exchange::Limits limits{m_options.answerLimit, m_options.transferAllowance};
    // FindPrompt and Break send a single key; every other step sends its whole command line.
    Exchange exchange = action.step == Step::FindPrompt ? Exchange::key(kCarriageReturn, now, limits)
                        : action.step == Step::Break    ? Exchange::key(kBreakKey, now, limits)
                                                        : Exchange::command(action.line, now, limits);
    m_outgoing += exchange.start();
    // The transcript shows Ctrl-C as "^C", since the byte itself is not printable.
    m_transcript.push_back({false, action.step == Step::Break ? "^C" : action.line});
    m_atPrompt = false;
    m_inFlight = InFlight{std::move(action), std::move(exchange)};
}

void Session::next(Millis now)
{
    // A no-op while an exchange is out or no job exists, so callers may call it freely.
    if (m_inFlight || !m_job)
        return;
    Job &job = *m_job;
    if (job.actions.empty()) {
        if (job.operation == Operation::Watch && !job.stopping && !job.closing && job.result.ok()) {
            // One reading done: hand it on and wait for the next one's time. A reading that
            // took longer than the interval starts the next at once rather than catching up.
            Result reading = job.result;
            reading.at = now;
            m_results.push_back(std::move(reading));
            // Only the per-reading fields are cleared; the failure stays None, so the watch
            // continues.
            job.result.registers.clear();
            job.result.notes.clear();
            // If nextReading was 1000, the interval 500 and now 1200, the next is at 1500. If now
            // were 1700, the next is 1700, and tick starts it at once.
            job.nextReading = std::max(*job.nextReading + job.interval, now);
            if (*job.nextReading <= now)
                tick(now);
            return;
        }
        finish(now);
        return;
    }
    Action action = std::move(job.actions.front());
    job.actions.pop_front();
    send(std::move(action), now);
}

void Session::handle(const ConsoleEvent &event, Millis now)
{
    if (event.kind == ConsoleEvent::Kind::Line)
        m_transcript.push_back({true, event.text});
    else if (event.kind == ConsoleEvent::Kind::Echo)
        m_transcript.push_back({true, "> " + event.text});
    // Trims from the front so the newest 2000 lines remain.
    if (m_transcript.size() > kTranscriptLimit)
        m_transcript.erase(m_transcript.begin(), m_transcript.end() - static_cast<std::ptrdiff_t>(kTranscriptLimit));

    // Only a prompt sets m_atPrompt, so text after a prompt clears it again.
    if (!m_inFlight) {
        // Nothing was asked: a program's output, or the prompt again after a reset or a
        // second Ctrl-C. Only a prompt that is the last word leaves the console ready.
        m_atPrompt = event.kind == ConsoleEvent::Kind::Prompt;
        return;
    }
    m_inFlight->exchange.take(event, now);
    settle(now);
}

void Session::answered(Millis now)
{
    // Moved out and cleared before handling, so that next can start another exchange from within
    // the handlers.
    const InFlight ex = std::move(*m_inFlight);
    m_inFlight.reset();
    m_atPrompt = true;
    Job &job = *m_job;
    const std::string *error = firstError(ex.exchange.output());
    switch (ex.action.step) {
    case Step::FindPrompt:
    case Step::Break: next(now); return;
    case Step::Declare:
        // An error that says the array is already declared counts as success.
        if (error && !isDeclared(errorMessage(*error))) {
            fail(Failure::PicoError, picoErrorMessage(ex.action.line, errorMessage(*error)), now);
            return;
        }
        m_declared = true;
        next(now);
        return;
    case Step::Identify:
    case Step::Read: answeredReads(ex, now); return;
    case Step::Verify: answeredVerify(ex, now); return;
    case Step::SetPins:
    case Step::Open:
        if (error) {
            fail(Failure::PicoError, picoErrorMessage(ex.action.line, errorMessage(*error)), now);
            return;
        }
        // Recording the opened bus is what makes finish close it. settingPins says whether the
        // session also set the pins.
        if (ex.action.step == Step::Open) {
            m_opened = OpenedBus{job.target, job.settingPins};
            job.result.notes.push_back(openedBusNote(job.target, job.settingPins));
        }
        next(now);
        return;
    case Step::Close:
    case Step::RestorePins:
        // An error while closing becomes a note; the result's failure or success stays as it was.
        if (error)
            job.result.notes.push_back(u"Closing the bus, the Pico answered " +
                                       picoErrorMessage(ex.action.line, errorMessage(*error)));
        if (ex.action.step == Step::Close)
            m_opened.reset();
        next(now);
        return;
    case Step::Statement:
        // Any non-blank output from the statement itself counts as an unexpected answer.
        if (error)
            fail(Failure::PicoError, picoErrorMessage(ex.action.line, errorMessage(*error)), now);
        else if (!std::all_of(ex.exchange.output().begin(), ex.exchange.output().end(),
                              [](const std::string &l) { return isBlank(l); }))
            fail(Failure::UnexpectedAnswer, unexpectedAnswerMessage(ex.action.line, firstText(ex.exchange.output())),
                 now);
        else
            next(now);
        return;
    }
}

void Session::answeredReads(const InFlight &done, Millis now)
{
    if (const std::string *error = firstError(done.exchange.output())) {
        const std::string message = errorMessage(*error);
        // An error that recover cannot handle becomes a Pico error.
        if (!recover(done, message, now))
            fail(Failure::PicoError, picoErrorMessage(done.action.line, message), now);
        return;
    }
    if (!takeAnswers(done.action.reads, done.exchange.output(), now))
        return;
    if (done.action.step == Step::Identify)
        checkIdentity(now);
    else
        next(now);
}

// Takes the errors a read line can be helped past: the array gone (a program ran since it was
// declared), the bus not open or its pins not set. Once each in a request.
bool Session::recover(const InFlight &done, const std::string &error, Millis now)
{
    Job &job = *m_job;
    // The retried line goes back in front, with Declare pushed after it so that it runs first.
    if (isUndeclared(error)) {
        if (job.redeclared)
            return false;
        job.redeclared = true;
        m_declared = false;
        job.actions.push_front(done.action);
        job.actions.push_front({Step::Declare, declareLine(), {}});
        next(now);
        return true;
    }
    const bool pinsNotSet = error.starts_with("Pin not set");
    if (!pinsNotSet && error != "I2C not open")
        return false;
    // With no pins given the request cannot go on. true tells the caller the failure is already
    // recorded.
    if (!job.target.pins) {
        fail(Failure::NoPins, noPinsMessage(job.target, error), now);
        return true;
    }
    // A second bus failure in the same request is not retried.
    if (job.triedOpening)
        return false;
    job.triedOpening = true;
    job.settingPins = pinsNotSet;
    const int channel = job.target.channel;
    job.actions.push_front(done.action);
    job.actions.push_front({Step::Open, openLine(channel), {}});
    // SetPins is pushed last so the order runs SetPins, Open, then the retried line.
    if (pinsNotSet)
        job.actions.push_front({Step::SetPins, setPinsLine(channel, *job.target.pins), {}});
    next(now);
    return true;
}

bool Session::takeAnswers(const ReadLine &reads, std::span<const std::string> output, Millis now)
{
    const std::optional<std::vector<ReadAnswer>> answers = readAnswers(reads, output);
    if (!answers) {
        fail(Failure::UnexpectedAnswer, unexpectedAnswerMessage(reads.text, firstText(output)), now);
        return false;
    }
    for (const ReadAnswer &answer : *answers) {
        // A failed pointer write takes precedence over the read's status.
        const int status = answer.pointerStatus != 0 ? answer.pointerStatus : answer.readStatus;
        if (status != 0) {
            fail(transferFailure(status), transferMessage(m_job->target, status), now);
            return false;
        }
        // Registers taken before a failing answer stay in the result.
        m_job->result.registers.push_back({answer.pointer, answer.value});
    }
    return true;
}

void Session::checkIdentity(Millis now)
{
    Job &job = *m_job;
    // The identification reads can span two command lines, and the check waits for the second.
    if (!job.actions.empty() && job.actions.front().step == Step::Identify) {
        next(now); // the IDs took two command lines
        return;
    }
    // A register that was never read counts as 0 and so fails the identity test.
    std::uint16_t manufacturer = 0;
    std::uint16_t die = 0;
    for (const RegisterValue &reg : job.result.registers) {
        if (reg.pointer == calc::kManufacturerIdPointer)
            manufacturer = reg.value;
        if (reg.pointer == calc::kDieIdPointer)
            die = reg.value;
    }
    const bool isIna226 = manufacturer == calc::kManufacturerId && die == calc::kDieId;
    // force only overrules the identity for a write; a read or identify with other IDs always
    // fails.
    if (!isIna226 && !(job.operation == Operation::Write && job.force)) {
        fail(Failure::WrongChip, wrongChipMessage(job.target, manufacturer, die), now);
        return;
    }
    if (job.operation == Operation::Write) {
        if (!isIna226)
            job.result.notes.push_back(forcedNote(manufacturer, die));
        job.actions.push_back({Step::Statement, job.statement, {}});
        std::vector<std::uint8_t> pointers;
        for (const ReadBack &check : job.checks)
            pointers.push_back(check.pointer);
        // The verify lines use kStatusQuery, whose line first reports the status of the user's
        // write.
        for (ReadLine &line : readLines(job.target.channel, job.target.address, pointers, m_options.longestCommand,
                                        kStatusQuery))
            job.actions.push_back({Step::Verify, line.text, std::move(line)});
    }
    next(now);
}

void Session::answeredVerify(const InFlight &done, Millis now)
{
    if (const std::string *error = firstError(done.exchange.output())) {
        fail(Failure::PicoError, picoErrorMessage(done.action.line, errorMessage(*error)), now);
        return;
    }
    std::span<const std::string> output = done.exchange.output();
    if (done.action.line.starts_with(kStatusQuery)) {
        // The first answer is the status of the user's write itself.
        while (!output.empty() && isBlank(output.front()))
            output = output.subspan(1);
        const std::optional<std::vector<long>> status =
            output.empty() ? std::nullopt : numbersOf(output.front());
        // The status must be one number from 0 to 2; anything else is an unexpected answer.
        if (!status || status->size() != 1 || (*status)[0] < 0 || (*status)[0] > 2) {
            fail(Failure::UnexpectedAnswer, unexpectedAnswerMessage(done.action.line, firstText(output)), now);
            return;
        }
        if ((*status)[0] != 0) {
            const int code = static_cast<int>((*status)[0]);
            fail(transferFailure(code), transferMessage(m_job->target, code), now);
            return;
        }
        output = output.subspan(1);
    }
    if (!takeAnswers(done.action.reads, output, now))
        return;
    // The read-back is compared only once the last verify line has answered.
    if (m_job->actions.empty())
        checkReadBack(now);
    else
        next(now);
}

void Session::checkReadBack(Millis now)
{
    Job &job = *m_job;
    const ReadBack *differs = nullptr;
    // Each check takes the value of the last register read at its pointer.
    for (ReadBack &check : job.checks) {
        for (const RegisterValue &reg : job.result.registers)
            if (reg.pointer == check.pointer)
                check.actual = reg.value;
        job.result.readBack.push_back(check);
        if (!differs && !check.matches())
            differs = &job.result.readBack.back();
    }
    if (differs) {
        const ReadBack first = *differs;
        fail(Failure::ReadBackDiffers, readBackMessage(first), now);
        return;
    }
    next(now);
}

// ---- endings -------------------------------------------------------------------------------

void Session::fail(Failure failure, std::u16string message, Millis now)
{
    // Clearing the queue and setting stopping keeps a watch from starting another reading before
    // finish.
    Job &job = *m_job;
    job.result.failure = failure;
    job.result.message = std::move(message);
    job.actions.clear();
    job.stopping = true;
    finish(now);
}

void Session::failLink(Failure failure, std::u16string message, Millis now)
{
    // The link is treated as unusable, so nothing is closed. m_opened stays set, and a later
    // request that reaches finish closes that bus.
    m_inFlight.reset();
    m_atPrompt = false;
    m_job->result.failure = failure;
    m_job->result.message = std::move(message);
    deliver(now);
}

void Session::finish(Millis now)
{
    Job &job = *m_job;
    // closing makes the second call, after the close actions have run, go on to deliver.
    if (m_opened && !job.closing) {
        // The console answers: close what Velmora opened, and set the pins again when they
        // were set before it came.
        job.closing = true;
        const OpenedBus opened = *m_opened;
        job.actions.push_back({Step::Close, closeLine(opened.target.channel), {}});
        if (!opened.setPins && opened.target.pins)
            job.actions.push_back(
                {Step::RestorePins, setPinsLine(opened.target.channel, *opened.target.pins), {}});
        next(now);
        return;
    }
    deliver(now);
}

void Session::deliver(Millis now)
{
    Job &job = *m_job;
    // A watch that ended without failure pushes no final result, because each reading was already
    // handed on.
    const bool watchEnded = job.operation == Operation::Watch && job.result.ok();
    if (!watchEnded) {
        job.result.at = now;
        m_results.push_back(std::move(job.result));
    }
    m_job.reset();
}

} // namespace console
