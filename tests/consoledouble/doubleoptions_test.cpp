// The double's options, which console_double and the WebAssembly build both read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/consoledouble/doubleoptions.h"

namespace {

using consoledouble::DoubleSettings;
using consoledouble::parseDoubleOptions;

// Parses one command line that sets every option, then checks each field; "--current=-2.5" shows
// that the "=" form lets a value begin with a dash.
TEST(DoubleOptions, Values)
{
    const DoubleSettings s = parseDoubleOptions({"--address", "0x45", "--current=-2.5", "--bus", "5", "--shunt", "0.01",
                                                 "--chip-pins", "GP4,GP5", "--die-id", "8816", "--no-chip", "--bus-stuck",
                                                 "--system-i2c", "gp2,gp3,slow", "--running-program",
                                                 "--program-interval", "50", "--seed", "7", "--lose-output", "0.25",
                                                 "--garbage-at-start", "3", "--drop-after", "100", "--drop-in-answer", "2"});
    EXPECT_EQ(s.bus.chip.address, 0x45);
    EXPECT_EQ(s.bus.chip.circuit.current, u"-2.5");
    EXPECT_EQ(s.bus.chip.circuit.bus, u"5");
    EXPECT_EQ(s.bus.chip.circuit.shunt, u"0.01");
    // "GP4,GP5" gives the chip's SDA pin first and its SCL pin second, stored as the bare numbers
    // 4 and 5.
    EXPECT_EQ(s.bus.chipSdaGp, 4);
    EXPECT_EQ(s.bus.chipSclGp, 5);
    EXPECT_EQ(s.bus.chip.dieId, 8816);
    // No option sets the manufacturer id here, so this checks the default that stays when only
    // --die-id is given.
    EXPECT_EQ(s.bus.chip.manufacturerId, 0x5449);
    EXPECT_FALSE(s.bus.chipPresent);
    EXPECT_TRUE(s.bus.busStuck);
    ASSERT_TRUE(s.systemI2c);
    EXPECT_EQ(s.systemI2c->sda.gp, 2);
    EXPECT_EQ(s.systemI2c->scl.gp, 3);
    // The lower-case "gp2,gp3,slow" is accepted, and its third item sets slow.
    EXPECT_TRUE(s.systemI2c->slow);
    EXPECT_TRUE(s.programRunning);
    // The 50 given becomes a count of 50000, so the stored interval has a unit a thousand times
    // finer than the option's.
    EXPECT_EQ(s.programLineInterval.count(), 50000);
    EXPECT_EQ(s.link.seed, 7u);
    EXPECT_EQ(s.link.loseOutput, 0.25);
    EXPECT_EQ(s.link.garbageAtStart, 3u);
    EXPECT_EQ(s.link.dropAfter, 100u);
    EXPECT_EQ(s.dropInAnswer, 2);
}

TEST(DoubleOptions, Refused)
{
    // Each row pairs a refused command line with the exact OptionError text it must raise; the
    // last one is reported against --bus-open, though --system-i2c comes after it.
    const struct {
        std::vector<std::string> words;
        const char *message;
    } rows[] = {
        {{"--address", "0x80"}, "--address: '0x80' is not a valid value"},
        {{"--address", "4O"}, "--address: '4O' is not a valid value"},
        {{"--lose-input", "1.5"}, "--lose-input: '1.5' is not a valid value"},
        {{"--chip-pins", "GP0"}, "--chip-pins: 'GP0' is not a valid value"},
        {{"--chip-pins", "GP0,GP40"}, "--chip-pins: 'GP0,GP40' is not a valid value"},
        {{"--system-i2c", "GP0,GP1,MEDIUM"}, "--system-i2c: 'GP0,GP1,MEDIUM' is not a valid value"},
        {{"--current"}, "--current: a value is missing"},
        {{"--no-chip=1"}, "--no-chip takes no value"},
        {{"--pty"}, "unknown option: --pty"},
        {{"--bus-open", "--system-i2c", "GP0,GP1"}, "--bus-open: the system I2C channel is open already"},
    };
    for (const auto &row : rows) {
        try {
            parseDoubleOptions(row.words);
            // Parsing returned instead of throwing, so the row fails and is named by its first
            // word.
            ADD_FAILURE() << "accepted: " << row.words[0];
        } catch (const consoledouble::OptionError &error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

} // namespace
