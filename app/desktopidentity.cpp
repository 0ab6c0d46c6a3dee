#include "app/desktopidentity.h"

#include <QApplication>
#include <QIcon>

void setDesktopIdentity()
{
    // The PNGs rendered from the icon's SVG, built in as resources: no SVG renderer needed.
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(QLatin1StringView(kDesktopId)),
                     QSize(size, size));
    QApplication::setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QLatin1StringView(kDesktopId));
}
