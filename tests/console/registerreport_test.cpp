/*
 * Checks that describeRegister turns a register's pointer and value, with a ReadingContext, into
 * report text under a key. Voltages come from the register alone, current and power only when the
 * context gives a shunt and a calibration, and the writable registers read back as the statement
 * that would set them. Each case prints its pointer and value when it fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/registerreport.h"
#include "tests/support/testtext.h"

using console::ReadingContext;
using console::RegisterValue;

namespace {

// The datasheet's example: 10 A through 0.002 ohm at 12 V with calibration 2560.
ReadingContext atAddress(std::uint8_t address)
{
    ReadingContext context;
    context.address = address;
    return context;
}

// Only the shunt and the calibration are set. 0x2710 (10000) reading 10 A makes one count of
// current 1 mA, and 0x12C0 (4800) reading 120 W makes one count of power 25 mW.
ReadingContext datasheetExample()
{
    ReadingContext context;
    context.shunt = u"0.002";
    context.calibration = 2560;
    return context;
}

} // namespace

TEST(RegisterReport, ReadsEachRegisterAsWhatItMeasures)
{
    struct Case {
        RegisterValue reg;
        ReadingContext context;
        std::string key;
        std::string text;
    };
    // The shunt voltage counts 2.5 µV (8000 × 2.5 µV = 0.02 V, and E0C0h is -8000 in two's
    // complement), the bus voltage counts 1.25 mV (9600 gives 12 V, 32767 gives 40.95875 V).
    // Without a context, current shows only as hex and decimal.
    const Case cases[] = {
        {{0x01, 0x1F40}, {}, "shunt-voltage", "0.02 V"},
        {{0x01, 0xE0C0}, {}, "shunt-voltage", "-0.02 V"},
        {{0x01, 0x0001}, {}, "shunt-voltage", "2.5E-6 V"},
        {{0x02, 0x2580}, {}, "bus-voltage", "12 V"},
        {{0x02, 0x7FFF}, {}, "bus-voltage", "40.95875 V"},
        {{0x04, 0x2710}, datasheetExample(), "current", "10 A"},
        {{0x04, 0xD8F0}, datasheetExample(), "current", "-10 A"},
        {{0x03, 0x12C0}, datasheetExample(), "power", "120 W"},
        {{0x04, 0x2710}, {}, "value", "2710h (10000)"},
        {{0xFE, 0x5449}, {}, "identity", "an INA226's"},
        {{0xFF, 0x2261}, {}, "identity", "not an INA226's (2260h)"},
        // the writable registers read as decode reads their byte pair
        {{0x05, 0x0800}, {}, "statement", "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"},
        {{0x00, 0x4127}, {}, "mode", "Shunt and bus continuous"},
        {{0x07, 0x0000}, atAddress(0x45), "address", "&H45 (69)"},
    };
    for (const Case &c : cases) {
        const calc::ToolReport report = console::describeRegister(c.reg, c.context);
        EXPECT_EQ(readable(report.text(c.key)), c.text) << "pointer " << int(c.reg.pointer) << " value " << c.reg.value;
    }
}

TEST(RegisterReport, SaysWhatCurrentAndPowerNeedWhenItIsMissing)
{
    // An empty context has no shunt, so the power text stays empty and one note names what is
    // lacking.
    const calc::ToolReport report = console::describeRegister({0x03, 0x12C0}, {});
    EXPECT_TRUE(report.text("power").empty());
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_NE(readable(report.notes[0]).find("shunt resistance"), std::string::npos);
}
