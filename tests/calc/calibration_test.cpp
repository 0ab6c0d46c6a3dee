#include <gtest/gtest.h>

#include "calc/calibration.h"
#include "calc/number/errors.h"
#include "calc/number/formatsettings.h"
#include "tests/calc/actiontable.h"

using namespace calc;

namespace {

struct Example {
    std::u16string shunt;
    std::u16string amps, value, bytes, statement;
};

Texts writesOf(const Example &e)
{
    return {{"Edit1", e.amps}, {"Edit3", e.value}, {"Edit4", e.bytes}, {"Edit5", e.statement}};
}

const Example kPanelAsItStarts{u"0.0025", u"32.768", u"2048", u"&H08 &H00",
                               u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"};

TEST(Calibration, ReproducesTheWorkedExamples)
{
    const Example examples[] = {
        kPanelAsItStarts,
        {u"0.001", u"81.920", u"5120", u"&H14 &H00", u"I2C WRITE &H40,&H00,&H03,&H05,&H14,&H00"},
        {u"0.0015", u"54.613", u"3413", u"&H0D &H55", u"I2C WRITE &H40,&H00,&H03,&H05,&H0D,&H55"},
        {u"0.0003", u"273.067", u"17067", u"&H42 &HAB", u"I2C WRITE &H40,&H00,&H03,&H05,&H42,&HAB"},
        {u"0.1", u"00.819", u"51", u"&H00 &H33", u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H33"},
        {u"1", u"00.082", u"5", u"&H00 &H05", u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H05"},
        {u"10.2399", u"00.008", u"1", u"&H00 &H01", u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H01"},
        {u"10.2401", u"00.008", u"0", u"&H00 &H00", u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H00"},
        {u"0.0001563", u"524.120", u"32758", u"&H7F &HF6", u"I2C WRITE &H40,&H00,&H03,&H05,&H7F,&HF6"},
    };
    for (const Example &e : examples)
        expectWrites(ColorButton4Click, {.texts = {{"Edit2", e.shunt}}}, writesOf(e));
}

TEST(Calibration, KeepsItsIntermediateValues)
{
    const ActionRun run = expectWrites(ColorButton4Click, {}, writesOf(kPanelAsItStarts));
    EXPECT_EQ(run.vars, afterDefaultCalibration());
}

TEST(Calibration, CopiesTheAddressAsTypedAndReadsItLast)
{
    for (const std::u16string address : {u"&H41", u"", u" 0x40 "}) {
        Example typed = kPanelAsItStarts;
        typed.statement = u"I2C WRITE " + address + u",&H00,&H03,&H05,&H08,&H00";
        const ActionRun run = expectWrites(ColorButton4Click, {.texts = {{"Edit14", address}}}, writesOf(typed));
        EXPECT_EQ(run.fields.reads().back(), "Edit14") << run.inputs;
    }
}

TEST(Calibration, WritesWithTheCommaSeparator)
{
    Example comma = kPanelAsItStarts;
    comma.shunt = u"0,0025";
    comma.amps = u"32,768";
    expectWrites(ColorButton4Click, withDecimalComma({.texts = {{"Edit2", comma.shunt}}}), writesOf(comma));
}

// A failing step leaves the fields written before it and nothing after it.
TEST(Calibration, FailsAtTheStepThatCannotBeDone)
{
    const struct {
        std::u16string shunt;
        std::u16string message;
        std::vector<Written> written;
    } failures[] = {
        {u"", u"'' is not a valid floating point value", {}},
        {u"0,0025", u"'0,0025' is not a valid floating point value", {}},
        {u"abc", u"'abc' is not a valid floating point value", {}},
        {u"0", u"Floating point division by zero", {}},
        {u"1e400", u"Floating point overflow", {}},
        {u"1e-310", u"Floating point overflow", {}},
        {u"1e-20", u"Invalid floating point operation", {"Edit1"}},
        {u"1e-9", u"'5120000000' is not a valid integer value", {"Edit1", "Edit3"}},
        {u"0.0001", u"Calibration value 51200 is outside the register range 0 to 32767", {"Edit1", "Edit3"}},
        {u"-0.0025", u"Calibration value -2048 is outside the register range 0 to 32767", {"Edit1", "Edit3"}},
    };
    for (const auto &f : failures)
        expectFailure(ColorButton4Click, {.texts = {{"Edit2", f.shunt}}}, f.message, f.written);
}

// The fields and variables an earlier calibration left stay as they were.
TEST(Calibration, OutOfRangeValueKeepsTheRegisterVariables)
{
    const ActionRun run = expectFailure<EConvertError>(
        ColorButton4Click,
        {.texts = {{"Edit2", u"0.0001"}, {"Edit4", kPanelAsItStarts.bytes}, {"Edit5", kPanelAsItStarts.statement}},
         .vars = afterDefaultCalibration()},
        u"Calibration value 51200 is outside the register range 0 to 32767",
        {{"Edit1", u"819.200"}, {"Edit3", u"51200"}});
    const ModuleVariables before = afterDefaultCalibration();
    EXPECT_EQ(run.vars.fdecimal, before.fdecimal);
    EXPECT_EQ(run.vars.hexresult, before.hexresult);
    EXPECT_EQ(run.vars.CalibrationHigh, before.CalibrationHigh);
    EXPECT_EQ(run.vars.CalibrationLow, before.CalibrationLow);
    EXPECT_EQ(run.vars.CalibrationStr, u"51200");
}

TEST(Calibration, DivisionByZeroStoresTheResistanceOnly)
{
    const ActionRun run = expectFailure<EZeroDivide>(
        ColorButton4Click, {.texts = {{"Edit2", u"0"}}, .vars = afterDefaultCalibration()},
        u"Floating point division by zero", {});
    ModuleVariables expected = afterDefaultCalibration();
    expected.resistor = 0;
    EXPECT_EQ(run.vars, expected);
}

} // namespace
