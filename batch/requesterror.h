#pragma once

#include <string>

namespace batch {

// A request that cannot run as it was given (no JSON, an unknown action or option, a value no
// option takes): its line's answer names the fault and the option or key at fault, and
// velmora-cli's command line stops with exit status 2.
struct RequestError {
    std::u16string message;
    std::u16string option = {}; // empty when no one option is at fault
};

} // namespace batch
