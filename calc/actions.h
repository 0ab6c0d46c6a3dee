#pragma once

#include <span>
#include <string_view>

#include "calc/fields.h"
#include "calc/modulevariables.h"

namespace calc {

using ActionFunction = void (*)(Fields &, ModuleVariables &);

// One panel's action: the velmora-cli subcommand that runs it, the window's handler name,
// and the function. A failing step raises an ECalcError; fields written before it stay.
struct ActionDef {
    std::string_view command;
    std::string_view handler;
    ActionFunction run;
};

std::span<const ActionDef> actions();
const ActionDef *findAction(std::string_view command);

} // namespace calc
