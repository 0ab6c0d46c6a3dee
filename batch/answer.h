#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/actionrun.h"
#include "calc/ina226/toolreport.h"

namespace batch {

// What one action wrote, the error dialog's text when it failed and the option that failed
// to read, as the object that --json and batch mode print, in one line of compact JSON
// without its line break:
//   {"action", "error", "fields": [{"key", "name", "text"}], "option"}
// each field by its key for scripts and its name in the window.
std::string actionAnswer(std::string_view command, const ActionOutcome &outcome);

// What a chip tool found, the error dialog's text when it failed and the option whose value
// caused it, likewise:
//   {"action", "error", "fields": [{"name", "text"}], "option", "warnings": [...]}
std::string toolAnswer(std::string_view command, const calc::ToolReport &report,
                       const std::optional<std::u16string> &error, const std::optional<std::u16string> &option);

} // namespace batch
