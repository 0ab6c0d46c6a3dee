#include <gtest/gtest.h>

#include <string>

#include "calc/ina226/decode.h"
#include "calc/ina226/readingmodel.h"
#include "calc/number/formatsettings.h"
#include "tests/support/testtext.h"

using namespace calc;

namespace {

using Text = std::optional<std::u16string>;

DecodeRequest req(std::u16string text, Text registerText = {}, Text address = {}, Text shunt = {},
                  I2CHost host = I2CHost::WebMite)
{
    return {std::move(text), std::move(registerText), std::move(address), std::move(shunt), host, {}};
}

struct MeaningCase {
    DecodeRequest request;
    std::vector<std::pair<std::string, std::u16string>> lines; // key and text, each line named
    std::vector<std::u16string> warnings;
};

void expectMeaning(const MeaningCase &c)
{
    const ToolReport report = decode(c.request);
    for (const auto &[key, text] : c.lines)
        EXPECT_EQ(report.text(key), text) << "text=" << readable(c.request.text) << " key=" << key;
    EXPECT_EQ(report.warnings, c.warnings) << "text=" << readable(c.request.text);
}

} // namespace

TEST(Decode, ShowsEveryLineOfACalibrationStatementInOrder)
{
    const ToolReport report = decode(req(u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00", {}, {}, u"0.0025"));
    const std::vector<ReportLine> expected{
        {"address", u"I2C address", u"&H40 (64)"},
        {"register", u"Register", u"calibration (05h)"},
        {"value", u"Value", u"0800h (2048)"},
        {"current-steps-per-shunt-step", u"Current register steps per shunt voltage step", u"1"},
        {"range-ends-first", u"Range that ends first", u"both at once"},
        {"current-lsb", u"Current LSB", u"0.001 A"},
        {"power-lsb", u"Power LSB", u"0.025 W"},
        {"current-register-range", u"Largest current in the current register", u"32.767 A"},
        {"shunt-voltage-range", u"Largest current in the shunt voltage range", u"32.767 A"},
        {"statement", u"Statement", u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"},
    };
    EXPECT_EQ(report.lines, expected);
    EXPECT_TRUE(report.warnings.empty());
}

TEST(Decode, ConfigurationGivesSettingsAndTimePerReading)
{
    const MeaningCase cases[] = {
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H41,&H27"),
         {{"reset", u"no"}, {"averaging", u"1"}, {"bus-time", u"1100 \u00B5s"}, {"shunt-time", u"1100 \u00B5s"},
          {"mode", u"Shunt and bus continuous"}, {"reading-time", u"2200 \u00B5s"},
          {"readings-per-second", u"454.545454545455"}},
         {}},
        // the configuration panel with nothing chosen: triggered, one reading per write
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H42,&H49"),
         {{"averaging", u"4"}, {"bus-time", u"204 \u00B5s"}, {"shunt-time", u"204 \u00B5s"},
          {"mode", u"Shunt volt triggered"}, {"reading-time", u"816 \u00B5s"},
          {"readings-per-second", u"one for each write of this register"}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H44,&H9D"),
         {{"averaging", u"16"}, {"bus-time", u"332 \u00B5s"}, {"shunt-time", u"588 \u00B5s"},
          {"mode", u"Shunt volt continuous"}, {"reading-time", u"9408 \u00B5s"},
          {"readings-per-second", u"106.292517006803"}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H41,&H26"),
         {{"mode", u"Bus volt continuous"}, {"reading-time", u"1100 \u00B5s"},
          {"readings-per-second", u"909.090909090909"}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H41,&H22"),
         {{"mode", u"Bus voltage triggered"}, {"reading-time", u"1100 \u00B5s"}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H4F,&HFF"),
         {{"averaging", u"1024"}, {"reading-time", u"16883712 \u00B5s"},
          {"readings-per-second", u"0.0592286814653081"}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H40,&H00"),
         {{"mode", u"Power-down"}, {"reading-time", u"none: the chip does not measure"}, {"readings-per-second", u""}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H40,&H04"),
         {{"mode", u"Power down"}, {"reading-time", u"none: the chip does not measure"}},
         {}},
        // a reset ignores the other bits: the chip starts again from 4127h
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H80,&H00"),
         {{"reset", u"yes: every register returns to its power-on value, so the configuration becomes 4127h and "
                    u"the other bits of this value do not apply"},
          {"averaging", u"1"}, {"mode", u"Shunt and bus continuous"}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H00,&H01,&H27"),
         {{"reset", u"no"}, {"mode", u"Shunt and bus continuous"}},
         {u"Bits 14 to 12 are reserved: the chip's own values and the configuration panel keep them at 100 (4000h)"}},
    };
    for (const MeaningCase &c : cases)
        expectMeaning(c);
}

TEST(Decode, CalibrationGivesRangesAndWhichEndsFirst)
{
    const MeaningCase cases[] = {
        {req(u"I2C WRITE &H40,&H00,&H03,&H05,&H14,&H00", {}, {}, u"0.001"),
         {{"current-steps-per-shunt-step", u"2.5"}, {"range-ends-first", u"the current register's"},
          {"current-lsb", u"0.001 A"}, {"current-register-range", u"32.767 A"},
          {"shunt-voltage-range", u"81.9175 A"}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H33", {}, {}, u"0.1"),
         {{"current-steps-per-shunt-step", u"0.02490234375"}, {"range-ends-first", u"the shunt voltage register's"},
          {"current-lsb", u"0.00100392156862745 A"}, {"power-lsb", u"0.0250980392156863 W"},
          {"shunt-voltage-range", u"0.819175 A"}},
         {}},
        // every positive shunt, however small, gives its LSBs: none is taken for 0
        {req(u"&H08,&H00", {}, {}, u"1e-4950"),
         {{"current-lsb", u"2.5E4944 A"}, {"power-lsb", u"6.25E4945 W"}, {"current-register-range", u"8.19175E4948 A"},
          {"shunt-voltage-range", u"8.19175E4948 A"}},
         {}},
        // without the shunt only what the value alone says
        {req(u"I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H00"),
         {{"current-steps-per-shunt-step", u"1.25"}, {"range-ends-first", u"the current register's"},
          {"current-lsb", u""}},
         {}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H05,&H00,&H00", {}, {}, u"0.0025"),
         {{"current-steps-per-shunt-step", u"0"}, {"range-ends-first", u""}, {"current-lsb", u""}},
         {u"Calibration 0: the chip leaves the current and power registers at zero"}},
        {req(u"I2C WRITE &H40,&H00,&H03,&H05,&H88,&H00"),
         {{"value", u"8800h (34816)"}, {"current-steps-per-shunt-step", u"1"}},
         {u"Bit 15 of the calibration register is not used: the chip takes 2048 (0800h)"}},
        // the byte pair of the current correction panel: calibration unless told otherwise
        {req(u"&H08,&H00", {}, {}, u"0.0025"),
         {{"address", u"&H40 (64)"}, {"register", u"calibration (05h)"}, {"current-lsb", u"0.001 A"},
          {"statement", u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"}},
         {}},
        {req(u"&H41,&H27", u"configuration", u"&H41"),
         {{"address", u"&H41 (65)"}, {"register", u"configuration (00h)"}, {"mode", u"Shunt and bus continuous"},
          {"statement", u"I2C WRITE &H41,&H00,&H03,&H00,&H41,&H27"}},
         {}},
        {req(u"&H08,&H00", u"&H07", {}, {}, I2CHost::MicroPython),
         {{"register", u"alert limit (07h)"}, {"statement", u"i2c.writeto_mem(0x40, 0x07, b'\\x08\\x00')"}},
         {}},
    };
    for (const MeaningCase &c : cases)
        expectMeaning(c);
}

std::u16string text(std::int64_t value)
{
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// The calibration as the byte pair a current correction panel takes: 1441 gives "5,161".
DecodeRequest calibration(int cal, std::u16string shunt)
{
    return req(text(cal >> 8) + u"," + text(cal & 0xFF), {}, {}, std::move(shunt));
}

// A calibration's LSBs are one fact whichever tool states it: decode's lines for a calibration
// and a shunt are reading's, digit for digit, and each digit is the exact value's.
TEST(Decode, GivesTheExactLsbsTheReadingModelGives)
{
    const struct {
        int cal;
        std::u16string shunt;
        std::u16string currentLsb, powerLsb, currentRange, shuntRange;
    } known[] = {
        // 0.00512 / (1441 x 0.0001) is 0.03553088133240804997...: rounded to extended precision
        // first, it was shown as 0.0355308813324081
        {1441, u"0.0001", u"0.035530881332408 A", u"0.888272033310201 W", u"1164.24038861901 A", u"819.175 A"},
        {5509, u"0.0001", u"0.0092938827373389 A", u"0.232347068433472 W", u"304.532655654384 A", u"819.175 A"},
        {3716, u"0.00015626", u"0.00881751963999169 A", u"0.220437990999792 W", u"288.923666043608 A",
         u"524.238448739281 A"},
        {929, u"0.00015626", u"0.0352700785599668 A", u"0.881751963999169 W", u"1155.69466417443 A",
         u"524.238448739281 A"},
        {2237, u"0.033", u"6.93569580471681E-5 A", u"0.0017339239511792 W", u"2.27261944433156 A",
         u"2.48234848484848 A"},
        {1631, u"0.00012345678901234567", u"0.0254273454158479 A", u"0.635683635396199 W", u"833.17782724109 A",
         u"663.531755971786 A"},
        {32767, u"0.1", u"1.56254768517106E-6 A", u"3.90636921292764E-5 W", u"0.0512 A", u"0.819175 A"},
        {1, u"0.0001", u"51.2 A", u"1280 W", u"1677670.4 A", u"819.175 A"},
    };
    for (const auto &k : known) {
        const ToolReport decoded = decode(calibration(k.cal, k.shunt));
        const ToolReport modelled = modelReading({u"1", u"12", k.shunt, text(k.cal), {}});
        const std::string named = "cal=" + std::to_string(k.cal) + " shunt=" + readable(k.shunt);
        EXPECT_EQ(decoded.text("current-lsb"), k.currentLsb) << named;
        EXPECT_EQ(decoded.text("power-lsb"), k.powerLsb) << named;
        EXPECT_EQ(decoded.text("current-register-range"), k.currentRange) << named;
        EXPECT_EQ(decoded.text("shunt-voltage-range"), k.shuntRange) << named;
        EXPECT_EQ(modelled.text("current-lsb"), k.currentLsb) << named;
        EXPECT_EQ(modelled.text("power-lsb"), k.powerLsb) << named;
    }

    const std::u16string shunts[] = {u"0.0001", u"0.00015626", u"0.0015", u"1.5E-3", u"0.002", u"0.0025",
                                     u"0.003",  u"0.0047",     u"0.01",   u"0.033",  u"0.1",   u"0.00012345678901234567"};
    for (const std::u16string &shunt : shunts)
        for (int cal = 1; cal <= 32767; cal += 61) {
            const ToolReport decoded = decode(calibration(cal, shunt));
            const ToolReport modelled = modelReading({u"1", u"12", shunt, text(cal), {}});
            for (const char *key : {"current-lsb", "power-lsb"})
                EXPECT_EQ(decoded.text(key), modelled.text(key))
                    << "cal=" << cal << " shunt=" << readable(shunt) << " key=" << key;
        }
}

std::u16string busOutOfReach(std::u16string_view limit)
{
    return u"As a bus voltage limit, " + std::u16string(limit) +
           u" is beyond the bus voltage register, which holds at most 7FFFh (40.95875 V): a bus voltage over-limit "
           u"alert never trips, an under-limit alert trips at every conversion";
}

std::u16string powerOutOfReach(std::u16string_view limit)
{
    return u"As a power limit, " + std::u16string(limit) +
           u" is beyond the power register, which reaches at most D1B5h (53685, 32768 current register steps x "
           u"32767 bus register steps / 20000): a power over-limit alert never trips";
}

TEST(Decode, MaskEnableAndAlertLimit)
{
    const MeaningCase cases[] = {
        {req(u"I2C WRITE &H40,0,3,6,&H80,&H01"),
         {{"alert-function", u"shunt voltage over limit"}, {"conversion-ready-alert", u"no"},
          {"alert-polarity", u"active low"},
          {"alert-latch", u"on: the pin stays asserted until the mask/enable register is read"}},
         {}},
        {req(u"I2C WRITE &H40,0,3,6,&H44,&H02"),
         {{"alert-function", u"shunt voltage under limit"}, {"conversion-ready-alert", u"yes"},
          {"alert-polarity", u"active high"}, {"alert-latch", u"off: the pin follows the condition"}},
         {}},
        {req(u"I2C WRITE &H40,0,3,6,&H18,&H00"),
         {{"alert-function", u"bus voltage under limit"}},
         {u"More than one alert function is set: only the highest, bus voltage under limit, drives the Alert pin"}},
        {req(u"I2C WRITE &H40,0,3,6,&H00,&H3C"),
         {{"alert-function", u"none"}},
         {u"Bits 4 to 2 are the chip's flags (alert function, conversion ready, math overflow): a write leaves "
          u"them unchanged",
          u"Bits 9 to 5 of the mask/enable register are not used"}},
        {req(u"I2C WRITE &H40,0,3,7,&H1F,&H40"),
         {{"as-shunt-voltage-limit", u"20 mV"}, {"as-bus-voltage-limit", u"10 V"},
          {"as-power-limit", u"8000 power LSBs"}},
         {}},
        {req(u"I2C WRITE &H40,0,3,7,&HE0,&HC0"),
         {{"as-shunt-voltage-limit", u"-20 mV"}, {"as-bus-voltage-limit", u"71.92 V"}},
         {busOutOfReach(u"E0C0h"), powerOutOfReach(u"E0C0h")}},
        // each register's reach ends at its own top: 7FFFh for the bus voltage, D1B5h for power
        {req(u"&H7F,&HFF", u"alert-limit"), {{"as-bus-voltage-limit", u"40.95875 V"}}, {}},
        {req(u"&H80,&H00", u"alert-limit"), {{"as-bus-voltage-limit", u"40.96 V"}}, {busOutOfReach(u"8000h")}},
        {req(u"&HD1,&HB5", u"alert-limit"), {{"as-power-limit", u"53685 power LSBs"}}, {busOutOfReach(u"D1B5h")}},
        {req(u"&HFF,&HF0", u"alert-limit"), {{"as-bus-voltage-limit", u"81.9 V"}},
         {busOutOfReach(u"FFF0h"), powerOutOfReach(u"FFF0h")}},
        {req(u"&HD1,&HB6", u"alert-limit"), {}, {busOutOfReach(u"D1B6h"), powerOutOfReach(u"D1B6h")}},
        {req(u"I2C2 WRITE &H10,1,3,7,0,1"),
         {{"channel", u"2 (I2C2)"}, {"option", u"1: the Pico keeps the bus after the bytes (no stop)"},
          {"as-shunt-voltage-limit", u"0.0025 mV"}, {"statement", u"I2C2 WRITE &H10,&H01,&H03,&H07,&H00,&H01"}},
         {u"No INA226 answers at &H10: its addresses are &H40 to &H4F, set by its pins A0 and A1"}},
    };
    for (const MeaningCase &c : cases)
        expectMeaning(c);
}

// An INA226 answers at &H40 to &H4F only; each end of that range, and the address just past
// it, from a statement and from a byte pair's address.
TEST(Decode, WarnsOnlyOfAddressesNoINA226AnswersAt)
{
    const auto noChipAt = [](std::u16string_view address) {
        return std::vector<std::u16string>{u"No INA226 answers at " + std::u16string(address) +
                                           u": its addresses are &H40 to &H4F, set by its pins A0 and A1"};
    };
    const MeaningCase cases[] = {
        {req(u"I2C WRITE &H3F,0,3,7,0,1"), {{"address", u"&H3F (63)"}}, noChipAt(u"&H3F")},
        {req(u"I2C WRITE &H40,0,3,7,0,1"), {{"address", u"&H40 (64)"}}, {}},
        {req(u"I2C WRITE &H4F,0,3,7,0,1"), {{"address", u"&H4F (79)"}}, {}},
        {req(u"I2C WRITE &H50,0,3,7,0,1"), {{"address", u"&H50 (80)"}}, noChipAt(u"&H50")},
        {req(u"I2C WRITE 0,0,3,7,0,1"), {{"address", u"&H00 (0)"}}, noChipAt(u"&H00")},
        {req(u"I2C WRITE 127,0,3,7,0,1"), {{"address", u"&H7F (127)"}}, noChipAt(u"&H7F")},
        {req(u"0,1", u"alert-limit", u"&H4F"), {{"address", u"&H4F (79)"}}, {}},
        {req(u"0,1", u"alert-limit", u"&H50"), {{"address", u"&H50 (80)"}}, noChipAt(u"&H50")},
    };
    for (const MeaningCase &c : cases)
        expectMeaning(c);
}

TEST(Decode, RefusesOptionsThatDoNotFitTheText)
{
    // the option whose value is at fault; none for the text itself
    const std::tuple<DecodeRequest, std::u16string, std::string> cases[] = {
        {req(u"I2C WRITE &H40,0,3,5,8,0", u"calibration"),
         u"A statement names its own register; a register is given only with a byte pair", "register"},
        {req(u"I2C WRITE &H40,0,3,5,8,0", {}, u"&H41"),
         u"A statement names its own address; an address is given only with a byte pair", "address"},
        {req(u"&H08,&H00", u"current"), u"The current register (04h) is read-only", "register"},
        {req(u"&H08,&H00", u"2"), u"The bus voltage register (02h) is read-only", "register"},
        {req(u"&H08,&H00", u"Calibration"),
         u"'Calibration' names no INA226 register; the writable ones are configuration, calibration, mask-enable "
         u"and alert-limit",
         "register"},
        {req(u"&H08,&H00", u"&H08"),
         u"'&H08' names no INA226 register; the writable ones are configuration, calibration, mask-enable and "
         u"alert-limit",
         "register"},
        {req(u"&H08,&H00", u"&H100"), u"Register pointer '&H100' at character 1 is outside 0 to 255",
         "register"},
        {req(u"&H08,&H00", {}, u"128"), u"Address '128' at character 1 is outside 0 to 127", "address"},
        {req(u"&H08,&H00", {}, {}, u"0"), u"The shunt resistance must be above 0 ohms", "shunt"},
        {req(u"&H08,&H00", {}, {}, u"-0.1"), u"The shunt resistance must be above 0 ohms", "shunt"},
        {req(u"&H08,&H00", {}, {}, u"-1e-4950"), u"The shunt resistance must be above 0 ohms", "shunt"},
        {req(u"&H08,&H00", {}, {}, u"0,1"), u"'0,1' is not a valid floating point value", "shunt"},
        {req(u"&H08,&H00", {}, u"&H4 1"), u"Blank inside a number at character 4", "address"},
        {req(u"&H08,&H0G", {}, u"&H41"), u"'G' at character 9 is not a hexadecimal digit", ""},
        {req(u"I2C WRITE &H40,0,3,5,8,0 x"),
         u"The statement ends at character 24; what follows at character 26 is not a comment, which begins with a "
         u"quote",
         ""},
    };
    for (const auto &[request, message, field] : cases) {
        try {
            decode(request);
            ADD_FAILURE() << "decoded " << readable(request.text);
        } catch (const ECalcError &e) {
            EXPECT_EQ(e.message(), message) << "text=" << readable(request.text);
            EXPECT_EQ(e.field(), field) << "text=" << readable(request.text);
        }
    }
}

// The shunt is computed with exactly, so a text too long for that is refused at once, naming it.
TEST(Decode, RefusesAShuntTooLongToComputeWithExactly)
{
    try {
        decode(req(u"&H08,&H00", {}, {}, u"0." + std::u16string(999997, u'0') + u"1"));
        ADD_FAILURE() << "decoded";
    } catch (const ECalcError &e) {
        EXPECT_EQ(e.message(), u"The text is 1000000 characters long; a number may be at most 1000");
        EXPECT_EQ(e.field(), "shunt");
    }
}
