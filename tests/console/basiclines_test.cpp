#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/basiclines.h"
#include "console/pins.h"
#include "tests/support/testtext.h"

using namespace console;

TEST(BasicLines, TypesTheBusCommandsOfEachChannel)
{
    EXPECT_EQ(setPinsLine(1, {0, 1}), "SETPIN GP0,GP1,I2C");
    EXPECT_EQ(setPinsLine(2, {26, 27}), "SETPIN GP26,GP27,I2C2");
    EXPECT_EQ(openLine(1), "I2C OPEN 100,1000");
    EXPECT_EQ(closeLine(2), "I2C2 CLOSE");
    EXPECT_EQ(declareLine(), "DIM vm%(1)");
    EXPECT_EQ(registerRead(2, 0x4F, 0x05),
              "I2C2 WRITE 79,0,1,5:?MM.I2C;:I2C2 READ 79,0,2,vm%():?MM.I2C;vm%(0);vm%(1)");
}

// Every register read once, in order, in lines no longer than asked; only a read that is
// longer than the limit by itself stands alone beyond it.
TEST(BasicLines, PacksReadsIntoAsFewLinesAsFit)
{
    const std::vector<std::uint8_t> all{0, 1, 2, 3, 4, 5, 6, 7, 0xFE, 0xFF};
    const std::pair<std::size_t, std::size_t> cases[] = {{250, 4}, {150, 5}, {100, 10}, {10, 10}, {2000, 1}};
    for (const auto &[longest, count] : cases) {
        const std::vector<ReadLine> lines = readLines(1, 0x40, all, longest);
        EXPECT_EQ(lines.size(), count) << "longest=" << longest;
        std::vector<std::uint8_t> read;
        for (const ReadLine &line : lines) {
            if (line.pointers.size() > 1) {
                EXPECT_LE(line.text.size(), longest) << line.text;
            }
            std::string expected;
            for (const std::uint8_t pointer : line.pointers)
                expected += (expected.empty() ? "" : ":") + registerRead(1, 0x40, pointer);
            EXPECT_EQ(line.text, expected);
            read.insert(read.end(), line.pointers.begin(), line.pointers.end());
        }
        EXPECT_EQ(read, all) << "longest=" << longest;
    }
    const std::vector<ReadLine> withStatus = readLines(1, 0x40, all, 250, kStatusQuery);
    EXPECT_TRUE(withStatus.front().text.starts_with("?MM.I2C:I2C WRITE 64,0,1,0:"));
    EXPECT_LE(withStatus.front().text.size(), 250u);
}

TEST(BasicLines, ReadsTheAnswersOfAReadLine)
{
    const ReadLine line{"", {0xFE, 0xFF}};
    using Answers = std::vector<std::string>;
    const auto parsed = [&](const Answers &output) { return readAnswers(line, output); };

    const std::optional<std::vector<ReadAnswer>> good = parsed({" 0 0 84 73", "", " 0 0 34 96"});
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)[0].value, 0x5449);
    EXPECT_EQ((*good)[1].pointer, 0xFF);
    EXPECT_EQ((*good)[1].value, 0x2260);

    const std::optional<std::vector<ReadAnswer>> noChip = parsed({" 1 1 255 255", " 1 1 255 255"});
    ASSERT_TRUE(noChip);
    EXPECT_EQ((*noChip)[0].pointerStatus, 1);
    EXPECT_EQ((*noChip)[0].readStatus, 1);

    const Answers refused[] = {
        {" 0 0 84 73"},                            // one answer short
        {" 0 0 84 73", " 0 0 34 96", " 0 0 0 0"}, // one too many
        {" 0 0 84", " 0 0 34 96"},                 // three numbers
        {" 0 0 84 256", " 0 0 34 96"},             // not a byte
        {" 3 0 84 73", " 0 0 34 96"},              // no such status
        {" 0 0 -1 73", " 0 0 34 96"},
        {" 0 0 84 73x", " 0 0 34 96"},
        {" 0 0 84 7.3", " 0 0 34 96"},
        {" 0 0 84 12345678901", " 0 0 34 96"},
        {"Error : I2C not open"},
    };
    for (const Answers &output : refused)
        EXPECT_FALSE(parsed(output)) << "first line=" << output.front();
}

TEST(Pins, ReadsPinPairs)
{
    const std::pair<std::string, std::optional<I2CPins>> cases[] = {
        {"GP0,GP1", I2CPins{0, 1}},   {"gp4, gp5", I2CPins{4, 5}}, {" 26 , 27 ", I2CPins{26, 27}},
        {"GP4", std::nullopt},         {"GP4,", std::nullopt},      {"GPx,GP1", std::nullopt},
        {"GP100,GP1", std::nullopt},   {"G4,G5", std::nullopt},     {"", std::nullopt},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(readPins(text), expected) << "text=" << text;
}

// Each channel's own pins, from the WebMite's pin table; GP28 is not the WebMite's.
TEST(Pins, KnowsWhichPinsCarryEachChannel)
{
    struct Case {
        int channel;
        I2CPins pins;
        bool fits;
    };
    const Case cases[] = {
        {1, {0, 1}, true},    {1, {20, 21}, true},  {1, {4, 9}, true},   {2, {2, 3}, true},
        {2, {26, 27}, true},  {1, {2, 3}, false},   {2, {0, 1}, false},  {1, {1, 0}, false},
        {1, {28, 1}, false},  {1, {0, 25}, false},  {2, {22, 23}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!pinFault(c.channel, c.pins).has_value(), c.fits)
            << "channel " << c.channel << " GP" << c.pins.sda << ",GP" << c.pins.scl;
    EXPECT_EQ(readable(pinFault(2, {0, 3}).value_or(u"")),
              "GP0 is no SDA pin of I2C2: its SDA pins are GP2, GP6, GP10, GP14, GP18, GP22 and GP26");
    EXPECT_EQ(readable(pinFault(1, {0, 3}).value_or(u"")),
              "GP3 is no SCL pin of I2C: its SCL pins are GP1, GP5, GP9, GP13, GP17 and GP21");
}
