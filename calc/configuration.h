#pragma once

#include <cstddef>

#include "calc/fields.h"
#include "calc/modulevariables.h"

namespace calc {

// A list with nothing selected counts as this entry: its index, -1, is taken without its sign.
constexpr std::size_t kNothingSelectedCountsAs = 1;

// The configuration panel's action: the selected entries of ComboBox1 to ComboBox4
// (averaging, bus and shunt conversion times, mode) as the fields of the configuration
// register, written as a statement for the address in Edit14 into Edit15. Nothing selected
// counts as the second entry. With nothing selected it writes
// "I2C WRITE &H40,&H00,&H03,&H00,&H42,&H49" and leaves 4249h in fdecimal.
void ColorButton5Click(Fields &fields, ModuleVariables &vars);

} // namespace calc
