#pragma once

#include "calc/fields.h"
#include "calc/modulevariables.h"

namespace calc {

// The shunt resistance panel's action: the millivolts in Edit7 over the amperes in Edit6,
// written into Edit8 with five decimals and " ohms". With 30 and 75 it writes
// "0.00250 ohms". Uses no module variable.
void Button2Click(Fields &fields, ModuleVariables &vars);

} // namespace calc
