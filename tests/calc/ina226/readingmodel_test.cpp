#include <gtest/gtest.h>

#include <span>

#include "calc/number/formatsettings.h"
#include "calc/ina226/readingmodel.h"
#include "tests/support/testtext.h"

using namespace calc;

namespace {

using Text = std::optional<std::u16string>;

ReadingRequest reading(std::u16string current, std::u16string bus, Text shunt = {}, Text calibration = {})
{
    return {std::move(current), std::move(bus), std::move(shunt), std::move(calibration), {}};
}

struct ModelCase {
    ReadingRequest request;
    std::vector<std::pair<std::string, std::u16string>> lines;
    std::vector<std::u16string> warnings;
};

std::string named(const ReadingRequest &r)
{
    return "current=" + readable(r.current) + " bus=" + readable(r.bus) + " shunt=" + readable(r.shunt.value_or(u"-")) +
           " calibration=" + readable(r.calibration.value_or(u"-"));
}

} // namespace

TEST(ReadingModel, TheDatasheetsExampleReadsExactly)
{
    const ToolReport report = modelReading(reading(u"10", u"12", u"0.002", u"2560"));
    const std::vector<ReportLine> expected{
        {"calibration", u"Calibration", u"0A00h (2560)"},
        {"current-lsb", u"Current LSB", u"0.001 A"},
        {"power-lsb", u"Power LSB", u"0.025 W"},
        {"shunt-voltage-register", u"Shunt voltage register", u"1F40h (8000)"},
        {"shunt-voltage", u"Shunt voltage read", u"0.02 V"},
        {"shunt-voltage-error", u"Shunt voltage error", u"0 V"},
        {"bus-voltage-register", u"Bus voltage register", u"2580h (9600)"},
        {"bus-voltage", u"Bus voltage read", u"12 V"},
        {"bus-voltage-error", u"Bus voltage error", u"0 V"},
        {"current-register", u"Current register", u"2710h (10000)"},
        {"current", u"Current read", u"10 A"},
        {"current-error", u"Current error", u"0 A"},
        {"power-register", u"Power register", u"12C0h (4800)"},
        {"power", u"Power read", u"120 W"},
        {"power-error", u"Power error", u"0 W"},
    };
    EXPECT_EQ(report.lines, expected);
    EXPECT_TRUE(report.warnings.empty());
}

TEST(ReadingModel, QuantisesRoundsAndTruncatesAsDocumented)
{
    const ModelCase cases[] = {
        // every step loses a little: 1000.1 shunt steps, 4000.48 bus steps
        {reading(u"1.0001", u"5.0006"),
         {{"calibration", u"0800h (2048)"}, {"shunt-voltage-register", u"03E8h (1000)"},
          {"shunt-voltage", u"0.0025 V"}, {"shunt-voltage-error", u"-2.5E-7 V"},
          {"bus-voltage-register", u"0FA0h (4000)"}, {"bus-voltage-error", u"-0.0006 V"},
          {"current", u"1 A"}, {"current-error", u"-0.0001 A"},
          {"power-register", u"00C8h (200)"}, {"power", u"5 W"}, {"power-error", u"-0.00110006 W"}},
         {}},
        // -1001 x 2560 / 2048 is -1251.25: the fraction is dropped towards zero, not down to -1252
        {reading(u"-1.25125", u"12", u"0.002", u"&H0A00"),
         {{"shunt-voltage-register", u"FC17h (-1001)"}, {"current-register", u"FB1Dh (-1251)"},
          {"current", u"-1.251 A"}, {"current-error", u"0.00025 A"},
          {"power-register", u"0258h (600)"}, {"power", u"15 W"}, {"power-error", u"-0.015 W"}},
         {}},
        // the calibration panel's value for the shunt when none is given
        {reading(u"10", u"12", u"0.001"),
         {{"calibration", u"1400h (5120)"}, {"current-lsb", u"0.001 A"}, {"current", u"10 A"}},
         {}},
    };
    for (const ModelCase &c : cases) {
        const ToolReport report = modelReading(c.request);
        for (const auto &[key, text] : c.lines)
            EXPECT_EQ(report.text(key), text) << named(c.request) << " key=" << key;
        EXPECT_EQ(report.warnings, c.warnings) << named(c.request);
    }
}

void expectCases(std::span<const ModelCase> cases)
{
    for (const ModelCase &c : cases) {
        const ToolReport report = modelReading(c.request);
        for (const auto &[key, text] : c.lines)
            EXPECT_EQ(report.text(key), text) << named(c.request) << " key=" << key;
        EXPECT_EQ(report.warnings, c.warnings) << named(c.request);
    }
}

const std::u16string kAbove36V = u"The bus voltage is above the chip's 0 to 36 V input range";

TEST(ReadingModel, WarnsWhereARegisterIsHeldAtItsEnd)
{
    const ModelCase cases[] = {
        {reading(u"40", u"12"),
         {{"shunt-voltage-register", u"7FFFh (32767)"}, {"current", u"32.767 A"}, {"current-error", u"-7.233 A"}},
         {u"The shunt voltage register is held at its end, 7FFFh (32767): the shunt voltage, 0.1 V, rounds to a step "
          u"beyond it"}},
        {reading(u"-1E30", u"12"),
         {{"shunt-voltage-register", u"8000h (-32768)"}, {"current-register", u"8000h (-32768)"}},
         {u"The shunt voltage register is held at its end, 8000h (-32768): the shunt voltage, -2.5E27 V, rounds to a "
          u"step beyond it"}},
        {reading(u"20", u"12", u"0.0025", u"4096"),
         {{"current-register", u"7FFFh (32767)"}, {"current", u"16.3835 A"}},
         {u"The current register overflows (shunt register x calibration / 2048 is 40000): the chip sets its math "
          u"overflow flag and its current and power are not valid; the model holds the current register at 7FFFh "
          u"(32767)"}},
        {reading(u"1", u"41"),
         {{"bus-voltage-register", u"7FFFh (32767)"}, {"bus-voltage", u"40.95875 V"}},
         {u"The bus voltage register is held at its end, 7FFFh (32767): the bus voltage, 41 V, rounds to a step "
          u"beyond it",
          kAbove36V}},
        {reading(u"1", u"37"), {{"bus-voltage-register", u"73A0h (29600)"}}, {kAbove36V}},
        {reading(u"1", u"-1"),
         {{"bus-voltage-register", u"0000h (0)"}, {"power-register", u"0000h (0)"}, {"power-error", u"1 W"}},
         {u"The bus voltage register reads no negative voltage: it is held at 0000h (0)"}},
    };
    expectCases(cases);
}

// A register's last step shows every true value within half a step of it, so only a value
// that rounds (to nearest, ties to even) beyond the register is warned about; 36 V is judged
// on the true bus voltage, which the register may round down to 36 V.
TEST(ReadingModel, WarnsOnlyWhereTheTrueValueIsBeyondTheRegister)
{
    const ModelCase cases[] = {
        // 81.9175 mV, the 7FFFh step itself, and values nearer it than the step beyond
        {reading(u"32.767", u"12"), {{"shunt-voltage-register", u"7FFFh (32767)"}, {"shunt-voltage-error", u"0 V"}}, {}},
        {reading(u"32.7666", u"12"), {{"shunt-voltage-register", u"7FFFh (32767)"}}, {}},
        {reading(u"32.76749999", u"12"), {{"shunt-voltage-register", u"7FFFh (32767)"}}, {}},
        // 81.91875 mV: as near 8000h's place as 7FFFh, and the even step is beyond the register
        {reading(u"32.7675", u"12"),
         {{"shunt-voltage-register", u"7FFFh (32767)"}, {"shunt-voltage-error", u"-1.25E-6 V"}},
         {u"The shunt voltage register is held at its end, 7FFFh (32767): the shunt voltage, 0.08191875 V, rounds to "
          u"a step beyond it"}},
        // -81.92 mV is the 8000h step; -81.92125 mV is as near it as a step beyond and goes to the even 8000h
        {reading(u"-32.768", u"12"), {{"shunt-voltage-register", u"8000h (-32768)"}}, {}},
        {reading(u"-32.7685", u"12"), {{"shunt-voltage-register", u"8000h (-32768)"}}, {}},
        {reading(u"-32.76850001", u"12"), {{"shunt-voltage-register", u"8000h (-32768)"}},
         {u"The shunt voltage register is held at its end, 8000h (-32768): the shunt voltage, -0.081921250025 V, "
          u"rounds to a step beyond it"}},
        // 40.95875 V is the 7FFFh step
        {reading(u"1", u"40.95875"), {{"bus-voltage-register", u"7FFFh (32767)"}, {"bus-voltage-error", u"0 V"}},
         {kAbove36V}},
        {reading(u"1", u"40.9593749"), {{"bus-voltage-register", u"7FFFh (32767)"}}, {kAbove36V}},
        {reading(u"1", u"40.959375"), {{"bus-voltage-register", u"7FFFh (32767)"}},
         {u"The bus voltage register is held at its end, 7FFFh (32767): the bus voltage, 40.959375 V, rounds to a "
          u"step beyond it",
          kAbove36V}},
        // a small negative bus voltage reads 0 like a small positive one
        {reading(u"1", u"-0.000625"), {{"bus-voltage-register", u"0000h (0)"}, {"bus-voltage-error", u"0.000625 V"}},
         {}},
        {reading(u"1", u"-0.0006251"), {{"bus-voltage-register", u"0000h (0)"}},
         {u"The bus voltage register reads no negative voltage: it is held at 0000h (0)"}},
        // the 36 V rule
        {reading(u"1", u"36"), {{"bus-voltage-register", u"7080h (28800)"}}, {}},
        {reading(u"1", u"36.0001"), {{"bus-voltage-register", u"7080h (28800)"}, {"bus-voltage", u"36 V"}},
         {kAbove36V}},
        {reading(u"1", u"36.000625"), {{"bus-voltage-register", u"7080h (28800)"}}, {kAbove36V}},
        {reading(u"1", u"36.00000000000000000001"), {{"bus-voltage-register", u"7080h (28800)"}}, {kAbove36V}},
    };
    expectCases(cases);
}

// The converters go to the nearest step and, of two equally near, the even one, decided on the
// decimal value as given: -6.1255 A x 0.0025 ohm is exactly 6125.5 steps of 2.5 uV.
TEST(ReadingModel, DecidesTiesToEvenOnTheExactValue)
{
    const ModelCase cases[] = {
        {reading(u"-6.1255", u"12"), {{"shunt-voltage-register", u"E812h (-6126)"}, {"shunt-voltage-error",
                                                                                     u"-1.25E-6 V"}}, {}},
        {reading(u"-6.1265", u"12"), {{"shunt-voltage-register", u"E812h (-6126)"}}, {}},
        {reading(u"0.0065", u"12"), {{"shunt-voltage-register", u"0006h (6)"}, {"shunt-voltage-error", u"-1.25E-6 V"}},
         {}},
        {reading(u"0.0075", u"12"), {{"shunt-voltage-register", u"0008h (8)"}, {"shunt-voltage-error", u"1.25E-6 V"}},
         {}},
        {reading(u"0.0005", u"12"), {{"shunt-voltage-register", u"0000h (0)"}}, {}},
        {reading(u"-0.0005", u"12"), {{"shunt-voltage-register", u"0000h (0)"}}, {}},
        // a tie of another shunt: 0.3 A x 0.0003 ohm is 36 steps; 0.30416666... is not a tie
        {reading(u"0.0125", u"12", u"0.001"), {{"shunt-voltage-register", u"0005h (5)"}}, {}},
        {reading(u"0.0135", u"12", u"0.001"), {{"shunt-voltage-register", u"0005h (5)"}}, {}},
        {reading(u"1", u"20.034375"), {{"bus-voltage-register", u"3E9Ch (16028)"}, {"bus-voltage-error",
                                                                                   u"0.000625 V"}}, {}},
        {reading(u"1", u"20.035625"), {{"bus-voltage-register", u"3E9Ch (16028)"}}, {}},
        {reading(u"1", u"0.000625"), {{"bus-voltage-register", u"0000h (0)"}}, {}},
        {reading(u"1", u"0.001875"), {{"bus-voltage-register", u"0002h (2)"}}, {}},
        // a hair beside the tie goes to its own side
        {reading(u"1", u"20.0343750000000000000001"), {{"bus-voltage-register", u"3E9Ch (16028)"}}, {}},
        {reading(u"1", u"20.0356249999999999999999"), {{"bus-voltage-register", u"3E9Ch (16028)"}}, {}},
    };
    expectCases(cases);
}

// The read values and errors are exact and shown to 15 significant digits, each one so; the
// extended arithmetic they were formed in before rounded twice and lost or changed the last.
TEST(ReadingModel, ShowsOnlyDigitsThatAreSo)
{
    using Lines = std::vector<std::pair<std::string, std::u16string>>;
    const std::pair<ReadingRequest, Lines> cases[] = {
        {reading(u"-2.756", u"12", u"0.0025", u"2973"),
         {{"current-lsb", u"0.00068886646485032 A"}, {"current", u"-2.75546585940128 A"},
          {"current-error", u"0.00053414059872183 A"}, {"power", u"33.0655903128153 W"},
          {"power-error", u"-0.00640968718466196 W"}}},
        // the extended product was 292.875936719401: the exact one is 292.87593671940049958...
        {reading(u"8.142", u"36", u"0.001", u"1201"), {{"power", u"292.8759367194 W"}}},
        {reading(u"3.075", u"24", u"0.001", u"7084"), {{"power-error", u"-0.0247317899491813 W"}}},
        {reading(u"-1.56", u"12", u"0.01", u"18314"), {{"power-error", u"-7.72740417167194 W"}}},
        {reading(u"-21.121", u"1.8", u"0.0025", u"3314"), {{"current-error", u"0.870890162945081 A"}}},
        {reading(u"6.082", u"12", u"0.002", u"2430"), {{"current-error", u"-0.000156378600823045 A"}}},
        {reading(u"28.296", u"12", u"0.002", u"12767"), {{"power", u"78.8432677997963 W"}}},
        {reading(u"-1.0068", u"25", u"0.0015", u"2048"), {{"current-error", u"0.000133333333333333 A"}}},
    };
    for (const auto &[request, lines] : cases) {
        const ToolReport report = modelReading(request);
        for (const auto &[key, text] : lines)
            EXPECT_EQ(report.text(key), text) << named(request) << " key=" << key;
    }
}

TEST(ReadingModel, RefusesWhatNoChipCanHave)
{
    const std::pair<ReadingRequest, std::u16string> cases[] = {
        {reading(u"", u"12"), u"'' is not a valid floating point value"},
        {reading(u"1", u"12,5"), u"'12,5' is not a valid floating point value"},
        {reading(u"1", u"12", u"0"), u"The shunt resistance must be above 0 ohms"},
        {reading(u"1", u"12", u"-0.0025", u"2048"), u"The shunt resistance must be above 0 ohms"},
        {reading(u"1", u"12", u"0.0025", u"0"),
         u"Calibration 0 leaves the current and power registers at zero; give the value your program writes"},
        {reading(u"1", u"12", u"0.0025", u"&H8000"), u"Calibration '&H8000' at character 1 is outside 0 to 32767"},
    };
    for (const auto &[request, message] : cases) {
        try {
            modelReading(request);
            ADD_FAILURE() << named(request);
        } catch (const ECalcError &e) {
            EXPECT_EQ(e.message(), message) << named(request);
        }
    }
}

// With no calibration given, the model takes the calibration panel's value for the shunt; a
// shunt that value does not fit is named, in the terms of the register.
TEST(ReadingModel, SaysWhenTheShuntNeedsACalibrationTheRegisterCannotHold)
{
    const std::tuple<std::u16string, std::u16string, std::string> cases[] = {
        {u"0.0001", u"The calibration this shunt needs, 51200, is beyond what the calibration register holds, 0 to 32767",
         "shunt"},
        {u"1e-9",
         u"The calibration this shunt needs, 5120000000, is beyond what the calibration register holds, 0 to 32767",
         "shunt"},
        {u"1e-20",
         u"The calibration this shunt needs is far beyond what the calibration register holds, 0 to 32767", "shunt"},
        {u"1e-4000",
         u"The calibration this shunt needs is far beyond what the calibration register holds, 0 to 32767", "shunt"},
        {u"11", u"The calibration this shunt needs rounds to 0, which leaves the current and power registers at zero; "
                u"give the value your program writes", "shunt"},
        {u"0", u"The shunt resistance must be above 0 ohms", "shunt"},
        {u"-1e-4000", u"The shunt resistance must be above 0 ohms", "shunt"},
    };
    for (const auto &[shunt, message, input] : cases) {
        try {
            modelReading(reading(u"1", u"12", shunt));
            ADD_FAILURE() << readable(shunt);
        } catch (const EToolError &e) {
            EXPECT_EQ(e.message(), message) << readable(shunt);
            EXPECT_EQ(e.field(), input) << readable(shunt);
        }
    }
    // the smallest shunt that fits, and one given calibration for a shunt the panel cannot calibrate
    EXPECT_EQ(modelReading(reading(u"1", u"12", u"0.00015626")).text("calibration"), u"7FFEh (32766)");
    EXPECT_EQ(modelReading(reading(u"1", u"12", u"1e-9", u"1")).text("current-lsb"), u"5120000 A");
}

// The calibration as a program writes it: one number, or the register's two bytes as a
// statement ends with them or as the calibration panel shows them.
TEST(ReadingModel, ReadsTheCalibrationInEachWrittenForm)
{
    const std::pair<std::u16string, std::u16string> forms[] = {
        {u"2560", u"0A00h (2560)"},
        {u"&H0A00", u"0A00h (2560)"},
        {u"&H0A,&H00", u"0A00h (2560)"},
        {u" &H0A , &H00 ", u"0A00h (2560)"},
        {u"10,0", u"0A00h (2560)"},
        {u"&H0A &H00", u"0A00h (2560)"},
        {u"&H0A   &H00", u"0A00h (2560)"},
        {u"10 &H00", u"0A00h (2560)"},
        {u"&h7f &hff", u"7FFFh (32767)"},
    };
    for (const auto &[text, value] : forms)
        EXPECT_EQ(modelReading(reading(u"10", u"12", u"0.002", text)).text("calibration"), value) << readable(text);

    const std::pair<std::u16string, std::u16string> refused[] = {
        {u"&H80,&H00", u"Calibration '&H80,&H00' is 32768, outside 0 to 32767"},
        {u"&H80 &H00", u"Calibration '&H80 &H00' is 32768, outside 0 to 32767"},
        // decimal bytes take the comma: blanks alone may be a slip in one number
        {u"10 0", u"Blank inside a number at character 3"},
        {u"&H0A &H100", u"Byte '&H100' at character 6 is outside 0 to 255"},
        {u"&H0A &H00 &H00", u"Expected the end after the low byte at character 11"},
    };
    for (const auto &[text, message] : refused) {
        try {
            modelReading(reading(u"10", u"12", u"0.002", text));
            ADD_FAILURE() << readable(text);
        } catch (const ECalcError &e) {
            EXPECT_EQ(e.message(), message) << readable(text);
            EXPECT_EQ(e.field(), "calibration") << readable(text);
        }
    }
}

// A text too long to compute with exactly is refused before any arithmetic, naming its input;
// a megabyte of a number StrToFloat takes (0.000...0001) once took minutes.
TEST(ReadingModel, RefusesTextsTooLongToComputeWithExactly)
{
    const std::u16string megabyte = u"0." + std::u16string(999997, u'0') + u"1";
    const std::pair<ReadingRequest, std::string> cases[] = {
        {reading(megabyte, u"12"), "current"},
        {reading(u"1", megabyte), "bus"},
        {reading(u"1", u"12", megabyte, u"2048"), "shunt"},
        {reading(u"1", u"12", megabyte), "shunt"},
    };
    for (const auto &[request, input] : cases) {
        try {
            modelReading(request);
            ADD_FAILURE() << input;
        } catch (const ECalcError &e) {
            EXPECT_EQ(e.message(), u"The text is 1000000 characters long; a number may be at most 1000") << input;
            EXPECT_EQ(e.field(), input);
        }
    }
}
