#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include "app/hints.h"

namespace {

// The window writes nothing in bold, so only the regular face is loaded: each face costs
// fontconfig a scan of the whole file at start-up.
constexpr const char *kTahomaFile = "/usr/share/wine/fonts/tahoma.ttf";

void loadWindowFonts()
{
    if (QFileInfo::exists(QString::fromLatin1(kTahomaFile)))
        QFontDatabase::addApplicationFont(QString::fromLatin1(kTahomaFile));
}

} // namespace

QString currentDirectory()
{
    return QDir::toNativeSeparators(QDir::currentPath());
}

QStringList helpFallbacks(const QString &executablePath)
{
    const QString folder = QFileInfo(executablePath).absolutePath();
    if (folder == QStringLiteral(VELMORA_BUILD_PROGRAM_DIR))
        return {QStringLiteral(VELMORA_BUILD_HELP_FILE)};
    return {QDir::cleanPath(folder + QStringLiteral("/" VELMORA_INSTALLED_HELP_DIR_FROM_PROGRAM "/velmora.chm"))};
}

QString applicationTitle(const QString &executablePath)
{
    const QString fileName = QFileInfo(executablePath).fileName();
    const QString stem = fileName.left(fileName.indexOf(u'.'));
    return stem.left(1) + stem.mid(1).toLower();
}

void prepareApplication()
{
    loadWindowFonts();
    QApplication::setStyle(Hints::createStyle());
}
