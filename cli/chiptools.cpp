#include "cli/chiptools.h"

#include <array>
#include <optional>

#include "calc/dialogtext.h"
#include "cli/output.h"
#include "cli/toolprint.h"
#include "cli/usageerror.h"
#include "qtbridge/texts.h"

namespace {

constexpr std::array<ChipTool, 2> kTools{{
    {"decode", "What an I2C WRITE statement or a byte pair writes into the chip.", runDecodeCommand},
    {"reading", "The registers the chip reports for a true current and bus voltage.", runReadingCommand},
}};

} // namespace

std::span<const ChipTool> chipTools() { return kTools; }

const ChipTool *findChipTool(std::string_view command)
{
    for (const ChipTool &tool : kTools)
        if (tool.command == command)
            return &tool;
    return nullptr;
}

bool parseToolCommandLine(CommandLine &commandLine, const QStringList &arguments)
{
    commandLine.parse(arguments);
    if (!commandLine.helpAsked())
        return true;
    writeOutput(stdout, commandLine.helpText());
    return false;
}

int reportTool(std::string_view command, bool json, const std::function<calc::ToolReport()> &tool)
{
    calc::ToolReport report;
    std::optional<QString> error;
    std::optional<QString> option;
    try {
        report = tool();
    } catch (const calc::ECalcError &e) {
        error = toQString(calc::DialogText(e.message()));
        if (const auto *toolError = dynamic_cast<const calc::EToolError *>(&e); toolError && !toolError->input().empty())
            option = toQString(toolError->input());
    }
    if (json)
        printToolJson(command, report, error, option);
    else
        printToolHuman(report, error && option ? "--" + *option + ": " + *error : error);
    return error ? 1 : 0;
}
