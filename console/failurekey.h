#pragma once

#include <string>

#include "console/result.h"

namespace console {

// A failure's name in JSON answers, the same for velmora-cli and the page: "no-chip" for
// Failure::NoChip, empty for Failure::None.
std::string failureKey(Failure failure);

} // namespace console
