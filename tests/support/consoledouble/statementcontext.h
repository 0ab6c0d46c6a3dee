#pragma once

#include <cstdint>
#include <optional>

#include "tests/support/consoledouble/consoleoutput.h"
#include "tests/support/consoledouble/expression.h"
#include "tests/support/consoledouble/i2cports.h"
#include "tests/support/consoledouble/micros.h"
#include "tests/support/consoledouble/picopins.h"
#include "tests/support/consoledouble/variabletable.h"

namespace consoledouble {

// OPTION SYSTEM I2C's settings, kept over the restart the option causes.
struct SystemI2c {
    PicoPin sda;
    PicoPin scl;
    bool slow = false;
};

// What a statement works on: the interpreter's state, and its clock, which a statement moves
// on by the time it takes.
struct StatementContext {
    VariableTable &variables;
    I2cPorts &ports;
    std::int64_t &mmI2c;
    Micros &clock;
    ConsoleOutput &output;
    std::optional<SystemI2c> &restartWith; // set by OPTION SYSTEM I2C

    ExpressionEnvironment environment() const { return {variables, mmI2c}; }
};

} // namespace consoledouble
