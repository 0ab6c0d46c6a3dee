#pragma once

#include <cstdint>
#include <string_view>

#include "calc/fields.h"
#include "calc/modulevariables.h"

namespace calc {

// The register value of the last two numbers of a calibration statement, high byte first.
// Each byte is "&H" (or "H") and two hexadecimal digits; only an uppercase H is recognised.
//   GetOldCalibration(u"&H08,&H00") gives 2048; u"&H08,  &H1F" gives 2079
//   GetOldCalibration(u"&H8,&H00") raises EConvertError "'$8,' is not a valid integer value"
std::int32_t GetOldCalibration(std::u16string_view Hexstring);

// The current correction panel's action: scales the calibration value in LabeledEdit8 by
// metered (LabeledEdit2) over displayed current (LabeledEdit1) and writes the statement for
// the address in LabeledEdit9 into LabeledEdit5. With "&H08,&H00", 10 and 10.2 it writes
// "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H29". A corrected value outside 0..32767 raises
// EConvertError and changes nothing.
void ColorButton1Click(Fields &fields, ModuleVariables &vars);

} // namespace calc
