/*
 * Checks the helpers that turn a 16-bit register value into WebMite statement text and back.
 * SplitHexWord pads a hex word and splits it into high and low byte texts, and BuildI2CWrite joins
 * the address, pointer and bytes into an I2C WRITE statement. splitBuiltStatement accepts only
 * that exact form and returns the address text, pointer and value. registerValue limits a
 * calibration to 0 to 32767 and throws ECalcError with a message otherwise.
 */
#include <gtest/gtest.h>

#include "calc/number/errors.h"
#include "calc/ina226/registerword.h"
#include "tests/support/testtext.h"

using namespace calc;

TEST(SplitHexWord, PadsToFourDigitsThenSplits)
{
    // Short inputs get leading zeros first, e.g. "ABC" becomes "0ABC" and splits into "0A" and
    // "BC".
    const std::tuple<std::u16string, std::u16string, std::u16string> cases[] = {
        {u"0800", u"08", u"00"}, {u"7FFF", u"7F", u"FF"}, {u"5", u"00", u"05"},
        {u"AB", u"00", u"AB"},   {u"ABC", u"0A", u"BC"},
    };
    for (const auto &[hex, high, low] : cases) {
        const ByteTexts bytes = SplitHexWord(hex);
        EXPECT_EQ(bytes.high, high) << "hex=" << readable(hex);
        EXPECT_EQ(bytes.low, low) << "hex=" << readable(hex);
    }
}

TEST(BuildI2CWrite, JoinsThePiecesWithoutChangingTheAddress)
{
    // The option &H00 and the byte count &H03 are fixed; the address text is used verbatim, even
    // when empty or padded with blanks.
    EXPECT_EQ(BuildI2CWrite(u"&H40", u"05", u"08", u"00"), u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00");
    EXPECT_EQ(BuildI2CWrite(u"", u"00", u"42", u"49"), u"I2C WRITE ,&H00,&H03,&H00,&H42,&H49");
    EXPECT_EQ(BuildI2CWrite(u" &h41 ", u"05", u"7F", u"F6"), u"I2C WRITE  &h41 ,&H00,&H03,&H05,&H7F,&HF6");
}

// What BuildI2CWrite builds is taken apart again; any other form, even one a step away, is not.
TEST(SplitBuiltStatement, TakesApartOnlyWhatBuildI2CWriteBuilds)
{
    // The address text comes back exactly, even with commas in it, so the fixed fields are found
    // at the end of the statement; a lowercase byte text such as "ff" is still accepted.
    const std::tuple<std::u16string, std::u16string, int, int> built[] = {
        {BuildI2CWrite(u"&H40", u"05", u"08", u"00"), u"&H40", 0x05, 0x0800},
        {BuildI2CWrite(u" 64 ", u"00", u"42", u"49"), u" 64 ", 0x00, 0x4249},
        {BuildI2CWrite(u"", u"07", u"ff", u"A0"), u"", 0x07, 0xFFA0},
        {BuildI2CWrite(u"x,&H00,&H03", u"05", u"7F", u"FF"), u"x,&H00,&H03", 0x05, 0x7FFF},
    };
    for (const auto &[text, address, pointer, value] : built) {
        const std::optional<BuiltStatement> parts = splitBuiltStatement(text);
        ASSERT_TRUE(parts) << "text=" << readable(text);
        EXPECT_EQ(parts->address, address) << "text=" << readable(text);
        EXPECT_EQ(parts->pointer, pointer) << "text=" << readable(text);
        EXPECT_EQ(parts->value, value) << "text=" << readable(text);
    }
    // Each text differs from a built statement in one detail: option, count, channel, letter case,
    // digit count, a non-hex digit, a trailing or inner blank, or a missing field.
    const std::u16string others[] = {
        u"I2C WRITE &H40,&H01,&H03,&H05,&H08,&H00", // option 1
        u"I2C WRITE &H40,&H00,&H04,&H05,&H08,&H00", // another byte count
        u"I2C2 WRITE &H40,&H00,&H03,&H05,&H08,&H00",
        u"i2c write &H40,&H00,&H03,&H05,&H08,&H00",
        u"I2C WRITE &H40,&h00,&H03,&H05,&H08,&H00",
        u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H0",
        u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H0G",
        u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00 ",
        u"I2C WRITE &H40, &H00,&H03,&H05,&H08,&H00",
        u"I2C WRITE ,&H00,&H03,&H05,&H08",
    };
    for (const std::u16string &text : others)
        EXPECT_FALSE(splitBuiltStatement(text)) << "text=" << readable(text);
}

TEST(RegisterValue, AcceptsOnlyWhatTheRegisterHolds)
{
    EXPECT_EQ(registerValue(0), 0);
    EXPECT_EQ(registerValue(32767), 32767);
    // 32768 is the first value past the top of the range, and -2048 checks that negative values
    // are rejected too.
    for (const auto &[value, message] : {
             std::pair<std::int64_t, std::u16string>{32768, u"Calibration value 32768 is outside the register range 0 to 32767"},
             {51200, u"Calibration value 51200 is outside the register range 0 to 32767"},
             {-2048, u"Calibration value -2048 is outside the register range 0 to 32767"},
         }) {
        try {
            registerValue(value);
            ADD_FAILURE() << "accepted " << value;
        } catch (const ECalcError &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
}
