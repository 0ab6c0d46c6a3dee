#pragma once

#include <QStringList>

#include <functional>
#include <span>
#include <string_view>

#include "calc/ina226/toolreport.h"
#include "calc/number/formatsettings.h"
#include "cli/commandline.h"

// velmora-cli's commands that work on the chip rather than on a panel: decode and reading.
struct ChipTool {
    std::string_view command;
    std::string_view summary;
    // Runs with the command's own arguments, the program's name first; gives the exit status.
    int (*run)(const QStringList &arguments, const calc::TFormatSettings &settings, bool json);
};

std::span<const ChipTool> chipTools();
const ChipTool *findChipTool(std::string_view command);

int runDecodeCommand(const QStringList &arguments, const calc::TFormatSettings &settings, bool json);
int runReadingCommand(const QStringList &arguments, const calc::TFormatSettings &settings, bool json);

// For the commands: parses their options; false when --help was asked for, which it has
// answered as the panel commands do.
bool parseToolCommandLine(CommandLine &commandLine, const QStringList &arguments);
// Runs a tool, prints its report or its failure, and gives the exit status (0 or 1).
int reportTool(std::string_view command, bool json, const std::function<calc::ToolReport()> &tool);
