#include <gtest/gtest.h>

#include "calc/number/errors.h"
#include "calc/ina226/registerword.h"
#include "tests/support/testtext.h"

using namespace calc;

TEST(SplitHexWord, PadsToFourDigitsThenSplits)
{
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
    EXPECT_EQ(BuildI2CWrite(u"&H40", u"05", u"08", u"00"), u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00");
    EXPECT_EQ(BuildI2CWrite(u"", u"00", u"42", u"49"), u"I2C WRITE ,&H00,&H03,&H00,&H42,&H49");
    EXPECT_EQ(BuildI2CWrite(u" &h41 ", u"05", u"7F", u"F6"), u"I2C WRITE  &h41 ,&H00,&H03,&H05,&H7F,&HF6");
}

TEST(RegisterValue, AcceptsOnlyWhatTheRegisterHolds)
{
    EXPECT_EQ(registerValue(0), 0);
    EXPECT_EQ(registerValue(32767), 32767);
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
