#pragma once

#include <cstdint>
#include <string>

namespace calc {

// Values that outlive one action: written by the calibration, configuration and current
// correction actions, and shared between them. Numbers start at 0, texts empty.
struct ModuleVariables {
    double resistor = 0;
    double Amps = 0;
    double calibration = 0;
    std::u16string CalibrationStr;
    std::uint16_t fdecimal = 0;
    std::u16string hexresult;
    std::u16string CalibrationHigh;
    std::u16string CalibrationLow;

    bool operator==(const ModuleVariables &) const = default;
};

} // namespace calc
