#pragma once

#include <QString>
#include <functional>

#include "calc/number/formatsettings.h"

class QWidget;

// What the main window asks of the chip window. The chip window and the serial and network
// libraries it needs live in a module of their own, loaded on the first use of the Chip menu,
// so the main window's start-up does not pay for them.
class ChipConsole {
public:
    virtual ~ChipConsole() = default;

    // Shows the chip window and brings it to the front.
    virtual void showWindow() = 0;
    // The console Velmora is connected to ("/dev/ttyACM0"), or empty when it is not.
    virtual QString connection() const = 0;
    // Writes the statement and reads it back; the chip window shows how it went.
    virtual void send(const QString &statement) = 0;

    // What the correction panels take from the chip, or the failure's message.
    struct Readings {
        QString oldCalibration;
        QString displayedCurrent;
        QString displayedVolts;
        QString error;
    };
    // Reads the calibration register and several current and bus readings; `shunt` and
    // `multiplier` are the panels' texts. `done` runs once, when the readings are in.
    virtual void readForCorrections(const QString &shunt, const QString &multiplier,
                                    std::function<void(const Readings &)> done) = 0;
};

// The module's one entry point, found by name when the module is loaded.
using CreateChipConsole = ChipConsole *(*)(QWidget *mainWindow, const calc::TFormatSettings &settings);
#define VELMORA_CREATE_CHIP_CONSOLE "velmoraCreateChipConsole"
