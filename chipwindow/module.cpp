// The chip window as a module the main window loads on first use: the one entry point.
#include "chipwindow/chipwindow.h"

extern "C" Q_DECL_EXPORT ChipConsole *velmoraCreateChipConsole(QWidget *mainWindow,
                                                               const calc::TFormatSettings &settings)
{
    return new ChipWindow(mainWindow, settings);
}
