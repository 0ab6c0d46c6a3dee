#include "calc/shuntresistance.h"

#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numbertext.h"

namespace calc {

void Button2Click(Fields &fields, ModuleVariables &)
{
    const double current =
        withField("Edit6", [&] { return storeDouble(StrToFloat(fields.text("Edit6"), fields.formatSettings())); });
    double voltage =
        withField("Edit7", [&] { return storeDouble(StrToFloat(fields.text("Edit7"), fields.formatSettings())); });
    voltage = storeDouble(divide(voltage, 1000));
    const Extended ohms = withField("Edit6", [&] { return divide(voltage, current); });
    fields.setText("Edit8", FormatFloat(u"0.00000", ohms, fields.formatSettings()) + u" ohms");
}

} // namespace calc
