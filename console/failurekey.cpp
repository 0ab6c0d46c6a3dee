/*
 * Maps each Failure to the fixed hyphenated key used in JSON answers; Failure::None maps to an
 * empty key.
 */
#include "console/failurekey.h"

namespace console {

std::string failureKey(Failure failure)
{
    switch (failure) {
    case Failure::None: return "";
    case Failure::NoAnswer: return "no-answer";
    case Failure::ProgramRunning: return "program-running";
    case Failure::ConnectionLost: return "connection-lost";
    case Failure::NoChip: return "no-chip";
    case Failure::BusTimeout: return "bus-timeout";
    case Failure::WrongChip: return "wrong-chip";
    case Failure::NoPins: return "no-pins";
    case Failure::WrongPins: return "wrong-pins";
    case Failure::PicoError: return "pico-error";
    case Failure::UnexpectedAnswer: return "unexpected-answer";
    case Failure::ReadBackDiffers: return "read-back-differs";
    case Failure::BadStatement: return "bad-statement";
    case Failure::Busy: return "busy";
    case Failure::Interrupted: return "interrupted";
    case Failure::BreakIgnored: return "break-ignored";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer; it
    // gets the same empty key as Failure::None.
    return "";
}

} // namespace console
