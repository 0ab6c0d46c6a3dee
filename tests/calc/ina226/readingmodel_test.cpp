#include <gtest/gtest.h>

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

TEST(ReadingModel, WarnsWhereARegisterIsHeldAtItsEnd)
{
    const ModelCase cases[] = {
        {reading(u"40", u"12"),
         {{"shunt-voltage-register", u"7FFFh (32767)"}, {"current", u"32.767 A"}, {"current-error", u"-7.233 A"}},
         {u"The shunt voltage register is held at its end, 7FFFh (32767): the shunt voltage is beyond the chip's "
          u"\u00B181.92 mV"}},
        {reading(u"-1E30", u"12"),
         {{"shunt-voltage-register", u"8000h (-32768)"}, {"current-register", u"8000h (-32768)"}},
         {u"The shunt voltage register is held at its end, 8000h (-32768): the shunt voltage is beyond the chip's "
          u"\u00B181.92 mV"}},
        {reading(u"20", u"12", u"0.0025", u"4096"),
         {{"current-register", u"7FFFh (32767)"}, {"current", u"16.3835 A"}},
         {u"The current register overflows (shunt register x calibration / 2048 is 40000): the chip sets its math "
          u"overflow flag and its current and power are not valid; the model holds the current register at 7FFFh "
          u"(32767)"}},
        {reading(u"1", u"41"),
         {{"bus-voltage-register", u"7FFFh (32767)"}, {"bus-voltage", u"40.95875 V"}},
         {u"The bus voltage register is held at its end, 7FFFh (32767): the bus voltage is beyond its 40.96 V "
          u"full scale",
          u"The bus voltage is above the chip's 0 to 36 V input range"}},
        {reading(u"1", u"37"), {{"bus-voltage-register", u"73A0h (29600)"}},
         {u"The bus voltage is above the chip's 0 to 36 V input range"}},
        {reading(u"1", u"-1"),
         {{"bus-voltage-register", u"0000h (0)"}, {"power-register", u"0000h (0)"}, {"power-error", u"1 W"}},
         {u"The bus voltage register reads no negative voltage: it is held at 0000h (0)"}},
    };
    for (const ModelCase &c : cases) {
        const ToolReport report = modelReading(c.request);
        for (const auto &[key, text] : c.lines)
            EXPECT_EQ(report.text(key), text) << named(c.request) << " key=" << key;
        EXPECT_EQ(report.warnings, c.warnings) << named(c.request);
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
        // the calibration panel's own failure for a shunt it cannot calibrate
        {reading(u"1", u"12", u"0.0001"), u"Calibration value 51200 is outside the register range 0 to 32767"},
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
