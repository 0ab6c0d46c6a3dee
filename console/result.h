#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/readback.h"

namespace console {

// Time as the transport's clock gives it, in milliseconds; only differences matter.
using Millis = std::int64_t;

enum class Operation { Identify, Read, Write, Watch, Interrupt };

// What went wrong, for a front end that words or places it its own way; the result's message
// says it for people.
enum class Failure {
    None,
    NoAnswer,         // nothing came back: wrong port, no power, or a silent program
    ProgramRunning,   // output but no prompt
    ConnectionLost,   // the transport closed, or the Pico fell silent
    NoChip,           // MM.I2C 1: no acknowledge at the address (or one beyond 7 bits)
    BusTimeout,       // MM.I2C 2: the transfer timed out
    WrongChip,        // the identification registers do not read an INA226's IDs
    NoPins,           // the bus is not open and the user gave no pins to open it with
    WrongPins,        // the pins given cannot carry the channel, or there is no such channel
    PicoError,        // the Pico answered with an error line
    UnexpectedAnswer, // an echo or answer that is not what was asked for
    ReadBackDiffers,  // the register does not read what was written
    BadStatement,     // a statement Velmora does not send
    Busy,             // another request is still running
    Interrupted,      // the user interrupted the request
    BreakIgnored,     // Ctrl-C did not bring the prompt back
};

struct RegisterValue {
    std::uint8_t pointer = 0;
    std::uint16_t value = 0;

    bool operator==(const RegisterValue &) const = default;
};

// The answer to one request (or, for a watch, to one reading).
struct Result {
    Operation operation = Operation::Identify;
    // When it was complete, on the transport's clock.
    Millis at = 0;
    Failure failure = Failure::None;
    // For a failure: what failed and what to do, in a sentence or two.
    std::u16string message;
    // The registers read, in the order asked: identification reads FEh and FFh, a watch 01h
    // to 04h. A failed request keeps those read before the failure.
    std::vector<RegisterValue> registers;
    // A write's checks, with what each register read.
    std::vector<ReadBack> readBack;
    // What Velmora did besides (the bus it opened and closed, IDs overruled).
    std::vector<std::u16string> notes;

    bool ok() const { return failure == Failure::None; }
};

// One line of the exchange as a terminal would have shown it: what Velmora typed, and what the
// Pico printed (its echo after "> "), only printable ASCII.
struct TranscriptLine {
    bool fromPico = false;
    std::string text;

    bool operator==(const TranscriptLine &) const = default;
};

} // namespace console
