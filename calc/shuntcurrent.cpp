#include "calc/shuntcurrent.h"

#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numbertext.h"

namespace calc {

void Button3Click(Fields &fields, ModuleVariables &)
{
    const double voltage = withField("Edit9", [&] {
        return storeDouble(divide(StrToFloat(fields.text("Edit9"), fields.formatSettings()), 1000));
    });
    const double resistance =
        withField("Edit10", [&] { return storeDouble(StrToFloat(fields.text("Edit10"), fields.formatSettings())); });
    const Extended amps = withField("Edit10", [&] { return divide(voltage, resistance); });
    fields.setText("Edit11", FloatToStr(amps, fields.formatSettings()) + u" amps");
}

} // namespace calc
