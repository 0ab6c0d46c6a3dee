#include "calc/panels.h"

#include <algorithm>
#include <array>

#include "calc/ina226/configurationentries.h"
#include "calc/ina226/defaultshunt.h"

namespace calc {
namespace {

using K = ControlKind;

constexpr std::array<ControlDef, 13> kCalibration{{
    {.name = "Edit1", .kind = K::Edit, .rect = {154, 126, 113, 21}, .text = u"", .enabled = false, .key = "max_current"},
    {.name = "Label10", .kind = K::Label, .rect = {154, 153, 137, 13}, .text = u"Max current in Decimal Amps", .describes = "Edit1"},
    {.name = "Edit2", .kind = K::Edit, .rect = {59, 36, 113, 21}, .text = kDefaultShunt},
    {.name = "Label3", .kind = K::Label, .rect = {59, 63, 103, 13}, .text = u"Shunt resistor (ohms)", .describes = "Edit2"},
    {.name = "Edit3", .kind = K::Edit, .rect = {51, 178, 121, 21}, .text = u"", .key = "calibration_decimal"},
    {.name = "Label4", .kind = K::Label, .rect = {49, 205, 123, 13}, .text = u"Calibration Register (Dec)", .describes = "Edit3"},
    {.name = "Edit4", .kind = K::Edit, .rect = {264, 178, 121, 21}, .text = u"", .key = "calibration_hex"},
    {.name = "Label5", .kind = K::Label, .rect = {264, 205, 81, 13}, .text = u"Calibration (Hex)", .describes = "Edit4"},
    {.name = "Edit5", .kind = K::Edit, .rect = {72, 237, 305, 21}, .text = u"", .statement = true, .key = "statement"},
    {.name = "Label6", .kind = K::Label, .rect = {116, 264, 212, 13}, .text = u"Result: I2C string for the calibration register", .describes = "Edit5"},
    {.name = "ColorButton4", .kind = K::Button, .rect = {154, 82, 113, 25}, .text = u"Calculate Calibration", .action = "calibration"},
    {.name = "Edit14", .kind = K::Edit, .rect = {264, 36, 121, 21}, .text = u"&H40"},
    {.name = "Label21", .kind = K::Label, .rect = {264, 63, 127, 13}, .text = u"I2C address edit if needed", .describes = "Edit14"},
}};

constexpr std::array<ControlDef, 7> kShuntResistance{{
    {.name = "Edit6", .kind = K::Edit, .rect = {40, 36, 97, 21}, .text = u"30"},
    {.name = "Label14", .kind = K::Label, .rect = {39, 63, 26, 13}, .text = u"Amps", .describes = "Edit6"},
    {.name = "Edit7", .kind = K::Edit, .rect = {160, 36, 97, 21}, .text = u"75"},
    {.name = "Label11", .kind = K::Label, .rect = {164, 63, 42, 13}, .text = u"milli Volts", .describes = "Edit7"},
    {.name = "Edit8", .kind = K::Edit, .rect = {160, 82, 97, 21}, .text = u"", .key = "resistance"},
    {.name = "Label12", .kind = K::Label, .rect = {177, 109, 62, 13}, .text = u"Result: ohms", .describes = "Edit8"},
    {.name = "ColorButton2", .kind = K::Button, .rect = {40, 82, 97, 25}, .text = u"Calculate ohms", .action = "shunt-resistance"},
}};

constexpr std::array<ControlDef, 7> kShuntCurrent{{
    {.name = "Edit9", .kind = K::Edit, .rect = {48, 32, 81, 21}, .text = u"50"},
    {.name = "Label13", .kind = K::Label, .rect = {48, 59, 81, 13}, .text = u" mV across shunt", .describes = "Edit9"},
    {.name = "Edit10", .kind = K::Edit, .rect = {168, 32, 65, 21}, .text = u"0.00125"},
    {.name = "Label15", .kind = K::Label, .rect = {168, 59, 78, 13}, .text = u"Resistor in ohms", .describes = "Edit10"},
    {.name = "Edit11", .kind = K::Edit, .rect = {88, 109, 121, 21}, .text = u"", .key = "current"},
    {.name = "Label16", .kind = K::Label, .rect = {88, 131, 134, 13}, .text = u"Result: Amps through shunt", .describes = "Edit11"},
    {.name = "ColorButton3", .kind = K::Button, .rect = {88, 78, 121, 25}, .text = u"Calculate Amps", .action = "shunt-current"},
}};

constexpr std::array<ControlDef, 11> kConfiguration{{
    {.name = "ComboBox1", .kind = K::ComboBox, .rect = {28, 32, 145, 21}, .text = u"", .items = kAveragingEntries},
    {.name = "Label8", .kind = K::Label, .rect = {59, 59, 49, 13}, .text = u"Averaging", .describes = "ComboBox1"},
    {.name = "ComboBox3", .kind = K::ComboBox, .rect = {362, 32, 137, 21}, .text = u"", .items = kConversionTimeEntries},
    {.name = "Label23", .kind = K::Label, .rect = {362, 59, 145, 13}, .text = u"Shunt voltage conversion time", .describes = "ComboBox3"},
    {.name = "ComboBox4", .kind = K::ComboBox, .rect = {533, 32, 149, 21}, .text = u"", .items = kModeEntries},
    {.name = "Label24", .kind = K::Label, .rect = {533, 59, 67, 13}, .text = u"Mode settings", .describes = "ComboBox4"},
    {.name = "ColorButton5", .kind = K::Button, .rect = {28, 88, 177, 25}, .text = u"Find configuration Register", .action = "configuration"},
    {.name = "Edit15", .kind = K::Edit, .rect = {225, 88, 247, 21}, .text = u"", .statement = true, .key = "statement"},
    {.name = "Label25", .kind = K::Label, .rect = {255, 115, 174, 13}, .text = u"Result: Configuration Register entry", .describes = "Edit15"},
    {.name = "ComboBox2", .kind = K::ComboBox, .rect = {193, 32, 145, 21}, .text = u"", .items = kConversionTimeEntries},
    {.name = "Label22", .kind = K::Label, .rect = {194, 59, 134, 13}, .text = u"Bus voltage conversion time", .describes = "ComboBox2"},
}};

constexpr std::array<ControlDef, 6> kCurrentCorrection{{
    {.name = "ColorButton1", .kind = K::Button, .rect = {16, 91, 73, 25}, .text = u"Fix Amps", .action = "current-correction"},
    {.name = "LabeledEdit1", .kind = K::LabeledEdit, .rect = {130, 43, 96, 21}, .text = u"",
     .caption = u"Displayed current (A)", .captionWidth = 102, .captionHeight = 13, .hint = u"As shown on a browser"},
    {.name = "LabeledEdit2", .kind = K::LabeledEdit, .rect = {255, 43, 90, 21}, .text = u"",
     .caption = u"Correct value from meter (A)", .captionWidth = 139, .captionHeight = 13,
     .hint = u"Load current as measured by an ammeter"},
    {.name = "LabeledEdit5", .kind = K::LabeledEdit, .rect = {130, 88, 253, 21}, .text = u"",
     .caption = u"Result: New calibration string", .captionWidth = 140, .captionHeight = 13,
     .captionHint = u"Copy this and replace in lines 207/212", .statement = true, .key = "statement"},
    {.name = "LabeledEdit8", .kind = K::LabeledEdit, .rect = {16, 20, 73, 21}, .text = u"&H08,&H00",
     .caption = u"Line 207/212", .captionWidth = 62, .captionHeight = 13,
     .hint = u"Copy last two values currently at line 207 or 212 in BAS file in HEX"},
    {.name = "LabeledEdit9", .kind = K::LabeledEdit, .rect = {16, 64, 73, 21}, .text = u"&H40",
     .caption = u"I2C address", .captionWidth = 58, .captionHeight = 13,
     .hint = u"Change if necessary - usually &H40 or &H41"},
}};

constexpr std::array<ControlDef, 5> kVoltageCorrection{{
    {.name = "ColorButton6", .kind = K::Button, .rect = {16, 83, 97, 25}, .text = u"Fix volts", .action = "voltage-correction"},
    {.name = "LabeledEdit3", .kind = K::LabeledEdit, .rect = {129, 43, 72, 21}, .text = u"",
     .caption = u"Displayed volts", .captionWidth = 72, .captionHeight = 13},
    {.name = "LabeledEdit4", .kind = K::LabeledEdit, .rect = {215, 43, 65, 21}, .text = u"",
     .caption = u"Meter value (V)", .captionWidth = 74, .captionHeight = 13},
    {.name = "LabeledEdit6", .kind = K::LabeledEdit, .rect = {128, 88, 73, 21}, .text = u"",
     .caption = u"Result: New multiplier", .captionWidth = 103, .captionHeight = 13, .key = "multiplier"},
    {.name = "LabeledEdit7", .kind = K::LabeledEdit, .rect = {18, 43, 79, 21}, .text = u"0.00125",
     .caption = u"Voltage multiplier", .captionWidth = 81, .captionHeight = 13},
}};

constexpr std::array<PanelDef, 6> kPanels{{
    {"Panel1", {8, 8, 401, 295}, {"Label1", u"Calibration of INA226-w", 16, 12, {102, 11, 173, 19}}, kCalibration},
    {"Panel3", {415, 8, 297, 135}, {"Label9", u"Find shunt resistor value", 16, 12, {64, 11, 173, 19}}, kShuntResistance},
    {"Panel4", {415, 149, 296, 154}, {"Label2", u"Find current knowing shunt voltage", 15, 11, {40, 8, 226, 18}}, kShuntCurrent},
    {"Panel2", {8, 309, 703, 140}, {"Label7", u"Determine Configuration Register", 16, 12, {236, 7, 236, 19}}, kConfiguration},
    {"Panel5", {8, 455, 401, 124}, {"Label17", u" Current correction", 16, 12, {174, 5, 133, 19}}, kCurrentCorrection},
    {"Panel6", {415, 455, 295, 124}, {"Label18", u"Voltage correction", 16, 12, {64, 2, 128, 19}}, kVoltageCorrection},
}};

} // namespace

std::span<const PanelDef> panels() { return kPanels; }

const ControlDef *findControl(std::string_view name)
{
    for (const PanelDef &panel : kPanels)
        for (const ControlDef &control : panel.controls)
            if (control.name == name)
                return &control;
    return nullptr;
}

std::u16string startText(const ControlDef &control, char16_t decimalSeparator)
{
    std::u16string text(control.text);
    const bool isField = control.kind == ControlKind::Edit || control.kind == ControlKind::LabeledEdit;
    // The iterator forms: some C++20 libraries still lack the ranges algorithms.
    const bool isDecimal = std::count(text.begin(), text.end(), u'.') == 1
        && std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
    if (isField && isDecimal)
        std::replace(text.begin(), text.end(), u'.', decimalSeparator);
    return text;
}

bool holdsStatement(std::string_view name)
{
    const ControlDef *control = findControl(name);
    return control && control->statement;
}

std::u16string_view fieldCaption(std::string_view name)
{
    for (const PanelDef &panel : kPanels)
        for (const ControlDef &control : panel.controls) {
            if (control.name == name && control.kind == ControlKind::LabeledEdit)
                return control.caption;
            if (control.describes == name)
                return control.text;
        }
    return {};
}

} // namespace calc
