/*
 * Checks the voltage correction behind ColorButton6Click. It reads the displayed reading, the
 * metered reading and the old multiplier from edit fields, and writes the new multiplier to
 * LabeledEdit6. The examples show that value to be multiplier × metered ÷ displayed, rounded to
 * seven decimals. Every run must leave the module variables as afterDefaultCalibration made them,
 * and a failing run must write nothing and name the first step that cannot be done.
 */
#include <gtest/gtest.h>

#include "calc/number/formatsettings.h"
#include "calc/voltagecorrection.h"
#include "tests/calc/actiontable.h"

using namespace calc;

namespace {

// The multiplier defaults to 0.00125, so most examples give only the two readings and differ only
// in their ratio.
struct Input {
    std::u16string displayed;
    std::u16string metered;
    std::u16string multiplier = u"0.00125";
};

// The result field shows an earlier multiplier, so a failure is seen to leave it.
Entries entries(const Input &in, const ModuleVariables &vars = afterDefaultCalibration())
{
    // LabeledEdit3 carries the displayed reading, LabeledEdit4 the metered one and LabeledEdit7
    // the old multiplier; vars defaults to the state after the default calibration, which each
    // test then expects back unchanged.
    return {.texts = {{"LabeledEdit3", in.displayed},
                      {"LabeledEdit4", in.metered},
                      {"LabeledEdit7", in.multiplier},
                      {"LabeledEdit6", u"previous multiplier"}},
            .vars = vars};
}

// Worked tie: 0.00125 × 12.3 ÷ 12 is 0.00128125, halfway between 0.0012812 and 0.0012813, so the
// even 0.0012812 is written; 12 to 11.9 gives 0.0012395833…, rounded up to 0.0012396.
TEST(VoltageCorrection, WritesTheMultiplierRoundedToSevenDecimals)
{
    const struct {
        Input in;
        std::u16string multiplier;
    } examples[] = {
        {{u"12.5", u"12.6"}, u"0.00126"},
        {{u"12", u"11.9"}, u"0.0012396"},
        // Exact ties at the seventh decimal go to the even neighbour.
        {{u"12", u"12.3"}, u"0.0012812"},
        {{u"10", u"9.99"}, u"0.0012488"},
        {{u"-12", u"12.3"}, u"-0.0012812"},
        {{u"12", u"12"}, u"0.00125"},
        {{u"5", u"5", u"0.123456789"}, u"0.1234568"},
        // Scaled multipliers beyond 32 bits are shown as they are, not wrapped around.
        {{u"1", u"1", u"300"}, u"300"},
        {{u"1", u"1", u"214.7483648"}, u"214.7483648"},
        {{u"1", u"1", u"-300"}, u"-300"},
        {{u"1", u"1", u"900000000000"}, u"900000000000"},
    };
    for (const auto &e : examples) {
        const ActionRun run = expectWrites(ColorButton6Click, entries(e.in), {{"LabeledEdit6", e.multiplier}});
        // run.inputs is streamed so that a failed expectation names its example.
        EXPECT_EQ(run.vars, afterDefaultCalibration()) << run.inputs;
    }
}

TEST(VoltageCorrection, ReadsAndWritesTheCommaSeparator)
{
    const ActionRun comma = expectWrites(ColorButton6Click,
                                         withDecimalComma(entries({u"12", u"12,3", u"0,00125"}, ModuleVariables{})),
                                         {{"LabeledEdit6", u"0,0012812"}});
    // Starts from the variables the comma run left; both readings parse with a comma, so only the
    // multiplier written with a dot fails, and the message quotes it.
    expectFailure(ColorButton6Click, withDecimalComma(entries({u"12", u"12,3", u"0.00125"}, comma.vars)),
                  u"'0.00125' is not a valid floating point value", {});
}

TEST(VoltageCorrection, FailsAtTheStepThatCannotBeDone)
{
    const struct {
        Input in;
        std::u16string message;
    } failures[] = {
        // The panel as it starts: both readings empty.
        {{u"", u""}, u"'' is not a valid floating point value"},
        // The displayed voltage first, then the metered voltage, then the multiplier.
        {{u"twelve", u"x", u"y"}, u"'twelve' is not a valid floating point value"},
        {{u"12", u"12 V", u"y"}, u"'12 V' is not a valid floating point value"},
        {{u"12", u"12", u"&H1"}, u"'&H1' is not a valid floating point value"},
        {{u"0", u"12"}, u"Floating point division by zero"},
        {{u"0", u"0"}, u"Invalid floating point operation"},
        {{u"12", u"12", u"1e400"}, u"Floating point overflow"},
        {{u"1", u"1", u"1e12"}, u"Invalid floating point operation"},
    };
    for (const auto &f : failures) {
        const ActionRun run = expectFailure(ColorButton6Click, entries(f.in), f.message, {});
        // A refused step, including an overflow, must also leave the module variables as they
        // were.
        EXPECT_EQ(run.vars, afterDefaultCalibration()) << run.inputs;
    }
}

} // namespace
