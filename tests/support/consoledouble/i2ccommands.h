#pragma once

#include <string_view>

#include "tests/support/consoledouble/statementcontext.h"

namespace consoledouble {

// The statements that drive the I2C bus, with the firmware's checks in the firmware's order.
// Each takes the text after its keyword.

// SETPIN sda, scl, I2C | I2C2 (either pin first); SETPIN pin, OFF
void runSetpin(std::string_view arguments, StatementContext &context);

// I2C (channel 0) or I2C2 (channel 1): OPEN speed, timeout | CLOSE |
// WRITE addr, option, sendlen, data... | READ addr, option, rcvlen, rcvbuf | CHECK addr
void runI2c(int channel, std::string_view arguments, StatementContext &context);

// OPTION SYSTEM I2C sda, scl [, SLOW | FAST]: raises or asks for the restart.
void runOption(std::string_view arguments, StatementContext &context);

} // namespace consoledouble
