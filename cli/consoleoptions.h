#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <optional>

#include "console/target.h"
#include "link/consoleaddress.h"

// The options that reach a WebMite's console, shared by the chip commands and by --send on the
// calculators that make a statement.
struct ConsoleOptions {
    QCommandLineOption port{"port", "The Pico's USB serial port: /dev/ttyACM0, or COM3 on Windows.", "DEVICE"};
    QCommandLineOption telnet{"telnet", "The Pico's telnet console in place of --port (port 23 unless given).",
                              "HOST[:PORT]"};
    QCommandLineOption sda{"sda", "The bus's SDA pin, as GP4: with --scl, leave to open a bus that is not open.",
                           "GPn"};
    QCommandLineOption scl{"scl", "The bus's SCL pin, as GP5.", "GPn"};
    QCommandLineOption channel{"channel", "The Pico's I2C channel: 1 (I2C, the default) or 2 (I2C2).", "N"};
    QCommandLineOption interrupt{"interrupt", "Stop a program running on the Pico first (Ctrl-C)."};
    QCommandLineOption dryRun{"dry-run", "Print the console lines it would send, and send nothing."};

    QList<QCommandLineOption> all() const { return {port, telnet, sda, scl, channel, interrupt, dryRun}; }

    // --port or --telnet, exactly one; nothing for a dry run that names neither.
    std::optional<ConsoleAddress> address(const QCommandLineParser &parser) const;
    // --sda and --scl together, or neither.
    std::optional<console::I2CPins> pins(const QCommandLineParser &parser) const;
    int channelNumber(const QCommandLineParser &parser) const;
};
