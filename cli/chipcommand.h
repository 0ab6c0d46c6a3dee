#pragma once

#include <QStringList>

#include "calc/number/formatsettings.h"

// velmora-cli chip: the INA226 on a WebMite's bus, through its console. `arguments` are the
// command's own, the program's path first:
//   chip ports                                  the serial ports there are
//   chip read  --port DEVICE                    every register, decoded
//   chip write --port DEVICE "STATEMENT"        write, then read back and compare
//   chip watch --port DEVICE [--interval S] [--count N]
int runChipCommand(const QStringList &arguments, const calc::TFormatSettings &settings, bool json);

// The summary in velmora-cli's list of commands.
extern const char *const kChipSummary;

#include <QCommandLineParser>

#include "cli/consoleoptions.h"

// Writes a statement to the chip and checks that it reads back, for chip write and for --send
// on the calculators; prints what happened, or with --dry-run the console lines it would send
// and sends nothing. 0 when written and read back, 1 when not.
int sendStatement(const QString &statement, const ConsoleOptions &options, const QCommandLineParser &parser,
                  bool force, bool json);
