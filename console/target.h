#pragma once

#include <cstdint>
#include <optional>

#include "console/pins.h"

namespace console {

// Where the chip is: the Pico's I2C channel (1 for I2C, 2 for I2C2) and the chip's 7-bit
// address; the pins, when the user gave them, are their leave to open a bus that is not open.
struct Target {
    int channel = 1;
    std::uint8_t address = 0x40;
    std::optional<I2CPins> pins;
};

} // namespace console
