#pragma once

#include <QStringList>

// The program's arguments as typed, the program's path first. Each is decoded on its own
// (UTF-8 on POSIX systems), keeping a byte order mark at its start, which
// QCoreApplication::arguments() would drop: a text is read as a batch line's value is, where
// such a mark is a character like any other. Windows hands the arguments over as UTF-16,
// which Qt keeps as they are.
QStringList programArguments(int argc, char *argv[]);
