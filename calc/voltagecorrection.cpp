#include "calc/voltagecorrection.h"

#include <cstdint>

#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

// Seven decimal places: exact in extended and in double.
constexpr Extended kScale = 10000000;

} // namespace

void ColorButton6Click(Fields &fields, ModuleVariables &)
{
    const double Displayedvoltage = withField("LabeledEdit3", [&] {
        return storeDouble(StrToFloat(fields.text("LabeledEdit3"), fields.formatSettings()));
    });
    const double MeterVoltage = withField("LabeledEdit4", [&] {
        return storeDouble(StrToFloat(fields.text("LabeledEdit4"), fields.formatSettings()));
    });
    const Extended multiplier =
        withField("LabeledEdit7", [&] { return StrToFloat(fields.text("LabeledEdit7"), fields.formatSettings()); });

    // A division that fails is its divisor's; a quotient too large to keep is no one entry's.
    double NewCalibration = storeDouble(
        withField("LabeledEdit3", [&] { return divide(multiply(multiplier, MeterVoltage), Displayedvoltage); }));
    NewCalibration = storeDouble(multiply(NewCalibration, kScale));
    // 64 bits, so a multiplier of 214.75 or more is not cut to 32 bits and wrapped around.
    const std::int64_t fInteger = Round(NewCalibration);
    NewCalibration = storeDouble(divide(fInteger, kScale));
    fields.setText("LabeledEdit6", FloatToStr(NewCalibration, fields.formatSettings()));
}

} // namespace calc
