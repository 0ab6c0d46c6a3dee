#include <QApplication>
#include <QIcon>
#include <cstdio>

#include <memory>

#include "app/chmhelpviewer.h"
#include "app/form1.h"
#include "app/startup.h"

namespace {

// Each size is read from the executable's resources only when it is first drawn.
QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/io.github.velmora.Velmora.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("velmora is a desktop program and needs a display, but neither DISPLAY nor\n"
                    "WAYLAND_DISPLAY is set. Start it from a desktop session, or under a virtual\n"
                    "X server: xvfb-run -a velmora\n",
                    stderr);
        return 1;
    }
    QApplication application(argc, argv);
    // Recorded before the window exists; nothing changes the current directory afterwards.
    const QString Pathname1 = currentDirectory();
    prepareApplication();
    QApplication::setWindowIcon(applicationIcon());
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.velmora.Velmora"));

    TForm1 Form1(Pathname1, applicationTitle(QCoreApplication::applicationFilePath()));
    Form1.setHelpViewerFactory([] { return std::make_unique<ChmHelpViewer>(); });
    Form1.show();
    return application.exec();
}
