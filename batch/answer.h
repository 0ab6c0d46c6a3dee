#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/actionrun.h"
#include "batch/toolrun.h"

namespace batch {

// What one action wrote, the error dialog's text when it failed and the option that caused
// the failure, as the object that --json prints, in one line of compact JSON without its
// line break:
//   {"action", "error", "fields": [{"key", "name", "text"}], "option"}
// each field by its key for scripts and its name in the window. Batch mode adds the request's
// line number under "line".
std::string actionAnswer(std::string_view command, const ActionOutcome &outcome,
                         std::optional<long> line = std::nullopt);

// What a chip tool found, likewise:
//   {"action", "error", "fields": [{"caption", "key", "name", "text"}], "notes": [...],
//    "option", "warnings": [...]}
// each field by its key for scripts (as the calculators' are, "current_lsb"), its name
// ("current-lsb") and its caption, the line's title in the text output ("Current LSB");
// the notes say what the statement's form for the host leaves out.
std::string toolAnswer(std::string_view command, const ToolOutcome &outcome, std::optional<long> line = std::nullopt);

} // namespace batch
