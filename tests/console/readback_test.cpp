#include <gtest/gtest.h>

#include <vector>

#include "console/readback.h"

using console::ReadBack;

// What each register must read after a write: the bits it keeps, and after a reset the
// power-on values of every writable register.
TEST(ReadBack, ChecksTheBitsEachRegisterKeeps)
{
    struct Case {
        std::uint8_t pointer;
        std::uint16_t written;
        std::vector<ReadBack> checks;
    };
    const Case cases[] = {
        {0x00, 0x4527, {{0x00, 0x4527, 0x7FFF, 0}}},
        {0x05, 0x0800, {{0x05, 0x0800, 0x7FFF, 0}}},
        {0x05, 0x8800, {{0x05, 0x8800, 0x7FFF, 0}}},
        {0x06, 0x801F, {{0x06, 0x801F, 0xFC03, 0}}},
        {0x07, 0xFFFF, {{0x07, 0xFFFF, 0xFFFF, 0}}},
        {0x00, 0x8000, {{0x00, 0x4127, 0x7FFF, 0}, {0x05, 0, 0x7FFF, 0}, {0x06, 0, 0xFC03, 0}, {0x07, 0, 0xFFFF, 0}}},
        {0x00, 0xC527, {{0x00, 0x4127, 0x7FFF, 0}, {0x05, 0, 0x7FFF, 0}, {0x06, 0, 0xFC03, 0}, {0x07, 0, 0xFFFF, 0}}},
    };
    for (const Case &c : cases) {
        calc::RegisterWrite write;
        write.pointer = c.pointer;
        write.value = c.written;
        EXPECT_EQ(console::checksFor(write), c.checks) << "pointer " << int(c.pointer) << " value " << c.written;
    }
}

TEST(ReadBack, MatchesOnlyInTheKeptBits)
{
    struct Case {
        ReadBack check;
        bool matches;
    };
    const Case cases[] = {
        {{0x05, 0x8800, 0x7FFF, 0x0800}, true},  // bit 15 is not kept and reads 0
        {{0x05, 0x0800, 0x7FFF, 0x0801}, false},
        {{0x06, 0x8001, 0xFC03, 0x801D}, true},  // the flags D4 to D2 are the chip's
        {{0x06, 0x8001, 0xFC03, 0x8000}, false}, // latch lost
        {{0x00, 0x4127, 0x7FFF, 0x4127}, true},
        {{0x00, 0x4127, 0x7FFF, 0x4527}, false},
        {{0x07, 0xFFFF, 0xFFFF, 0x7FFF}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.check.matches(), c.matches) << "pointer " << int(c.check.pointer) << " read " << c.check.actual;
}
