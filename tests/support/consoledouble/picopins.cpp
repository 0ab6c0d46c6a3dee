#include "tests/support/consoledouble/picopins.h"

#include <array>

#include "tests/support/consoledouble/basicerror.h"
#include "tests/support/consoledouble/textscan.h"

namespace consoledouble {
namespace {

// GP number and physical pin of every pin on the Pico W's header.
constexpr std::array<PicoPin, 26> kPins{{
    {0, 1},   {1, 2},   {2, 4},   {3, 5},   {4, 6},   {5, 7},   {6, 9},   {7, 10},  {8, 11},
    {9, 12},  {10, 14}, {11, 15}, {12, 16}, {13, 17}, {14, 19}, {15, 20}, {16, 21}, {17, 22},
    {18, 24}, {19, 25}, {20, 26}, {21, 27}, {22, 29}, {26, 31}, {27, 32}, {28, 34},
}};

// WebMite's manual: I2C SDA is not available on GP28.
constexpr int kNoI2cPin = 28;

} // namespace

std::optional<PicoPin> pinFromGp(int gp)
{
    for (const PicoPin &pin : kPins)
        if (pin.gp == gp)
            return pin;
    return std::nullopt;
}

PicoPin pinFromArgument(std::string_view argument, ExpressionEnvironment environment)
{
    argument = trimmed(argument);
    if (argument.size() > 2 && upperCase(argument.substr(0, 2)) == "GP") {
        int gp = 0;
        for (const char c : argument.substr(2)) {
            if (c < '0' || c > '9' || gp > 99)
                throw BasicError("Invalid pin");
            gp = gp * 10 + (c - '0');
        }
        if (const std::optional<PicoPin> pin = pinFromGp(gp))
            return *pin;
        throw BasicError("Invalid pin");
    }
    const std::int64_t physical = evaluateInteger(argument, environment);
    for (const PicoPin &pin : kPins)
        if (pin.physical == physical)
            return pin;
    throw BasicError("Invalid pin");
}

std::string pinName(PicoPin pin)
{
    std::string name = "Pin ";
    name += std::to_string(pin.physical);
    name += "/GP";
    name += std::to_string(pin.gp);
    return name;
}

std::optional<I2cFunction> i2cFunction(PicoPin pin)
{
    if (pin.gp == kNoI2cPin)
        return std::nullopt;
    // RP2040: GPn carries I2C channel (n / 2) mod 2, SDA on even pins and SCL on odd ones.
    return I2cFunction{(pin.gp / 2) % 2, pin.gp % 2 == 0 ? I2cLine::Sda : I2cLine::Scl};
}

} // namespace consoledouble
