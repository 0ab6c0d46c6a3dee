// The chip page's link to a Pico: one console::Session for the port the page opened with Web
// Serial, as the window's link keeps one for its serial port. The page's transport
// (chipserial.js) hands over the bytes it reads with the time (performance.now()), writes what
// velmora_chip_pump gives under "outgoing" and calls velmora_chip_tick at its "deadline";
// requests go over as JSON and results come back as JSON. What the Pico prints reaches the
// page only as the session's results and transcript, never as its bytes.
#include <emscripten/emscripten.h>

#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "batch/jsonreader.h"
#include "batch/jsonwriter.h"
#include "batch/texts.h"
#include "calc/ina226/currentlsb.h"
#include "calc/ina226/ina226registers.h"
#include "calc/ina226/statementdecoder.h"
#include "calc/number/fraction.h"
#include "console/correctionreadings.h"
#include "console/pins.h"
#include "console/plannedlines.h"
#include "console/session.h"
#include "web/chipanswers.h"
#include "web/pagesettings.h"

namespace {

using batch::JsonValue;
using console::Millis;

// A reading a second, as velmora-cli chip watch takes them unless told otherwise.
constexpr Millis kWatchInterval = 1000;

// A request the page should not have made, or with a field that does not read: why, and the
// request's key for that field (the page marks it), or none.
struct RequestFault {
    std::u16string message;
    std::string option;
};

// The session and what the page needs besides it: the context readings are decoded in, a
// watch that waits for the calibration read before it, and what the page has yet to take.
struct PageChip {
    console::Session session;
    console::ReadingContext context;
    // A read of the calibration in progress that a watch waits for; the watch's target
    // until it starts, nothing once it was stopped before it started.
    bool readingForWatch = false;
    std::optional<console::Target> watchTarget;
    // Readings for the correction panels in progress: the calibration read first, then a
    // watch until there are enough; the texts they are worked out with.
    struct Corrections {
        console::Target target;
        std::u16string shunt;
        std::u16string multiplier;
        console::CorrectionSamples samples;
        bool watching = false;
    };
    std::optional<Corrections> corrections;
    JsonValue::Array results;
    JsonValue::Array transcript;
};

std::optional<PageChip> chip;
std::string answer;

const char *handOver(const JsonValue &json)
{
    answer = json.compact();
    return answer.c_str();
}

const char *requestAnswer(const RequestFault &fault)
{
    return handOver(JsonValue::object(
        {{"error", fault.message},
         {"option", fault.option.empty() ? JsonValue() : JsonValue(batch::widened(fault.option))}}));
}

const char *started() { return handOver(JsonValue::object({{"error", JsonValue()}, {"option", JsonValue()}})); }

// Anything that escapes (memory running out) is answered in the shape of a request's fault,
// rather than left to abort the module.
template <typename Work>
const char *guarded(Work work)
{
    try {
        return work();
    } catch (const std::exception &e) {
        return requestAnswer({u"Velmora could not answer: " + batch::widened(e.what()), {}});
    }
}

Millis millis(double pageTime) { return static_cast<Millis>(std::llround(pageTime)); }

// The request's text under `key`; empty when it has none.
std::u16string field(const batch::JsonLine &request, std::string_view key)
{
    const batch::JsonMember *member = request.find(batch::widened(key));
    if (!member)
        return {};
    if (!member->string)
        throw RequestFault{u"'" + member->key + u"' takes a text", std::string(key)};
    return *member->string;
}

std::string ascii(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The pins from "sda" and "scl", both or neither: the user's leave to open a bus that is not
// open. Whether they can carry the channel is checked where the channel is known.
std::optional<console::I2CPins> pinsFrom(const batch::JsonLine &request)
{
    const std::u16string sda = field(request, "sda");
    const std::u16string scl = field(request, "scl");
    if (sda.empty() && scl.empty())
        return std::nullopt;
    if (sda.empty() || scl.empty())
        throw RequestFault{u"Give both pins, SDA and SCL, or neither", sda.empty() ? "sda" : "scl"};
    const std::optional<console::I2CPins> pins = console::readPins(ascii(sda) + ',' + ascii(scl));
    if (!pins)
        throw RequestFault{u"'" + sda + u"' and '" + scl + u"' are no pins such as GP4 and GP5", "sda"};
    return pins;
}

console::Target targetFrom(const batch::JsonLine &request)
{
    console::Target target;
    const std::u16string channel = field(request, "channel");
    if (channel == u"2")
        target.channel = 2;
    else if (!channel.empty() && channel != u"1")
        throw RequestFault{u"'" + channel + u"' is no I2C channel: 1 or 2", "channel"};
    const std::u16string address = field(request, "address");
    if (!address.empty()) {
        try {
            target.address = calc::readAddress(address);
        } catch (const calc::ECalcError &e) {
            throw RequestFault{e.message(), "address"};
        }
    }
    target.pins = pinsFrom(request);
    if (target.pins)
        if (const std::optional<std::u16string> fault = console::pinFault(target.channel, *target.pins))
            throw RequestFault{*fault, "sda"};
    return target;
}

// The shunt the current and power registers are read with; none where the field is empty.
std::optional<std::u16string> shuntFrom(const batch::JsonLine &request)
{
    const std::u16string shunt = field(request, "shunt");
    if (shunt.empty())
        return std::nullopt;
    try {
        calc::requirePositiveShunt(calc::Fraction::fromText(shunt, pageSettings()));
    } catch (const calc::ECalcError &e) {
        throw RequestFault{e.message(), "shunt"};
    }
    return shunt;
}

// What the session says of a statement before it sends anything: a statement it does not
// send, or pins that cannot carry its channel. A session of its own asks, so the page's
// confirmation and the write refuse exactly the same statements.
std::optional<RequestFault> statementFault(std::u16string_view statement, std::optional<console::I2CPins> pins)
{
    console::Session trial;
    trial.write(statement, pins, false, 0);
    for (const console::Result &result : trial.takeResults())
        if (!result.ok())
            return RequestFault{result.message, result.failure == console::Failure::WrongPins ? "sda" : "statement"};
    return std::nullopt;
}

// The lines a write types where all goes well, for the page to show before it asks.
const char *plannedWrite(const batch::JsonLine &request)
{
    const std::u16string statement = field(request, "statement");
    if (const std::optional<RequestFault> fault = statementFault(statement, pinsFrom(request)))
        throw *fault;
    JsonValue::Array lines;
    for (const std::string &line :
         console::plannedWriteLines(statement, console::Session::Options{}.longestCommand))
        lines.push_back(batch::widened(line));
    return handOver(JsonValue::object({{"error", JsonValue()},
                                       {"option", JsonValue()},
                                       {"statement", statement},
                                       {"lines", std::move(lines)}}));
}

// The calibration in force, from what was read or read back: current and power are read
// with it.
void noteCalibration(const console::Result &result)
{
    for (const console::RegisterValue &reg : result.registers)
        if (reg.pointer == calc::kCalibrationPointer)
            chip->context.calibration = reg.value;
    for (const console::ReadBack &check : result.readBack)
        if (check.pointer == calc::kCalibrationPointer)
            chip->context.calibration = check.actual;
}

// One result while reading for the corrections: the calibration starts the watch, each
// reading is gathered, and the last of them, or a failure, gives the page its answer.
void gatherCorrections(const console::Result &result, Millis now)
{
    PageChip &page = *chip;
    PageChip::Corrections &corrections = *page.corrections;
    if (!result.ok()) {
        page.results.push_back(correctionsAnswer(result));
        page.corrections.reset();
        return;
    }
    if (!corrections.watching) {
        corrections.samples.calibration = result.registers.front().value;
        corrections.watching = true;
        page.session.watch(corrections.target, console::kCorrectionReadingInterval, now);
        return;
    }
    if (!corrections.samples.add(result))
        return;
    page.session.stopWatch(now);
    try {
        page.results.push_back(correctionsAnswer(console::correctionReadings(
            corrections.samples, corrections.shunt, corrections.multiplier, pageSettings())));
    } catch (const calc::ECalcError &e) {
        page.results.push_back(correctionsAnswer(e.message()));
    }
    page.corrections.reset();
}

// Takes the session's results and transcript for the page; the calibration read before a
// watch starts the watch instead, and reading for the corrections gives one answer at its end.
void collect(Millis now)
{
    PageChip &page = *chip;
    for (console::Result &result : page.session.takeResults()) {
        noteCalibration(result);
        if (page.corrections && result.operation == console::Operation::Interrupt) {
            // Ctrl-C between two readings ends the watch without a result of its own
            page.results.push_back(correctionsAnswer(u"Interrupted before enough readings came: nothing to fill in"));
            page.corrections.reset();
        } else if (page.corrections) {
            gatherCorrections(result, now);
            continue;
        }
        if (page.readingForWatch && result.operation == console::Operation::Read) {
            page.readingForWatch = false;
            const std::optional<console::Target> target = std::exchange(page.watchTarget, std::nullopt);
            if (result.ok()) {
                if (target)
                    page.session.watch(*target, kWatchInterval, now);
                continue;
            }
            result.operation = console::Operation::Watch; // the watch failed before its first reading
        }
        page.results.push_back(resultAnswer(result, page.context));
    }
    for (JsonValue &line : transcriptAnswer(page.session.takeTranscript()))
        page.transcript.push_back(std::move(line));
}

// Reading for the corrections, its texts checked before anything is sent: the current register
// is read with the shunt, the bus register with the multiplier.
void startCorrections(const batch::JsonLine &request, Millis now)
{
    PageChip &page = *chip;
    const console::Target target = targetFrom(request);
    const std::optional<std::u16string> shunt = shuntFrom(request);
    if (!shunt)
        throw RequestFault{u"Give the shunt resistance: the current register is read with it", "shunt"};
    const std::u16string multiplier = field(request, "multiplier");
    try {
        calc::Fraction::fromText(multiplier, pageSettings());
    } catch (const calc::ECalcError &e) {
        throw RequestFault{e.message(), "multiplier"};
    }
    page.context.address = target.address;
    page.context.shunt = shunt;
    page.context.settings = pageSettings();
    page.corrections = PageChip::Corrections{target, *shunt, multiplier, {}, false};
    const std::uint8_t calibration[] = {calc::kCalibrationPointer};
    page.session.read(target, calibration, now);
}

const char *startRequest(const batch::JsonLine &request, Millis now)
{
    const std::u16string action = field(request, "action");
    if (action == u"plan")
        return plannedWrite(request);
    if (!chip)
        throw RequestFault{u"Connect to the Pico first", {}};
    PageChip &page = *chip;
    if (action == u"stop" && page.corrections) {
        throw RequestFault{u"Reading for the corrections ends by itself in a moment; Interrupt stops it now", {}};
    } else if (action == u"stop") {
        if (page.watchTarget)
            page.watchTarget.reset();
        else
            page.session.stopWatch(now);
    } else if (action == u"interrupt") {
        page.watchTarget.reset();
        page.session.interrupt(now);
    } else if (page.session.busy()) {
        throw RequestFault{u"The Pico is still busy with the last request: wait for it, or interrupt it", {}};
    } else if (action == u"read" || action == u"watch") {
        const console::Target target = targetFrom(request);
        page.context.address = target.address;
        page.context.shunt = shuntFrom(request);
        page.context.settings = pageSettings();
        if (action == u"read") {
            page.session.read(target, console::allRegisters(), now);
        } else {
            page.readingForWatch = true;
            page.watchTarget = target;
            const std::uint8_t calibration[] = {calc::kCalibrationPointer};
            page.session.read(target, calibration, now);
        }
    } else if (action == u"corrections") {
        startCorrections(request, now);
    } else if (action == u"write") {
        const std::u16string statement = field(request, "statement");
        const std::optional<console::I2CPins> pins = pinsFrom(request);
        if (const std::optional<RequestFault> fault = statementFault(statement, pins))
            throw *fault;
        const std::u16string force = field(request, "force");
        if (!force.empty() && force != u"yes")
            throw RequestFault{u"'force' is \"yes\" to write to a chip whose IDs are not an INA226's, or left out",
                               "force"};
        page.context.address = calc::readStatement(statement).address;
        page.context.settings = pageSettings();
        page.session.write(statement, pins, force == u"yes", now);
    } else {
        throw RequestFault{u"'" + action + u"' is no request of the chip's", "action"};
    }
    collect(now);
    return started();
}

} // namespace

extern "C" {

// A new session for a port just opened; the last one, and all it had not handed over, is
// dropped.
EMSCRIPTEN_KEEPALIVE void velmora_chip_open()
{
    chip.emplace();
    chip->context.settings = pageSettings();
}

// The bytes the port gave, at the page's time in milliseconds.
EMSCRIPTEN_KEEPALIVE void velmora_chip_received(const char *bytes, int length, double now)
{
    if (!chip)
        return;
    chip->session.received(std::string_view(bytes, static_cast<std::size_t>(length)), millis(now));
    collect(millis(now));
}

// The deadline the last pump gave has come.
EMSCRIPTEN_KEEPALIVE void velmora_chip_tick(double now)
{
    if (!chip)
        return;
    chip->session.tick(millis(now));
    collect(millis(now));
}

// The port closed or failed: the request in progress fails, and every later one.
EMSCRIPTEN_KEEPALIVE void velmora_chip_lost(double now)
{
    if (!chip)
        return;
    chip->session.connectionLost(millis(now));
    collect(millis(now));
}

// A request as one line of JSON, every value a text:
//   {"action": "read" | "watch", "address": "&H40", "channel": "1", "sda": "GP0", "scl": "GP1",
//    "shunt": "0.0025"}, the pins optional and both or neither, the shunt optional
//   {"action": "plan" | "write", "statement": "I2C WRITE ...", "sda", "scl"}: "plan" gives the
//    lines the write types under "lines", and sends nothing; a write with "force": "yes"
//    writes to a chip whose IDs are not an INA226's, as the user insisted
//   {"action": "corrections", "address", "channel", "sda", "scl", "shunt", "multiplier": "0.00125"}
//    reads the calibration and a few readings, and answers what the correction panels take
//    from the program, the shunt and the multiplier required
//   {"action": "stop"} ends a watch, {"action": "interrupt"} sends Ctrl-C
// Answers {"error": null, "option": null} once the request started (its result comes through
// velmora_chip_pump), or why it did not, with the key of the field at fault under "option".
EMSCRIPTEN_KEEPALIVE const char *velmora_chip_request(const char *line, int length, double now)
{
    return guarded([&] {
        const batch::JsonLine request = batch::readJsonLine(std::string_view(line, static_cast<std::size_t>(length)));
        if (request.fault || !request.isObject)
            return requestAnswer({u"A chip request is a JSON object", {}});
        try {
            return startRequest(request, millis(now));
        } catch (const RequestFault &fault) {
            return requestAnswer(fault);
        }
    });
}

// What the page has to do and show since the last call:
//   {"outgoing": the bytes to write (each character's code one byte), "results": [...],
//    "transcript": [...], "deadline": the page's time to call velmora_chip_tick, or null,
//    "busy": whether a request (or a watch) is in progress}
// the results and transcript as chipanswers.h gives them.
EMSCRIPTEN_KEEPALIVE const char *velmora_chip_pump()
{
    return guarded([] {
        if (!chip)
            return handOver(JsonValue::object({{"outgoing", u""},
                                               {"results", JsonValue::Array()},
                                               {"transcript", JsonValue::Array()},
                                               {"deadline", JsonValue()},
                                               {"busy", JsonValue::boolean(false)}}));
        PageChip &page = *chip;
        const std::optional<Millis> deadline = page.session.deadline();
        return handOver(JsonValue::object(
            {{"outgoing", bytesText(page.session.takeOutgoing())},
             {"results", std::exchange(page.results, {})},
             {"transcript", std::exchange(page.transcript, {})},
             {"deadline", deadline ? JsonValue(std::int64_t{*deadline}) : JsonValue()},
             {"busy", JsonValue::boolean(page.session.busy() || page.readingForWatch || page.corrections)}}));
    });
}

} // extern "C"
