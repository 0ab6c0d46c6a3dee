#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/support/consoledouble/expression.h"

namespace consoledouble {

// The Pico W's pins as WebMite names them: GP0 to GP22, GP26 to GP28 (GP23 to GP25 and GP29
// drive the radio), each also known by its physical pin number, 1 to 40.
struct PicoPin {
    int gp;
    int physical;
};

// A pin argument: "GP4" (any case) or an expression giving a physical pin number. Raises
// "Invalid pin" for anything else.
PicoPin pinFromArgument(std::string_view argument, ExpressionEnvironment environment);
std::optional<PicoPin> pinFromGp(int gp);

// The firmware's way of naming a pin in its messages: "Pin 1/GP0".
std::string pinName(PicoPin pin);

// The I2C channel (0 for I2C, 1 for I2C2) whose SDA or SCL a pin can be, after the RP2040's
// pin functions; WebMite leaves GP28 out of I2C.
enum class I2cLine { Sda, Scl };
struct I2cFunction {
    int channel;
    I2cLine line;
};
std::optional<I2cFunction> i2cFunction(PicoPin pin);

} // namespace consoledouble
