#include <QApplication>

#include <memory>
#include <optional>

#include "app/chipmenu.h"
#include "helpviewer/chmhelpviewer.h"
#include "app/desktopidentity.h"
#include "app/form1.h"
#include "app/helpandversion.h"
#include "app/platformstart.h"
#include "app/startup.h"

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = answerHelpOrVersion(argc, argv))
        return *status;
    const std::unique_ptr<QApplication> application = startApplication(argc, argv);
    // Recorded before the window exists; nothing changes the current directory afterwards.
    const QString Pathname1 = currentDirectory();
    prepareApplication();
    setDesktopIdentity();

    TForm1 Form1(Pathname1, applicationTitle(QCoreApplication::applicationFilePath()));
    Form1.setHelpFallbacks(helpFallbacks(QCoreApplication::applicationFilePath()));
    Form1.setHelpViewerFactory([] { return std::make_unique<ChmHelpViewer>(); });
    Form1.chipMenu().setFactory([&Form1](QWidget *mainWindow, const calc::TFormatSettings &settings) {
        QString error;
        ChipConsole *chip = loadChipConsole(mainWindow, settings, &error);
        if (!chip)
            Form1.errorDialog().show(&Form1, error);
        return chip;
    });
    Form1.show();
    return QApplication::exec();
}
