#pragma once

#include <QString>

#include <optional>

#include "cli/clifields.h"

// Prints what one action wrote, and the error dialog's text when it failed.
// Human form: "Caption: text" per field; JSON: {"action", "fields": [{"name", "text"}], "error"}.
void printHuman(const CliFields &fields, const std::optional<QString> &error);
void printJson(std::string_view action, const CliFields &fields, const std::optional<QString> &error);
