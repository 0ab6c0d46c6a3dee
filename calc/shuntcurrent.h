#pragma once

#include "calc/fields.h"
#include "calc/modulevariables.h"

namespace calc {

// The shunt current panel's action: the millivolts in Edit9 over the ohms in Edit10,
// written into Edit11 as a general number and " amps". With 50 and 0.00125 it writes
// "40 amps". Uses no module variable.
void Button3Click(Fields &fields, ModuleVariables &vars);

} // namespace calc
