#pragma once

#include <span>
#include <string_view>

// What velmora-cli offers: one subcommand per panel action, each option naming the field
// whose text (or list entry) it supplies. An omitted option leaves the field at the
// panel's start text, or a list with nothing selected.
struct OptionDef {
    std::string_view option; // without the leading "--"
    std::string_view field;  // the field's object name
    std::string_view description;
};

struct CommandDef {
    std::string_view command; // also the action's command in calc/actions
    std::string_view summary;
    std::span<const OptionDef> options;
};

std::span<const CommandDef> commands();
const CommandDef *findCommand(std::string_view command);
