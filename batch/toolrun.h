#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/ina226/i2chosts.h"
#include "calc/ina226/toolreport.h"
#include "calc/number/formatsettings.h"

namespace batch {

struct ToolRequest;

// An option of a chip tool: its name (without "--", and as a batch request's key), the
// placeholder and text of its help.
struct ToolOption {
    std::string_view name;
    std::string_view valueName;
    std::u16string description;
    bool required = false;
};

// velmora-cli's commands that work on the chip rather than on a panel, decode and reading, as
// the command line, batch mode and the page's node entry all take them.
struct ToolDef {
    std::string_view command;
    std::string_view summary;     // one line, for the list of commands
    std::u16string description;   // what the command's help says under its usage line
    // The text the tool reads besides its options (decode's statement): the command's
    // argument, a request's "text"; empty when it reads none.
    std::string_view argument;
    std::u16string argumentDescription;
    std::u16string argumentMissing; // "decode needs <this>"
    std::vector<ToolOption> options;
    bool takesHost = false;
    calc::ToolReport (*run)(const ToolRequest &request);
};

std::span<const ToolDef> tools();
const ToolDef *findTool(std::u16string_view command);

// One run of a tool: its argument, its options' texts by name, the separators to read and
// write with and the host its statement is written for.
struct ToolRequest {
    const ToolDef *tool = nullptr;
    std::optional<std::u16string> argument;
    std::vector<std::pair<std::u16string, std::u16string>> options;
    calc::TFormatSettings settings;
    calc::I2CHost host = calc::I2CHost::WebMite;

    // The text of the option with this name, when it was given.
    std::optional<std::u16string> option(std::string_view name) const;
};

struct ToolOutcome {
    calc::ToolReport report;
    std::optional<std::u16string> error; // the error dialog's text when it failed
    // The option whose value the failing step worked on, when one did; none when the
    // statement itself cannot be read.
    std::optional<std::u16string> option;
};

// Runs the tool on the request. An option the tool does not take, a required one left out,
// no argument for a tool that reads one, or a value that is none of an option's choices
// (calc::EToolOptionError) is a RequestError that names the option.
ToolOutcome runTool(const ToolRequest &request);

} // namespace batch
