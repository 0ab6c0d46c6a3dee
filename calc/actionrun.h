#pragma once

#include <optional>
#include <string>

#include "calc/actions.h"
#include "calc/fields.h"
#include "calc/ina226/i2chosts.h"
#include "calc/modulevariables.h"

namespace calc {

// How a run ended at a failing step: the error dialog's text, and the field the step worked
// on, named where it failed ("Edit2"); empty when no one field is to blame.
struct ActionFailure {
    std::u16string text;
    std::string field;

    bool operator==(const ActionFailure &) const = default;
};

// Runs a panel's action the one way every front end does: the window on its widgets,
// velmora-cli, batch mode and the page on a panel in memory. Its statements are written for
// the host; each write reaches the panel at once, so a failing step leaves the writes before
// it. Nothing when the action ran to its end.
//   runAction(*findAction("shunt-current"), panel, vars) with Edit10 "0" gives
//   {"Floating point division by zero.", "Edit10"}
std::optional<ActionFailure> runAction(const ActionDef &action, Fields &panel, ModuleVariables &vars,
                                       I2CHost host = I2CHost::WebMite);

} // namespace calc
