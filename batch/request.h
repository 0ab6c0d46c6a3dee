#pragma once

#include <string_view>
#include <variant>

#include "batch/actionrun.h"
#include "batch/toolrun.h"

namespace batch {

// One batch line as a request: a JSON object with a calculator's or a chip tool's command
// under "action", entry texts under the command's option names and, if the line wants
// another than `defaults` has, the decimal separator under "decimal-separator"; for a
// command that writes a statement, the I2C host under "host", as --host takes it; decode's
// statement or byte pair under "text". Every value a string.
//   {"action": "shunt-current", "millivolts": "50", "ohms": "0.001"}
//   {"action": "decode", "text": "&H08,&H00", "shunt": "0.002"}
// A line that is not such an object is a RequestError that names what is wrong with it; the
// keys are taken in code point order, so of two faulty values the one under the first key is
// named. The option names themselves are checked when the request runs.
using Request = std::variant<ActionRequest, ToolRequest>;
Request parseRequest(std::string_view line, const calc::TFormatSettings &defaults);

} // namespace batch
