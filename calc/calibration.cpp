#include "calc/calibration.h"

#include "calc/extended.h"
#include "calc/numbertext.h"
#include "calc/registerword.h"

namespace calc {
namespace {

constexpr Extended kMaxShuntVolts = 0.08192L;       // full-scale shunt voltage of the INA226
constexpr Extended kCalibrationConstant = 0.00512L; // the INA226's scaling constant
constexpr Extended kCurrentSteps = 32768;           // 2^15 steps of the current register
constexpr Extended kFullScaleAmps = 32.768L;

} // namespace

void ColorButton4Click(Fields &fields, ModuleVariables &vars)
{
    vars.resistor = storeDouble(StrToFloat(fields.text("Edit2")));
    vars.Amps = storeDouble(divide(kMaxShuntVolts, vars.resistor));
    fields.setText("Edit1", FormatFloat(u"00.000", vars.Amps));

    const double Current_lsb = storeDouble(divide(vars.Amps, kCurrentSteps));
    vars.calibration = storeDouble(
        divide(kCalibrationConstant, multiply(Current_lsb, vars.resistor)));
    vars.calibration = static_cast<double>(
        Round(divide(multiply(vars.calibration, vars.Amps), kFullScaleAmps)));

    vars.CalibrationStr = FloatToStr(vars.calibration);
    fields.setText("Edit3", vars.CalibrationStr);

    vars.fdecimal = registerValue(StrToInt(vars.CalibrationStr));
    vars.hexresult = IntToHex(vars.fdecimal, 4);
    ByteTexts bytes = SplitHexWord(vars.hexresult);
    vars.CalibrationHigh = std::move(bytes.high);
    vars.CalibrationLow = std::move(bytes.low);

    fields.setText("Edit4", u"&H" + vars.CalibrationHigh + u" &H" + vars.CalibrationLow);
    fields.setText("Edit5", BuildI2CWrite(fields.text("Edit14"), u"05", vars.CalibrationHigh,
                                          vars.CalibrationLow));
}

} // namespace calc
