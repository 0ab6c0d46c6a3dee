#pragma once

#include "calc/fields.h"
#include "calc/modulevariables.h"

namespace calc {

// The voltage correction panel's action: scales the multiplier in LabeledEdit7 by metered
// (LabeledEdit4) over displayed voltage (LabeledEdit3), rounds it to seven decimal places
// (ties to even) and writes it into LabeledEdit6. With 12, 12.3 and "0.00125" it writes
// "0.0012812". Uses no module variable.
void ColorButton6Click(Fields &fields, ModuleVariables &vars);

} // namespace calc
