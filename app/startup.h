#pragma once

#include <QString>
#include <QStringList>

// The directory that is current now, exactly as the system reports it, in native separators:
// "/" at the root, "/home/ann/velmora" elsewhere.
QString currentDirectory();

// The application title: the executable's file name without its directory, cut at its first
// full stop, every character after the first in lower case.
//   applicationTitle("/opt/MY CALC.EXE") gives "My calc"; "velmora.new.exe" gives "velmora".
QString applicationTitle(const QString &executablePath);

// Where Help looks for velmora.chm when the folder Velmora started in has none. An installed
// Velmora looks in the folder the installation put the help in, found from the program's
// own place so that any prefix works: "/usr/bin/velmora" gives "/usr/share/velmora/velmora.chm".
// Velmora run in the build folder it was built in looks at the build's own copy instead.
QStringList helpFallbacks(const QString &executablePath);

// What the application needs before its window is made: the window font and the hint
// timing. Debian's fonts-wine installs a Tahoma where fontconfig does not
// look, so it is loaded from there when present; otherwise the toolkit substitutes a face.
void prepareApplication();
