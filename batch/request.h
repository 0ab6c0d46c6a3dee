#pragma once

#include <string_view>

#include "batch/actionrun.h"

namespace batch {

// One batch line as a request: a JSON object with the action's command under "action", entry
// texts under the action's option names and, if the line wants another than `defaults` has,
// the decimal separator under "decimal-separator"; for an action that writes a statement,
// the I2C host under "host", as --host takes it. Every value a string.
//   {"action": "shunt-current", "millivolts": "50", "ohms": "0.001"}
// A line that is not such an object is a RequestError that names what is wrong with it. The
// option names themselves are checked when the request runs.
ActionRequest parseRequest(std::string_view line, const calc::TFormatSettings &defaults);

} // namespace batch
