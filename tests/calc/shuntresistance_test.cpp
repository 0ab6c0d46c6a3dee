#include <gtest/gtest.h>

#include "calc/number/formatsettings.h"
#include "calc/shuntresistance.h"
#include "tests/calc/actiontable.h"

using namespace calc;

namespace {

struct Input {
    std::u16string amps;
    std::u16string millivolts;
};

// The result field shows an earlier text, so a failure is seen to leave it.
Entries entries(const Input &in, const ModuleVariables &vars = {})
{
    return {.texts = {{"Edit6", in.amps}, {"Edit7", in.millivolts}, {"Edit8", u"previous ohms"}}, .vars = vars};
}

TEST(ShuntResistance, WritesOhmsWithFiveDecimals)
{
    const struct {
        Input in;
        std::u16string ohms;
    } examples[] = {
        {{u"30", u"75"}, u"0.00250 ohms"},
        {{u"7", u"75"}, u"0.01071 ohms"},
        {{u"3", u"100"}, u"0.03333 ohms"},
        {{u"100", u"75"}, u"0.00075 ohms"},
        {{u"0.5", u"50"}, u"0.10000 ohms"},
        {{u"-30", u"75"}, u"-0.00250 ohms"},
        {{u"30", u"0"}, u"0.00000 ohms"},
        // An exact half at the sixth decimal rounds away from zero.
        {{u"1", u"15.625"}, u"0.01563 ohms"},
        {{u"-1", u"15.625"}, u"-0.01563 ohms"},
        {{u"0.001", u"75000"}, u"75000.00000 ohms"},
        // The volts are stored as a double before the division: the double nearest 0.0013 V is a
        // little below it, so the quotient falls below the half at the sixth decimal (the
        // extended value, a little above, would round up to 0.00033).
        {{u"4", u"1.3"}, u"0.00032 ohms"},
        {{u" 30 ", u"7.5e1"}, u"0.00250 ohms"},
    };
    for (const auto &e : examples) {
        const ActionRun run =
            expectWrites(Button2Click, entries(e.in, afterDefaultCalibration()), {{"Edit8", e.ohms}});
        EXPECT_EQ(run.vars, afterDefaultCalibration()) << run.inputs;
    }
}

TEST(ShuntResistance, ReadsAndWritesTheCommaSeparator)
{
    expectWrites(Button2Click, withDecimalComma(entries({u"0,5", u"50"})), {{"Edit8", u"0,10000 ohms"}});
}

TEST(ShuntResistance, FailsAtTheStepThatCannotBeDone)
{
    const struct {
        Input in;
        std::u16string message;
    } failures[] = {
        {{u"", u"75"}, u"'' is not a valid floating point value"},
        // The current is converted first.
        {{u"30 A", u"75 mV"}, u"'30 A' is not a valid floating point value"},
        {{u"30", u"7,5"}, u"'7,5' is not a valid floating point value"},
        {{u"0", u"75"}, u"Floating point division by zero"},
        {{u"0", u"0"}, u"Invalid floating point operation"},
        {{u"30", u"1e400"}, u"Floating point overflow"},
    };
    for (const auto &f : failures)
        expectFailure(Button2Click, entries(f.in), f.message, {});
}

} // namespace
