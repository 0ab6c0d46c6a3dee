#include "cli/commands.h"

#include <array>

namespace {

constexpr std::array<OptionDef, 2> kCalibration{{
    {"shunt", "Edit2", "Shunt resistance in ohms."},
    {"address", "Edit14", "The chip's I2C address as BASIC text."},
}};

constexpr std::array<CommandDef, 1> kCommands{{
    {"calibration", "Calibration register from the shunt resistance.", kCalibration},
}};

} // namespace

std::span<const CommandDef> commands() { return kCommands; }

const CommandDef *findCommand(std::string_view command)
{
    for (const CommandDef &def : kCommands)
        if (def.command == command)
            return &def;
    return nullptr;
}
