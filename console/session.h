#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/ina226/statementdecoder.h"
#include "console/basiclines.h"
#include "console/consolestream.h"
#include "console/exchange.h"
#include "console/result.h"
#include "console/target.h"

namespace console {

// Talks to a WebMite's console for Velmora: finds the prompt, types command lines, reads their
// echo and answers, and turns them into results. It does no I/O of its own and keeps no
// clock: the transport (a serial port, a telnet socket, Web Serial) hands it the bytes it
// receives and the time, sends what takeOutgoing() gives, and calls tick() when deadline()
// comes. Nothing blocks and nothing sleeps.
//
// One request at a time: identify, read, write, watch or interrupt. Each starts by finding
// the prompt (a carriage return, then "> ") unless the last answer ended at one. A command
// line runs only once the Pico has echoed it exactly (see exchange.h). A program that prints
// without giving a prompt is reported, never stopped: only interrupt() sends Ctrl-C. When an I2C command answers that the bus is not open or its pins are not set, and
// the target names pins, the session sets the pins and opens the bus, and closes what it
// opened when the request ends. A write is sent only after the chip at its address read an
// INA226's IDs (or the caller insisted), and is reported done only when the register reads
// back what was written.
//
// A transport that closes calls connectionLost(); the session is then done with, and a new
// connection takes a new Session.
class Session {
public:
    struct Options {
        // The longest command line typed: the WebMite's line editor takes 254 characters.
        std::size_t longestCommand = 250;
        // The Pico echoes what it is sent at once; no echo or prompt within this is a lost
        // connection (or, finding the prompt, no answer or a running program).
        Millis answerLimit = 1000;
        // Added to the wait for a command's answer: one transfer on a bus opened with
        // I2C OPEN 100,1000 may take a second before MM.I2C reports its time-out.
        Millis transferAllowance = 1000;
    };

    Session();
    explicit Session(Options options);

    // Reads the identification registers (FEh, FFh) at the target and checks they are an
    // INA226's: 5449h and 2260h.
    void identify(const Target &target, Millis now);
    // Reads the registers, in the order given; several to a command line.
    void read(const Target &target, std::span<const std::uint8_t> pointers, Millis now);
    // Writes a statement as a panel printed it ("I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"),
    // exactly as given, to the channel and address it names, after identifying the chip there;
    // `force` writes to a chip whose IDs are not an INA226's. The result's readBack holds
    // what the register read afterwards.
    void write(std::u16string_view statement, std::optional<I2CPins> pins, bool force, Millis now);
    // Reads shunt voltage, bus voltage, power and current (01h to 04h) every `interval`, one
    // result a reading, until stopWatch() or a failure (whose result ends it). A reading
    // that takes longer than the interval is followed by the next at once. After stopWatch()
    // the reading under way is not handed on, the bus is closed if the watch opened it, and
    // busy() turns false without a result of its own.
    void watch(const Target &target, Millis interval, Millis now);
    void stopWatch(Millis now);
    // Ctrl-C: stops the program running on the Pico, or the request in progress (whose result
    // then says so), and waits for the prompt.
    void interrupt(Millis now);

    // The transport's side.
    std::string takeOutgoing();
    void received(std::string_view bytes, Millis now);
    void tick(Millis now);
    void connectionLost(Millis now);
    // When tick() is due next; nothing while the session waits for nothing.
    std::optional<Millis> deadline() const;

    // A request is in progress (a watch until it has stopped).
    bool busy() const;
    std::vector<Result> takeResults();
    std::vector<TranscriptLine> takeTranscript();

private:
    enum class Step { FindPrompt, Break, Declare, Identify, Read, SetPins, Open, Close, RestorePins, Statement, Verify };
    struct Action {
        Step step;
        std::string line;
        ReadLine reads;
    };
    // The action whose exchange is under way.
    struct InFlight {
        Action action;
        Exchange exchange;
    };
    struct Job {
        Operation operation = Operation::Identify;
        Target target;
        Result result;
        std::deque<Action> actions;
        bool triedOpening = false;
        bool redeclared = false;
        bool settingPins = false;
        bool closing = false;
        // A write: the statement and its checks.
        std::string statement;
        calc::RegisterWrite write;
        bool force = false;
        std::vector<ReadBack> checks;
        // A watch: the interval, the next reading's time, and a stop asked for.
        Millis interval = 0;
        std::optional<Millis> nextReading;
        bool stopping = false;
    };
    // What Velmora opened: closed again with this channel, the pins set again when they were
    // set before.
    struct OpenedBus {
        Target target;
        bool setPins = false;
    };

    bool begin(Operation operation, Millis now);
    void plan(const Target &target, std::span<const std::uint8_t> pointers, Step step);
    void next(Millis now);
    void send(Action action, Millis now);
    void handle(const ConsoleEvent &event, Millis now);
    void settle(Millis now);
    void timedOut(Millis now);
    void answered(Millis now);
    void answeredReads(const InFlight &done, Millis now);
    void answeredVerify(const InFlight &done, Millis now);
    bool recover(const InFlight &done, const std::string &error, Millis now);
    bool takeAnswers(const ReadLine &reads, std::span<const std::string> output, Millis now);
    void checkIdentity(Millis now);
    void checkReadBack(Millis now);
    void fail(Failure failure, std::u16string message, Millis now);
    void failLink(Failure failure, std::u16string message, Millis now);
    void finish(Millis now);
    void deliver(Millis now);

    Options m_options;
    ConsoleStream m_stream;
    std::string m_outgoing;
    std::vector<Result> m_results;
    std::vector<TranscriptLine> m_transcript;
    std::optional<Job> m_job;
    std::optional<InFlight> m_inFlight;
    std::optional<OpenedBus> m_opened;
    bool m_atPrompt = false;
    bool m_declared = false;
    bool m_closed = false;
};

// Every register of the INA226, in pointer order: 00h to 07h, FEh, FFh.
std::vector<std::uint8_t> allRegisters();
// The four a watch reads: shunt voltage, bus voltage, power, current.
std::vector<std::uint8_t> watchRegisters();

} // namespace console
