#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "calc/ina226/i2chosts.h"

// --host, on every command that prints an I2C statement: which program the statement is
// written for. Unknown names are usage errors that list the known ones.
QCommandLineOption hostOption();
calc::I2CHost hostFrom(const QCommandLineParser &parser);
