#pragma once

#include <QString>

#include <optional>
#include <string_view>

#include "calc/ina226/toolreport.h"

// Prints what a chip tool found, and the error dialog's text when it failed.
// Text: "Caption: text" per line, then "Warning: text" per warning; the error on standard
// error. JSON: batch::toolAnswer's line, the option null unless one option's value is the
// cause. A failed write throws WriteError.
void printToolHuman(const calc::ToolReport &report, const std::optional<QString> &error);
void printToolJson(std::string_view command, const calc::ToolReport &report, const std::optional<QString> &error,
                   const std::optional<QString> &option);
