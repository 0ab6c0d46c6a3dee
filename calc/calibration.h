#pragma once

#include "calc/fields.h"
#include "calc/modulevariables.h"

namespace calc {

// The calibration panel's action: reads Edit2 (shunt ohms) and Edit14 (I2C address), writes
// Edit1, Edit3, Edit4 and Edit5 in that order. With "0.0025" and "&H40" it writes 32.768,
// 2048, "&H08 &H00" and "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00".
void ColorButton4Click(Fields &fields, ModuleVariables &vars);

} // namespace calc
