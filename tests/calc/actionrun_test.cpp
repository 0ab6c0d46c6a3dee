#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "calc/actionrun.h"
#include "calc/ina226/decode.h"
#include "calc/ina226/readingmodel.h"
#include "calc/memoryfields.h"
#include "calc/number/errors.h"

namespace {

struct FailureCase {
    const char *name;
    std::string_view command;
    std::vector<std::pair<std::string_view, std::u16string>> entries;
    calc::I2CHost host;
    std::u16string text;
    std::string field; // the entry the failure names
    std::vector<std::string> written; // what the run wrote before the failing step
};

// The field a failure names is the one whose read or division failed, found where it failed:
// with two bad entries the one read first, a division's divisor, and the address whose
// statement the host cannot take; a result beyond the register, which comes from several
// entries, names none.
const std::vector<FailureCase> kFailures{
    {"shunt current, both texts bad", "shunt-current", {{"Edit9", u"x"}, {"Edit10", u"y"}}, calc::I2CHost::WebMite,
     u"'x' is not a valid floating point value.", "Edit9", {}},
    {"shunt current, divisor 0", "shunt-current", {{"Edit9", u"50"}, {"Edit10", u"0"}}, calc::I2CHost::WebMite,
     u"Floating point division by zero.", "Edit10", {}},
    {"shunt resistance, both texts bad", "shunt-resistance", {{"Edit6", u"a"}, {"Edit7", u"b"}},
     calc::I2CHost::WebMite, u"'a' is not a valid floating point value.", "Edit6", {}},
    {"shunt resistance, second text bad", "shunt-resistance", {{"Edit6", u"4"}, {"Edit7", u"b"}},
     calc::I2CHost::WebMite, u"'b' is not a valid floating point value.", "Edit7", {}},
    {"shunt resistance, current 0", "shunt-resistance", {{"Edit6", u"0"}, {"Edit7", u"75"}}, calc::I2CHost::WebMite,
     u"Floating point division by zero.", "Edit6", {}},
    {"calibration, shunt 0", "calibration", {{"Edit2", u"0"}}, calc::I2CHost::WebMite,
     u"Floating point division by zero.", "Edit2", {}},
    {"calibration, shunt too small for the register", "calibration", {{"Edit2", u"0.000001"}},
     calc::I2CHost::WebMite, {}, "Edit2", {"Edit1", "Edit3"}},
    {"calibration, address another host cannot take", "calibration", {{"Edit2", u"0.0025"}, {"Edit14", u"&H"}},
     calc::I2CHost::MicroPython, {}, "Edit14", {"Edit1", "Edit3", "Edit4"}},
    {"configuration, address another host cannot take", "configuration", {{"Edit14", u"x"}}, calc::I2CHost::Arduino,
     {}, "Edit14", {}},
    {"current correction, old bytes and displayed bad", "current-correction",
     {{"LabeledEdit8", u"&Hzz,&H00"}, {"LabeledEdit1", u"x"}}, calc::I2CHost::WebMite, {}, "LabeledEdit8", {}},
    {"current correction, displayed and metered bad", "current-correction",
     {{"LabeledEdit1", u"x"}, {"LabeledEdit2", u"y"}}, calc::I2CHost::WebMite,
     u"'x' is not a valid floating point value.", "LabeledEdit1", {}},
    {"current correction, metered bad", "current-correction", {{"LabeledEdit1", u"1"}, {"LabeledEdit2", u"y"}},
     calc::I2CHost::WebMite, u"'y' is not a valid floating point value.", "LabeledEdit2", {}},
    {"current correction, displayed 0", "current-correction", {{"LabeledEdit1", u"0"}, {"LabeledEdit2", u"1"}},
     calc::I2CHost::WebMite, u"Floating point division by zero.", "LabeledEdit1", {}},
    {"voltage correction, all three bad", "voltage-correction",
     {{"LabeledEdit3", u"x"}, {"LabeledEdit4", u"y"}, {"LabeledEdit7", u"z"}}, calc::I2CHost::WebMite,
     u"'x' is not a valid floating point value.", "LabeledEdit3", {}},
    {"voltage correction, multiplier bad", "voltage-correction",
     {{"LabeledEdit3", u"12"}, {"LabeledEdit4", u"12"}, {"LabeledEdit7", u"z"}}, calc::I2CHost::WebMite,
     u"'z' is not a valid floating point value.", "LabeledEdit7", {}},
    {"current correction, result beyond the register", "current-correction",
     {{"LabeledEdit1", u"10"}, {"LabeledEdit2", u"-10"}}, calc::I2CHost::WebMite,
     u"Calibration value -2048 is outside the register range 0 to 32767.", "", {}},
    {"voltage correction, product too large to keep", "voltage-correction",
     {{"LabeledEdit3", u"1"}, {"LabeledEdit4", u"1e200"}, {"LabeledEdit7", u"1e200"}}, calc::I2CHost::WebMite,
     u"Floating point overflow.", "", {}},
    {"voltage correction, displayed 0", "voltage-correction",
     {{"LabeledEdit3", u"0"}, {"LabeledEdit4", u"12"}}, calc::I2CHost::WebMite,
     u"Floating point division by zero.", "LabeledEdit3", {}},
};

TEST(RunAction, FailureNamesTheFieldWhereItFailed)
{
    for (const FailureCase &row : kFailures) {
        calc::MemoryFields panel;
        for (const auto &[name, text] : row.entries)
            panel.set(name, text);
        calc::ModuleVariables vars;
        const std::optional<calc::ActionFailure> failure =
            calc::runAction(*calc::findAction(row.command), panel, vars, row.host);
        ASSERT_TRUE(failure) << row.name;
        EXPECT_EQ(failure->field, row.field) << row.name;
        if (!row.text.empty()) {
            EXPECT_EQ(failure->text, row.text) << row.name;
        }
        EXPECT_EQ(panel.writtenNames(), row.written) << row.name;
    }
}

TEST(RunAction, RunToItsEndNamesNothingAndWritesForTheHost)
{
    calc::MemoryFields panel;
    panel.set("Edit2", u"0.0025");
    calc::ModuleVariables vars;
    EXPECT_EQ(calc::runAction(*calc::findAction("calibration"), panel, vars, calc::I2CHost::I2CSet), std::nullopt);
    EXPECT_EQ(panel.current("Edit3"), u"2048");
    EXPECT_EQ(panel.current("Edit5"), u"i2cset -y 1 0x40 0x05 0x08 0x00 i");
}

// The chip tools name the option whose text they could not read, the first one read when
// two are bad; decode names none for its statement, which is no option.
TEST(ToolFailure, NamesTheOptionReadFirst)
{
    struct Row {
        std::u16string current, bus;
        std::optional<std::u16string> shunt, calibration;
        std::string field;
    };
    const std::vector<Row> rows{
        {u"x", u"y", std::nullopt, std::nullopt, "current"},
        {u"1", u"y", u"z", std::nullopt, "bus"},
        {u"1", u"12", u"z", u"w", "shunt"},
        {u"1", u"12", u"0.002", u"&H", "calibration"},
    };
    for (const Row &row : rows) {
        calc::ReadingRequest request{row.current, row.bus, row.shunt, row.calibration, {}};
        try {
            calc::modelReading(request);
            ADD_FAILURE() << row.field;
        } catch (const calc::ECalcError &e) {
            EXPECT_EQ(e.field(), row.field);
        }
    }

    calc::DecodeRequest decode;
    decode.text = u"I2C WRITE";
    try {
        calc::decode(decode);
        ADD_FAILURE() << "an unreadable statement";
    } catch (const calc::ECalcError &e) {
        EXPECT_EQ(e.field(), "");
    }
    decode.text = u"&H08,&H00";
    decode.shuntText = u"0";
    try {
        calc::decode(decode);
        ADD_FAILURE() << "a shunt of 0";
    } catch (const calc::ECalcError &e) {
        EXPECT_EQ(e.field(), "shunt");
    }
}

} // namespace
