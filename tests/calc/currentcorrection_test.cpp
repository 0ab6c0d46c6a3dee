#include <gtest/gtest.h>

#include "calc/currentcorrection.h"
#include "calc/number/formatsettings.h"
#include "tests/calc/actiontable.h"
#include "tests/support/testtext.h"

using namespace calc;

namespace {

TEST(GetOldCalibration, ReadsTheHighAndTheLowByte)
{
    const struct {
        std::u16string text;
        std::int32_t value;
    } cases[] = {
        {u"&H08,&H00", 2048},
        {u"&H0A,&H1F", 2591},
        {u"&H0a,&H1f", 2591},
        {u"&H08, &H00", 2048},
        {u"&H08&H00", 2048},
        {u"H08,H00", 2048},
        {u"&H08,&H0", 2048},
        // Any number of blanks after the comma: the low byte keeps both digits.
        {u"&H08,  &H1F", 2079},
        {u"&H08,     &H1F", 2079},
        {u"&H7F,&HFF", 32767},
        {u"&HFF,&HFF", 65535},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetOldCalibration(c.text), c.value) << "text=" << readable(c.text);
}

TEST(GetOldCalibration, QuotesTheConvertedByteTextOnFailure)
{
    const struct {
        std::u16string text;
        std::u16string message;
    } cases[] = {
        {u"&h08,&h00", u"'$&h' is not a valid integer value"},
        {u"&H8,&H00", u"'$8,' is not a valid integer value"},
        {u"&H08,00", u"'$,0' is not a valid integer value"},
        {u"&H08", u"'$' is not a valid integer value"},
        {u"", u"'$' is not a valid integer value"},
        {u"&H08,&HG0", u"'$G0' is not a valid integer value"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureMessage([&] { GetOldCalibration(c.text); }), c.message) << "text=" << readable(c.text);
}

struct Input {
    std::u16string old = u"&H08,&H00";
    std::u16string displayed;
    std::u16string metered;
    std::u16string address = u"&H40";
};

// The result field shows an earlier statement, so a failure is seen to leave it.
Entries entries(const Input &in, const ModuleVariables &vars = afterDefaultCalibration())
{
    return {.texts = {{"LabeledEdit8", in.old},
                      {"LabeledEdit1", in.displayed},
                      {"LabeledEdit2", in.metered},
                      {"LabeledEdit9", in.address},
                      {"LabeledEdit5", u"previous statement"}},
            .vars = vars};
}

TEST(CurrentCorrection, WritesTheCorrectedStatementAndTheRegisterVariables)
{
    const struct {
        Input in;
        std::uint16_t value;
        std::u16string hex;
        std::u16string statement;
    } examples[] = {
        {{.displayed = u"10", .metered = u"10.2"}, 2089, u"0829", u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H29"},
        {{.displayed = u"5", .metered = u"4.9"}, 2007, u"07D7", u"I2C WRITE &H40,&H00,&H03,&H05,&H07,&HD7"},
        {{.displayed = u"32.5", .metered = u"32.8"}, 2067, u"0813", u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H13"},
        {{.old = u"&H0A,&H1F", .displayed = u"10", .metered = u"10"}, 2591, u"0A1F",
         u"I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H1F"},
        // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, -0.5 gives 0.
        {{.old = u"&H00,&H01", .displayed = u"2", .metered = u"5"}, 2, u"0002",
         u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H02"},
        {{.old = u"&H00,&H01", .displayed = u"2", .metered = u"7"}, 4, u"0004",
         u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H04"},
        {{.old = u"&H00,&H01", .displayed = u"2", .metered = u"-1"}, 0, u"0000",
         u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H00"},
        {{.old = u"&H7F,&HFF", .displayed = u"3", .metered = u"3"}, 32767, u"7FFF",
         u"I2C WRITE &H40,&H00,&H03,&H05,&H7F,&HFF"},
        {{.old = u"&H08,  &H1F", .displayed = u"1", .metered = u"1"}, 2079, u"081F",
         u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H1F"},
        {{.displayed = u"10", .metered = u"10", .address = u"&H41"}, 2048, u"0800",
         u"I2C WRITE &H41,&H00,&H03,&H05,&H08,&H00"},
    };
    for (const auto &e : examples) {
        const ActionRun run = expectWrites(ColorButton1Click, entries(e.in), {{"LabeledEdit5", e.statement}});
        ModuleVariables expected = afterDefaultCalibration();
        expected.fdecimal = e.value;
        expected.hexresult = e.hex;
        expected.CalibrationHigh = e.hex.substr(0, 2);
        expected.CalibrationLow = e.hex.substr(2);
        EXPECT_EQ(run.vars, expected) << run.inputs;
    }
}

TEST(CurrentCorrection, ReadsItsFieldsInOrderAndTheAddressLast)
{
    const ActionRun run =
        expectWrites(ColorButton1Click, entries({.displayed = u"10", .metered = u"10.2"}, ModuleVariables{}),
                     {{"LabeledEdit5", u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H29"}});
    const std::vector<std::string> expected{"LabeledEdit8", "LabeledEdit1", "LabeledEdit2", "LabeledEdit9"};
    EXPECT_EQ(run.fields.reads(), expected);
}

TEST(CurrentCorrection, ReadsTheCurrentsWithTheCommaSeparator)
{
    const ActionRun comma =
        expectWrites(ColorButton1Click, withDecimalComma(entries({.displayed = u"10", .metered = u"10,2"}, ModuleVariables{})),
                     {{"LabeledEdit5", u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H29"}});
    expectFailure(ColorButton1Click, withDecimalComma(entries({.displayed = u"10", .metered = u"10.2"}, comma.vars)),
                  u"'10.2' is not a valid floating point value", {});
}

// A failing step writes nothing and leaves every module variable as it was.
TEST(CurrentCorrection, FailsAtTheStepThatCannotBeDone)
{
    const struct {
        Input in;
        std::u16string message;
    } failures[] = {
        // The panel as it starts: the displayed current is empty.
        {{.displayed = u"", .metered = u""}, u"'' is not a valid floating point value"},
        // The old text is converted first, then the displayed and the metered current.
        {{.old = u"&H8,&H00", .displayed = u"x", .metered = u"y"}, u"'$8,' is not a valid integer value"},
        {{.displayed = u"1,5", .metered = u"y"}, u"'1,5' is not a valid floating point value"},
        {{.displayed = u"10", .metered = u" 10 1"}, u"' 10 1' is not a valid floating point value"},
        {{.displayed = u"0", .metered = u"10"}, u"Floating point division by zero"},
        {{.displayed = u"0", .metered = u"0"}, u"Invalid floating point operation"},
        {{.old = u"&H00,&H00", .displayed = u"0", .metered = u"10"}, u"Invalid floating point operation"},
        {{.displayed = u"1e-300", .metered = u"1e300"}, u"Floating point overflow"},
        {{.displayed = u"1e-10", .metered = u"1e10"}, u"Invalid floating point operation"},
        // Corrected values that no statement can carry.
        {{.old = u"&H7F,&HFF", .displayed = u"32767", .metered = u"32768"},
         u"Calibration value 32768 is outside the register range 0 to 32767"},
        {{.displayed = u"10", .metered = u"-10"}, u"Calibration value -2048 is outside the register range 0 to 32767"},
        {{.old = u"&H00,&H01", .displayed = u"2", .metered = u"-3"},
         u"Calibration value -2 is outside the register range 0 to 32767"},
        {{.displayed = u"1", .metered = u"32"}, u"Calibration value 65536 is outside the register range 0 to 32767"},
    };
    for (const auto &f : failures) {
        const ActionRun run = expectFailure(ColorButton1Click, entries(f.in), f.message, {});
        EXPECT_EQ(run.vars, afterDefaultCalibration()) << run.inputs;
    }
}

} // namespace
