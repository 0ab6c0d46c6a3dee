/*
 * Tests Button3Click, which reads millivolts from Edit9 and ohms from Edit10 and writes amps to
 * Edit11. The amps equal millivolts / 1000 / ohms in the general number form: 50 mV over 0.00125
 * ohm gives 40, and 1 over 3 gives 0.000333333333333333. expectWrites checks the field writes, and
 * expectFailure checks the error message for texts that cannot be read or computed.
 */
#include <gtest/gtest.h>

#include "calc/number/formatsettings.h"
#include "calc/shuntcurrent.h"
#include "tests/calc/actiontable.h"

using namespace calc;

namespace {

// The inputs are held as typed texts, so malformed entries reach the number reader.
struct Input {
    std::u16string millivolts;
    std::u16string ohms;
};

// The result field shows an earlier text, so a failure is seen to leave it.
Entries entries(const Input &in, const ModuleVariables &vars = {})
{
    return {.texts = {{"Edit9", in.millivolts}, {"Edit10", in.ohms}, {"Edit11", u"previous amps"}}, .vars = vars};
}

TEST(ShuntCurrent, WritesAmpsAsAGeneralNumber)
{
    const struct {
        Input in;
        std::u16string amps;
    } examples[] = {
        {{u"50", u"0.00125"}, u"40 amps"},
        {{u"75", u"0.0025"}, u"30 amps"},
        {{u"50", u"0.003"}, u"16.6666666666667 amps"},
        {{u"10", u"0.1"}, u"0.1 amps"},
        {{u"1", u"3"}, u"0.000333333333333333 amps"},
        {{u"-50", u"0.00125"}, u"-40 amps"},
        {{u"0", u"0.00125"}, u"0 amps"},
        {{u"-0", u"0.00125"}, u"0 amps"},
        {{u"0.01", u"1000"}, u"1E-8 amps"},
        {{u"1e20", u"1"}, u"1E17 amps"},
    };
    for (const auto &e : examples) {
        const ActionRun run =
            expectWrites(Button3Click, entries(e.in, afterDefaultCalibration()), {{"Edit11", e.amps}});
        // A successful run must leave the calibration variables it was given unchanged.
        EXPECT_EQ(run.vars, afterDefaultCalibration()) << run.inputs;
    }
}

TEST(ShuntCurrent, ReadsAndWritesTheCommaSeparator)
{
    // With the comma settings, "0,003" is read and the result is written with a comma.
    expectWrites(Button3Click, withDecimalComma(entries({u"50", u"0,003"})), {{"Edit11", u"16,6666666666667 amps"}});
}

TEST(ShuntCurrent, FailsAtTheStepThatCannotBeDone)
{
    const struct {
        Input in;
        std::u16string message;
    } failures[] = {
        {{u"", u""}, u"'' is not a valid floating point value"},
        // The voltage is converted first.
        {{u"50mV", u"x"}, u"'50mV' is not a valid floating point value"},
        {{u"50", u"0,00125"}, u"'0,00125' is not a valid floating point value"},
        {{u"50", u"0"}, u"Floating point division by zero"},
        {{u"0", u"0"}, u"Invalid floating point operation"},
        {{u"1e400", u"1"}, u"Floating point overflow"},
        {{u"50", u"1e400"}, u"Floating point overflow"},
    };
    // The failures start from empty module variables, the default that entries passes.
    for (const auto &f : failures)
        expectFailure(Button3Click, entries(f.in), f.message, {});
}

} // namespace
