#pragma once

#include <string>
#include <vector>

#include "batch/jsonwriter.h"
#include "calc/ina226/toolreport.h"
#include "console/readback.h"
#include "console/result.h"

namespace batch {

// The parts of an answer about the chip, the same in velmora-cli's --json and on the chip page.

// Texts as a JSON array.
JsonValue textList(const std::vector<std::u16string> &texts);

// A decoded register's lines: [{"key": "current", "caption": "Current", "text": "2.5 A"}].
JsonValue registerFields(const calc::ToolReport &report);

// A write's checks: [{"pointer": 5, "expected": 2048, "actual": 2048, "matches": true}].
JsonValue readBackChecks(const std::vector<console::ReadBack> &checks);

// How a request ended, appended to MEMBERS: "error" (its message, or null), "failure"
// (console::failureKey, or null) and "notes".
void appendOutcome(JsonValue::Members &members, const console::Result &result);

} // namespace batch
