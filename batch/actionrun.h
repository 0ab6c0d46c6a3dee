#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/actions.h"
#include "calc/ina226/i2chosts.h"
#include "calc/memoryfields.h"
#include "calc/number/formatsettings.h"
#include "calc/panels.h"

namespace batch {

// One run of an action, from velmora-cli's command line or from a batch line: entry texts by
// option name (without "--"), the separators to read and write with and the I2C host its
// statement is written for.
struct ActionRequest {
    const calc::ActionDef *action = nullptr;
    std::vector<std::pair<std::u16string, std::u16string>> options;
    calc::TFormatSettings settings;
    calc::I2CHost host = calc::I2CHost::WebMite;
};

struct ActionOutcome {
    calc::MemoryFields fields;         // what the action wrote, in order
    std::optional<std::u16string> error; // the error dialog's text when it failed
    // The option whose entry the failing step worked on, when one was: the text the action
    // could not read as a number, or the divisor of a division that failed.
    std::optional<std::u16string> option;
};

// Sets each option's text (a list option selects its entry), runs the action and keeps what
// it wrote. An option the action does not take, or an entry its list does not hold, is a
// RequestError that names the option.
ActionOutcome runAction(const ActionRequest &request);

// Whether the action writes an I2C statement, and so takes a host.
bool writesStatement(const calc::ActionDef &action);

// A list's entries in its order, each quoted, for help and usage messages:
//   "1", "4", "16"
std::u16string quotedEntries(const calc::ControlDef &list);

} // namespace batch
