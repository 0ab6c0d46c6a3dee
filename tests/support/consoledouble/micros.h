#pragma once

#include <chrono>

namespace consoledouble {

// The double's clock: time since some start the caller chooses, passed into every call, so
// the core does no I/O and tests control time exactly.
using Micros = std::chrono::microseconds;

} // namespace consoledouble
