#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/number/errors.h"

// The kinds of failure message the system defines.
enum class FailureForm {
    FloatText,     // "'<text>' is not a valid floating point value"
    IntegerText,   // "'<text>' is not a valid integer value"
    ZeroDivide,    // "Floating point division by zero"
    InvalidOp,     // "Invalid floating point operation"
    Overflow,      // "Floating point overflow"
    RegisterRange, // "Calibration value N is outside the register range 0 to 32767"
};

struct Failure {
    FailureForm form;
    std::u16string quoted; // the text a conversion failure quotes
    std::int64_t value = 0; // the value a register range failure names
};

// What a failure message says, from its text alone; nothing when it has none of the defined
// forms (a register message must name a whole number outside 0 to 32767).
std::optional<Failure> readFailureMessage(std::u16string_view message);

// What a caught failure says. Ends the run when its message has none of the defined forms
// or does not belong to its class (a conversion message on an overflow, say).
Failure classifyFailure(const calc::ECalcError &error);
