#include "calc/currentcorrection.h"

#include <utility>

#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numbertext.h"
#include "calc/ina226/registerword.h"

namespace calc {
namespace {

// The text after the first uppercase H, or all of it when there is none.
std::u16string_view afterH(std::u16string_view text)
{
    const std::size_t h = text.find(u'H');
    return h == std::u16string_view::npos ? text : text.substr(h + 1);
}

// A byte as two hexadecimal digits; a failure quotes "$" and the characters taken.
std::int32_t byteValue(std::u16string_view text)
{
    return StrToInt(u"$" + std::u16string(text.substr(0, 2)));
}

} // namespace

std::int32_t GetOldCalibration(std::u16string_view Hexstring)
{
    const std::u16string_view text = afterH(Hexstring);
    // The whole rest is the low byte's part: a fixed-length cut would drop its second digit
    // when more than one blank follows the comma.
    const std::u16string_view tail = text.size() < 3 ? std::u16string_view() : text.substr(2);
    const std::int32_t ValueB1 = byteValue(text);
    const std::int32_t ValueB2 = byteValue(afterH(tail));
    return ValueB1 * 256 + ValueB2;
}

void ColorButton1Click(Fields &fields, ModuleVariables &vars)
{
    const std::int32_t Calibration = withField("LabeledEdit8", [&] { return GetOldCalibration(fields.text("LabeledEdit8")); });
    const double DisplayedCurrent = withField("LabeledEdit1", [&] {
        return storeDouble(StrToFloat(fields.text("LabeledEdit1"), fields.formatSettings()));
    });
    const double MeterCurrent = withField("LabeledEdit2", [&] {
        return storeDouble(StrToFloat(fields.text("LabeledEdit2"), fields.formatSettings()));
    });
    // A division that fails is its divisor's; a quotient beyond the register is no one entry's.
    const double NewCalibration = storeDouble(
        withField("LabeledEdit1", [&] { return divide(multiply(Calibration, MeterCurrent), DisplayedCurrent); }));

    vars.fdecimal = registerValue(Round(NewCalibration));
    vars.hexresult = IntToHex(vars.fdecimal, 4);
    ByteTexts bytes = SplitHexWord(vars.hexresult);
    vars.CalibrationHigh = std::move(bytes.high);
    vars.CalibrationLow = std::move(bytes.low);
    fields.setText("LabeledEdit5", BuildI2CWrite(fields.text("LabeledEdit9"), u"05",
                                                 vars.CalibrationHigh, vars.CalibrationLow));
}

} // namespace calc
