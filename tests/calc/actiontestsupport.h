#pragma once

#include <string>

#include "calc/errors.h"
#include "calc/modulevariables.h"

// Module variables as a calibration run with the panel's defaults leaves them: a start for
// checking which variables another action changes.
inline calc::ModuleVariables afterDefaultCalibration()
{
    return {.resistor = 0.0025,
            .Amps = 32.768,
            .calibration = 2048,
            .CalibrationStr = u"2048",
            .fdecimal = 2048,
            .hexresult = u"0800",
            .CalibrationHigh = u"08",
            .CalibrationLow = u"00"};
}

// The message of the failure that `run` raises, or a text saying that nothing failed.
template <typename Run>
std::u16string failureMessage(Run run)
{
    try {
        run();
    } catch (const calc::ECalcError &error) {
        return error.message();
    }
    return u"(no failure)";
}
