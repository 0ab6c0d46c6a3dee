#pragma once

#include <QStringList>

#include "batch/toolrun.h"
#include "calc/number/formatsettings.h"

// One of velmora-cli's commands that work on the chip (batch::tools(): decode, reading), with
// the command's own arguments, the program's name first: its options and argument from the
// tool's table, then the report as text or JSON, or its help. Gives the exit status: 0, or 1
// when the tool failed (the message on standard error in text form).
int runToolCommand(const batch::ToolDef &tool, const QStringList &arguments, const calc::TFormatSettings &settings,
                   bool json);
