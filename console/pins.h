#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace console {

// The two GPIO pins of an I2C channel, by their GP numbers: SETPIN GP0,GP1,I2C is {0, 1}.
struct I2CPins {
    int sda = 0;
    int scl = 1;

    bool operator==(const I2CPins &) const = default;
};

// "GP4" for 4.
std::string pinName(int gp);

// Reads "GP0,GP1" (either case, blanks around the comma) or "0,1".
//   readPins("gp4, gp5") gives {4, 5}; readPins("GP4") gives nothing
std::optional<I2CPins> readPins(std::string_view text);

// Why these pins cannot carry the channel (1 for I2C, 2 for I2C2) on a WebMite, or nothing
// when they can: each channel has its own SDA and SCL pins.
//   pinFault(1, {2, 3}) says GP2 is no SDA pin of I2C and names the ones that are
std::optional<std::u16string> pinFault(int channel, I2CPins pins);

} // namespace console
