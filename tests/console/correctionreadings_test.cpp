#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/number/errors.h"
#include "console/correctionreadings.h"

namespace {

struct Row {
    const char *name;
    std::uint16_t calibration;
    std::u16string shunt, multiplier;
    std::vector<std::uint16_t> currents, buses;
    char16_t separator;
    std::u16string old, current, volts;
};

// The correction panels' entries from the registers, as the program would display them.
const std::vector<Row> kRows{
    {"the panels' defaults", 2048, u"0.0025", u"0.00125", {1000}, {9600}, u'.', u"&H08,&H00", u"1", u"12"},
    {"averaged", 2048, u"0.0025", u"0.00125", {1000, 1002}, {9600, 9602}, u'.', u"&H08,&H00", u"1.001", u"12.00125"},
    {"current the other way", 2048, u"0.0025", u"0.00125", {0xFC18}, {0}, u'.', u"&H08,&H00", u"-1", u"0"},
    {"a comma separator", 0x0A29, u"0,002", u"0,0012812", {0x7FFF}, {0x7FFF}, u',', u"&H0A,&H29",
     u"32,2504882737409", u"41,9810804"},
    {"an average with no end", 2048, u"0.0025", u"0.00125", {1, 1, 2}, {1}, u'.', u"&H08,&H00",
     u"0.00133333333333333", u"0.00125"},
};

TEST(CorrectionReadings, AreWhatTheProgramDisplays)
{
    for (const Row &row : kRows) {
        calc::TFormatSettings settings;
        settings.DecimalSeparator = row.separator;
        const console::CorrectionReadings got =
            console::correctionReadings(row.calibration, row.shunt, row.multiplier, row.currents, row.buses, settings);
        EXPECT_EQ(got.oldCalibration, row.old) << row.name;
        EXPECT_EQ(got.displayedCurrent, row.current) << row.name;
        EXPECT_EQ(got.displayedVolts, row.volts) << row.name;
    }
}

TEST(CorrectionReadings, FailWhereNoneFollow)
{
    const calc::TFormatSettings settings;
    const struct {
        std::uint16_t calibration;
        std::u16string shunt, multiplier;
        std::vector<std::uint16_t> currents;
        std::string field;
    } faults[] = {
        {0, u"0.0025", u"0.00125", {1}, ""},
        {2048, u"x", u"0.00125", {1}, "Edit2"},
        {2048, u"0", u"0.00125", {1}, "Edit2"},
        {2048, u"0.0025", u"y", {1}, "LabeledEdit7"},
        {2048, u"0.0025", u"0.00125", {}, ""},
    };
    for (const auto &fault : faults) {
        try {
            console::correctionReadings(fault.calibration, fault.shunt, fault.multiplier, fault.currents, {1}, settings);
            ADD_FAILURE() << fault.field;
        } catch (const calc::ECalcError &e) {
            EXPECT_EQ(e.field(), fault.field);
        }
    }
}

// A watch's readings hold 01h to 04h; only the current (04h) and bus voltage (02h) count, and
// the samples are complete at the fifth reading, not before.
TEST(CorrectionSamples, GatherTheCurrentAndBusUntilThereAreEnough)
{
    console::CorrectionSamples samples;
    samples.calibration = 2048;
    for (std::uint16_t n = 1; n <= console::kCorrectionReadingCount; ++n) {
        console::Result reading;
        reading.operation = console::Operation::Watch;
        reading.registers = {{0x01, 7}, {0x02, static_cast<std::uint16_t>(9600 + n)}, {0x03, 9},
                             {0x04, static_cast<std::uint16_t>(1000 + n)}};
        EXPECT_EQ(samples.add(reading), n == console::kCorrectionReadingCount) << n;
    }
    EXPECT_EQ(samples.currents, (std::vector<std::uint16_t>{1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(samples.buses, (std::vector<std::uint16_t>{9601, 9602, 9603, 9604, 9605}));
    const console::CorrectionReadings got =
        console::correctionReadings(samples, u"0.0025", u"0.00125", calc::TFormatSettings{});
    EXPECT_EQ(got.displayedCurrent, u"1.003");
    EXPECT_EQ(got.displayedVolts, u"12.00375");
}

} // namespace
