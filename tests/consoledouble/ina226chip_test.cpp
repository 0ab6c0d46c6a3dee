// The INA226 model: its registers after writes, resets and conversions, as the datasheet
// describes them, with the values calc's reading model gives.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "calc/number/errors.h"
#include "tests/support/consoledouble/ina226chip.h"

namespace {

using consoledouble::ChipSettings;
using consoledouble::Ina226Chip;
using consoledouble::Micros;
using namespace std::chrono_literals;

constexpr std::uint8_t kConfiguration = 0x00;
constexpr std::uint8_t kShunt = 0x01;
constexpr std::uint8_t kBus = 0x02;
constexpr std::uint8_t kPower = 0x03;
constexpr std::uint8_t kCurrent = 0x04;
constexpr std::uint8_t kCalibration = 0x05;
constexpr std::uint8_t kMaskEnable = 0x06;
constexpr std::uint8_t kAlertLimit = 0x07;
// One conversion at the power-on configuration: 1.1 ms for the bus and 1.1 ms for the shunt.
constexpr Micros kConversion{2200};

// The datasheet's example: 10 A through 2 milliohm at 12 V, calibration 2560.
ChipSettings datasheetExample()
{
    ChipSettings settings;
    settings.circuit = {u"10", u"12", u"0.002"};
    return settings;
}

void writeRegister(Ina226Chip &chip, std::uint8_t pointer, std::uint16_t value, Micros at)
{
    const std::vector<std::uint8_t> bytes{pointer, static_cast<std::uint8_t>(value >> 8),
                                          static_cast<std::uint8_t>(value & 0xFF)};
    chip.write(bytes, at);
}

std::uint16_t readRegister(Ina226Chip &chip, std::uint8_t pointer, Micros at)
{
    const std::vector<std::uint8_t> select{pointer};
    chip.write(select, at);
    const std::vector<std::uint8_t> bytes = chip.read(2, at);
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

TEST(Ina226Chip, PowerOnValues)
{
    Ina226Chip chip(ChipSettings{}, 0us);
    struct Row {
        std::uint8_t pointer;
        std::uint16_t value;
    };
    // Before the first conversion ends the measurement registers hold 0.
    const Row rows[] = {{kConfiguration, 0x4127}, {kShunt, 0}, {kBus, 0},          {kPower, 0},
                        {kCurrent, 0},            {kCalibration, 0}, {kMaskEnable, 0}, {kAlertLimit, 0},
                        {0xFE, 0x5449},           {0xFF, 0x2260}};
    for (const Row &row : rows)
        EXPECT_EQ(readRegister(chip, row.pointer, 1us), row.value) << "pointer=" << int(row.pointer);
}

TEST(Ina226Chip, DatasheetExampleAfterCalibration)
{
    Ina226Chip chip(datasheetExample(), 0us);
    // Without calibration only the shunt and bus registers measure.
    EXPECT_EQ(readRegister(chip, kShunt, kConversion), 8000);
    EXPECT_EQ(readRegister(chip, kBus, kConversion), 9600);
    EXPECT_EQ(readRegister(chip, kCurrent, kConversion), 0);
    writeRegister(chip, kCalibration, 2560, kConversion);
    // The current and power registers follow at the next conversion.
    EXPECT_EQ(readRegister(chip, kCurrent, kConversion + 1us), 0);
    EXPECT_EQ(readRegister(chip, kCurrent, 2 * kConversion), 10000);
    EXPECT_EQ(readRegister(chip, kPower, 2 * kConversion), 4800);
}

TEST(Ina226Chip, NegativeCurrentIsTwosComplement)
{
    ChipSettings settings = datasheetExample();
    settings.circuit.current = u"-10";
    Ina226Chip chip(settings, 0us);
    writeRegister(chip, kCalibration, 2560, 0us);
    EXPECT_EQ(readRegister(chip, kShunt, kConversion), 0xE0C0); // -8000
    EXPECT_EQ(readRegister(chip, kCurrent, kConversion), 0xD8F0); // -10000
    EXPECT_EQ(readRegister(chip, kPower, kConversion), 4800);  // power is never negative
}

TEST(Ina226Chip, PointerStaysForLaterReads)
{
    Ina226Chip chip(ChipSettings{}, 0us);
    writeRegister(chip, kCalibration, 0x1234, 0us);
    EXPECT_EQ(chip.pointer(), kCalibration);
    EXPECT_EQ(chip.read(2, 1us), (std::vector<std::uint8_t>{0x12, 0x34}));
    EXPECT_EQ(chip.read(2, 2us), (std::vector<std::uint8_t>{0x12, 0x34}));
    EXPECT_EQ(chip.read(1, 3us), (std::vector<std::uint8_t>{0x12}));
}

TEST(Ina226Chip, WritesThatDoNotChangeARegister)
{
    Ina226Chip chip(ChipSettings{}, 0us);
    // A pointer and one data byte: the register takes no half write.
    chip.write(std::vector<std::uint8_t>{kCalibration, 0x12}, 0us);
    EXPECT_EQ(readRegister(chip, kCalibration, 1us), 0);
    // Read-only registers ignore writes; the pointer moves all the same.
    writeRegister(chip, 0xFE, 0x1111, 1us);
    EXPECT_EQ(chip.pointer(), 0xFE);
    EXPECT_EQ(readRegister(chip, 0xFE, 2us), 0x5449);
    writeRegister(chip, kShunt, 0x1111, 2us);
    EXPECT_EQ(readRegister(chip, kShunt, 3us), 0);
}

TEST(Ina226Chip, RegisterBitsThatAreNotKept)
{
    Ina226Chip chip(ChipSettings{}, 0us);
    // Calibration bit 15 is not used.
    writeRegister(chip, kCalibration, 0x8001, 0us);
    EXPECT_EQ(readRegister(chip, kCalibration, 1us), 0x0001);
    // Configuration bits 14 to 12 are reserved (100b).
    writeRegister(chip, kConfiguration, 0x0127, 1us);
    EXPECT_EQ(readRegister(chip, kConfiguration, 2us), 0x4127);
    // Mask/enable keeps its alert and latch bits, not the flags.
    writeRegister(chip, kMaskEnable, 0xFFFF, 2us);
    EXPECT_EQ(readRegister(chip, kMaskEnable, 3us) & ~0x0008, 0xFC03);
}

TEST(Ina226Chip, ResetBitRestoresEveryRegister)
{
    Ina226Chip chip(datasheetExample(), 0us);
    writeRegister(chip, kCalibration, 2560, 0us);
    writeRegister(chip, kAlertLimit, 0x7777, 0us);
    writeRegister(chip, kMaskEnable, 0x8001, 0us);
    writeRegister(chip, kConfiguration, 0x4527, 0us);
    EXPECT_EQ(readRegister(chip, kCurrent, 20 * kConversion), 10000);
    writeRegister(chip, kConfiguration, 0x8000, 20 * kConversion);
    const Micros after = 20 * kConversion + 1us;
    EXPECT_EQ(readRegister(chip, kConfiguration, after), 0x4127);
    EXPECT_EQ(readRegister(chip, kCalibration, after), 0);
    EXPECT_EQ(readRegister(chip, kAlertLimit, after), 0);
    EXPECT_EQ(readRegister(chip, kMaskEnable, after), 0);
    EXPECT_EQ(readRegister(chip, kCurrent, after), 0);
    EXPECT_EQ(readRegister(chip, kShunt, after), 0);
}

TEST(Ina226Chip, ConversionReadyFlag)
{
    Ina226Chip chip(ChipSettings{}, 0us);
    EXPECT_EQ(readRegister(chip, kMaskEnable, kConversion - 1us), 0);
    // Set when a conversion ends, cleared by reading mask/enable.
    EXPECT_EQ(chip.peek(kMaskEnable, kConversion), 0x0008);
    EXPECT_EQ(readRegister(chip, kMaskEnable, kConversion), 0x0008);
    EXPECT_EQ(readRegister(chip, kMaskEnable, kConversion + 1us), 0);
    EXPECT_EQ(readRegister(chip, kMaskEnable, 2 * kConversion), 0x0008);
}

TEST(Ina226Chip, ModesAndConversionTimes)
{
    Ina226Chip chip(datasheetExample(), 0us);
    // 4 averages of 8.244 ms shunt conversions, shunt only, triggered: one reading after 33 ms.
    writeRegister(chip, kConfiguration, 0x0000 | (1 << 9) | (7 << 3) | 1, 0us);
    EXPECT_EQ(readRegister(chip, kShunt, 32975us), 0);
    EXPECT_EQ(readRegister(chip, kShunt, 32976us), 8000);
    EXPECT_EQ(readRegister(chip, kBus, 40000us), 0); // the bus is not measured
    EXPECT_EQ(readRegister(chip, kMaskEnable, 40000us), 0x0008);
    EXPECT_EQ(readRegister(chip, kMaskEnable, 200000us), 0); // triggered: no second conversion
    // Power-down keeps the last values.
    writeRegister(chip, kConfiguration, 0x0000, 200000us);
    EXPECT_EQ(readRegister(chip, kShunt, 900000us), 8000);
}

TEST(Ina226Chip, OverflowFlag)
{
    // 81.92 mV full scale with calibration 32767: shunt x calibration / 2048 is far beyond 7FFFh.
    ChipSettings settings;
    settings.circuit = {u"8", u"5", u"0.01"};
    Ina226Chip chip(settings, 0us);
    writeRegister(chip, kCalibration, 32767, 0us);
    EXPECT_EQ(readRegister(chip, kMaskEnable, kConversion) & 0x0004, 0x0004);
    EXPECT_EQ(readRegister(chip, kCurrent, kConversion), 0x7FFF);
}

TEST(Ina226Chip, OtherIds)
{
    ChipSettings settings;
    settings.manufacturerId = 0x1234;
    settings.dieId = 0x2270;
    Ina226Chip chip(settings, 0us);
    EXPECT_EQ(readRegister(chip, 0xFE, 0us), 0x1234);
    EXPECT_EQ(readRegister(chip, 0xFF, 0us), 0x2270);
}

TEST(Ina226Chip, CircuitTheModelRefuses)
{
    ChipSettings settings;
    settings.circuit.shunt = u"0";
    EXPECT_THROW(Ina226Chip(settings, 0us), calc::ECalcError);
    settings.circuit.shunt = u"0.0025";
    settings.circuit.bus = u"twelve";
    EXPECT_THROW(Ina226Chip(settings, 0us), calc::ECalcError);
}

} // namespace
