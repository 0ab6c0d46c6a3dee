#include "calc/calibration.h"

#include "calc/ina226/calibrationsteps.h"
#include "calc/ina226/registerword.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numbertext.h"

namespace calc {

void ColorButton4Click(Fields &fields, ModuleVariables &vars)
{
    // Every number after the shunt's comes from it alone: a step that fails is the shunt's.
    withField("Edit2", [&] {
        vars.resistor = storeDouble(StrToFloat(fields.text("Edit2"), fields.formatSettings()));
        vars.Amps = fullScaleCurrent(vars.resistor);
        fields.setText("Edit1", FormatFloat(u"00.000", vars.Amps, fields.formatSettings()));

        vars.calibration = calibrationFor(vars.Amps, vars.resistor);

        vars.CalibrationStr = FloatToStr(vars.calibration, fields.formatSettings());
        fields.setText("Edit3", vars.CalibrationStr);

        vars.fdecimal = registerValue(StrToInt(vars.CalibrationStr));
    });
    vars.hexresult = IntToHex(vars.fdecimal, 4);
    ByteTexts bytes = SplitHexWord(vars.hexresult);
    vars.CalibrationHigh = std::move(bytes.high);
    vars.CalibrationLow = std::move(bytes.low);

    fields.setText("Edit4", u"&H" + vars.CalibrationHigh + u" &H" + vars.CalibrationLow);
    withField("Edit14", [&] {
        fields.setText("Edit5", BuildI2CWrite(fields.text("Edit14"), u"05", vars.CalibrationHigh,
                                              vars.CalibrationLow));
    });
}

} // namespace calc
