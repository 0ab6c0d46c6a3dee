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
    // The option that caused the failure, when one did: the text the action could not read as
    // a number, or the one entry that, set to a text that works, lets the action run to its
    // end while any other entry set so does not (the divisor of a division by zero).
    std::optional<std::u16string> option;
};

// Sets each option's text (a list option selects its entry), runs the action and keeps what
// it wrote; after a failure, runs it again with one entry at a time set to a text that works
// to find the option at fault. An option the action does not take, or an entry its list does
// not hold, is a RequestError that names the option.
ActionOutcome runAction(const ActionRequest &request);

// Whether the action writes an I2C statement, and so takes a host.
bool writesStatement(const calc::ActionDef &action);

// A list's entries in its order, each quoted, for help and usage messages:
//   "1", "4", "16"
std::u16string quotedEntries(const calc::ControlDef &list);

} // namespace batch
