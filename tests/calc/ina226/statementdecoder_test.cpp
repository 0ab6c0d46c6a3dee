/*
 * Tests a decoder that turns one BASIC-style I2C WRITE statement into a RegisterWrite, along with
 * its smaller readers for a byte pair, a single number and an address. Accepted texts are compared
 * as whole RegisterWrite values. Refused texts are compared by the full EStatementError message,
 * which names the first fault and a one-based position counted in characters, not UTF-16 units.
 * failureOf runs any of these readers and turns the thrown error into its message, so one table of
 * texts and messages drives each reader's fault checks.
 */
#include <gtest/gtest.h>

#include "calc/ina226/statementdecoder.h"
#include "tests/support/testtext.h"

using namespace calc;

namespace {

// The auto parameter makes this a function template, so it takes a plain function such as
// readStatement or readAddress, or a lambda. Only EStatementError is caught; any other exception
// escapes and fails the test.
std::u16string failureOf(std::u16string_view text, auto read)
{
    try {
        read(text);
    } catch (const EStatementError &e) {
        return e.message();
    }
    // No real message reads like this, so a text that was wrongly accepted shows up as a message
    // mismatch instead of passing silently.
    return u"(read)";
}

} // namespace

TEST(ReadStatement, ReadsWhatThePanelsPrintAndWhatPeopleType)
{
    // The fields, as the cases show: a flag set for I2C2, the address, a flag set when the option
    // is 1, the register pointer, and the high and low data bytes joined into one value. For
    // example, &H08,&H00 becomes 0x0800.
    const RegisterWrite calibration{false, 0x40, false, 0x05, 0x0800};
    // Keywords are read in any case, blanks may sit around commas, and &H, &B, &O and plain
    // decimal can be mixed. A quote starts a comment, even an empty one. Leading zeros are allowed
    // (&H041 is 0x41), and the top values 127 and 255 are accepted.
    const std::pair<std::u16string, RegisterWrite> cases[] = {
        {u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00", calibration},
        {u"i2c write &h40,&h00,&h03,&h05,&h08,&h00", calibration},
        {u"  I2C   WRITE  64 , 0 ,3,  5,8 ,0  ", calibration},
        {u"I2C WRITE &H40,0,3,5,&B1000,&O0 ' new calibration, from Velmora", calibration},
        {u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00'", calibration},
        {u"I2C WRITE &H041,&H00,&H03,&H00,&H41,&H27", {false, 0x41, false, 0x00, 0x4127}},
        {u"I2C2 WRITE &H4F,1,3,6,&HFF,&HFF", {true, 0x4F, true, 0x06, 0xFFFF}},
        {u"I2C WRITE 0,0,3,7,0,0", {false, 0x00, false, 0x07, 0x0000}},
        {u"I2C WRITE 127,0,3,5,127,255", {false, 0x7F, false, 0x05, 0x7FFF}},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(readStatement(text), expected) << "text=" << readable(text);
}

// Each fault with the character where it stands; a character beyond the text marks its end.
TEST(ReadStatement, NamesTheFirstFaultAndWhereItStands)
{
    // The byte count decides how trailing text is read. In "I2C WRITE &H40,0,2,5,8 x" the two
    // counted bytes end the statement at character 22, so the x is stray text after the end. With
    // a count of 3, the same x stands where a comma is still owed, at character 24.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"", u"Expected I2C WRITE at character 1"},
        {u"   ", u"Expected I2C WRITE at character 4"},
        {u"PRINT &H40", u"Expected I2C WRITE at character 1"},
        {u"207 I2C WRITE &H40,0,3,5,8,0", u"Expected I2C WRITE at character 1"},
        {u"I2C READ &H40,0,3,5,8,0", u"Expected WRITE at character 5"},
        {u"I2CWRITE &H40,0,3,5,8,0", u"Expected a blank after I2C at character 4"},
        {u"I2C2WRITE &H40,0,3,5,8,0", u"Expected a blank after I2C2 at character 5"},
        {u"I2C WRITE&H40,0,3,5,8,0", u"Expected a blank after WRITE at character 10"},
        {u"I2C WRITE", u"Expected a blank after WRITE at character 10"},
        {u"I2C WRITE ", u"Expected the I2C address at character 11"},
        {u"I2C WRITE ,0,3,5,8,0", u"Expected the I2C address at character 11"},
        {u"I2C WRITE &H40", u"Expected a comma and the option at character 15"},
        {u"I2C WRITE &H40,0", u"Expected a comma and the byte count at character 17"},
        {u"I2C WRITE &H40,0,3,5,8,", u"Expected a data byte at character 24"},
        {u"I2C WRITE &H40 &H00,3,5,8,0", u"Expected a comma at character 16"},
        {u"I2C WRITE &H40;0,3,5,8,0", u"Expected a comma at character 15"},
        // after the last byte the count announces: not a missing comma but the statement's end
        {u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00 junk",
         u"The statement ends at character 39; what follows at character 41 is not a comment, which begins with a "
         u"quote"},
        {u"I2C WRITE &H40,0,3,5,8,0: PRINT",
         u"The statement ends at character 24; what follows at character 25 is not a comment, which begins with a "
         u"quote"},
        {u"I2C WRITE &H40,0,3,5,8,0 REM calibration",
         u"The statement ends at character 24; what follows at character 26 is not a comment, which begins with a "
         u"quote"},
        {u"I2C WRITE &H40,0,3,5,8,0 \"calibration\"",
         u"The statement ends at character 24; what follows at character 26 is not a comment, which begins with a "
         u"quote"},
        {u"I2C WRITE &H40,0,2,5,8 x",
         u"The statement ends at character 22; what follows at character 24 is not a comment, which begins with a "
         u"quote"},
        {u"I2C WRITE &H40,0,3,5,8 x", u"Expected a comma at character 24"},
        {u"I2C WRITE &H40,0,3,5,8,0\t' calibration", u"Tab at character 25; only blanks may separate the parts"},
        // spacing the panels never print
        {u"I2C\tWRITE &H40,0,3,5,8,0", u"Tab at character 4; only blanks may separate the parts"},
        {u"I2C WRITE &H40,\t0,3,5,8,0", u"Tab at character 16; only blanks may separate the parts"},
        {u"I2C WRITE &H40,0,3,5,8,0\n", u"Line break at character 25; give one statement on one line"},
        {u"I2C WRITE &H40,\u00A00,3,5,8,0",
         u"Space other than a blank at character 16; only blanks may separate the parts"},
        {u"I2C WRITE &H 40,0,3,5,8,0", u"Blank inside a number at character 13"},
        {u"I2C WRITE &H4 0,0,3,5,8,0", u"Blank inside a number at character 14"},
        {u"I2C WRITE 6 4,0,3,5,8,0", u"Blank inside a number at character 12"},
        {u"I2C WRITE & H40,0,3,5,8,0", u"Expected H, O or B after & at character 12"},
        {u"I2C WRITE &X40,0,3,5,8,0", u"Expected H, O or B after & at character 12"},
        {u"I2C WRITE &H,0,3,5,8,0", u"Expected a hexadecimal digit at character 13"},
        {u"I2C WRITE &H4G,0,3,5,8,0", u"'G' at character 14 is not a hexadecimal digit"},
        {u"I2C WRITE &O48,0,3,5,8,0", u"'8' at character 14 is not an octal digit"},
        {u"I2C WRITE 40x,0,3,5,8,0", u"'x' at character 13 is not a decimal digit"},
        // numbers beyond their ranges, quoted as typed
        {u"I2C WRITE &H80,0,3,5,8,0", u"Address '&H80' at character 11 is outside the 7-bit range 0 to 127"},
        {u"I2C WRITE 99999999999999999999,0,3,5,8,0",
         u"Address '99999999999999999999' at character 11 is outside the 7-bit range 0 to 127"},
        {u"I2C WRITE &H40,2,3,5,8,0", u"Option '2' at character 16 is neither 0 nor 1"},
        {u"I2C WRITE &H40,0,3,5,&H100,0", u"Byte '&H100' at character 22 is outside 0 to 255"},
        // the count, once every byte is read
        {u"I2C WRITE &H40,0,3,5,8", u"Byte count '3' at character 18 does not match the 2 bytes that follow"},
        {u"I2C WRITE &H40,0,2,5", u"Byte count '2' at character 18 does not match the 1 byte that follows"},
        {u"I2C WRITE &H40,0,4,5,8,0,0,1",
         u"Byte count '4' at character 18 does not match the 5 bytes that follow"},
        {u"I2C WRITE &H40,0,4,5,8,0,0",
         u"Byte count '4' at character 18: a register write sends 3 bytes, the register pointer and the value's "
         u"high and low bytes"},
        // the register
        {u"I2C WRITE &H40,0,3,&H01,8,0",
         u"Pointer '&H01' at character 20 names the shunt voltage register, which is read-only"},
        {u"I2C WRITE &H40,0,3,&HFF,8,0", u"Pointer '&HFF' at character 20 names the die ID register, which is read-only"},
        {u"I2C WRITE &H40,0,3,8,8,0", u"Pointer '8' at character 20 names no INA226 register"},
    };
    // Each message must match in full, position included, so changing any wording or position rule
    // breaks these rows.
    for (const auto &[text, message] : cases)
        EXPECT_EQ(failureOf(text, readStatement), message) << "text=" << readable(text);
}

// Each row places a character outside the basic plane where a position is reported or must be
// skipped. A count of UTF-16 units would shift every later position by one per such character.
TEST(ReadStatement, CountsCharactersNotCodeUnits)
{
    // A character outside the basic plane is two UTF-16 units but one character.
    EXPECT_EQ(failureOf(u"\U0001F600", readStatement), u"Expected I2C WRITE at character 1");
    // Both emoji together count as two characters, so the missing byte is reported at character
    // 24, where the first emoji stands.
    EXPECT_EQ(failureOf(u"I2C WRITE &H40,0,3,5,8,\U0001F600\U0001F600,", readStatement),
              u"Expected a data byte at character 24");
    EXPECT_EQ(failureOf(u"I2C WRITE &H40,0,3,5,8,0 \U0001F600,", readStatement),
              u"The statement ends at character 24; what follows at character 26 is not a comment, which begins "
              u"with a quote");
    // The emoji sits exactly where the address should start, so the fault is reported at character
    // 11 and not at the &H40 after it.
    EXPECT_EQ(failureOf(u"I2C WRITE \U0001F600&H40", readStatement), u"Expected the I2C address at character 11");
}

// readBytePair reads a high byte, a comma and a low byte into one 16-bit value. Its positions
// count from the start of its own text, with blanks allowed around each byte.
TEST(ReadBytePair, ReadsTheCurrentCorrectionsOldCalibration)
{
    const std::pair<std::u16string, std::uint16_t> cases[] = {
        {u"&H08,&H00", 0x0800}, {u"&h0a, &h1f", 0x0A1F}, {u" 8 , 0 ", 0x0800}, {u"&HFF,&HFF", 0xFFFF},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(readBytePair(text), value) << "text=" << readable(text);

    // Once the low byte is read, only blanks may follow. A third byte is refused at its comma,
    // character 10.
    const std::pair<std::u16string, std::u16string> faults[] = {
        {u"", u"Expected the high byte at character 1"},
        {u"&H08", u"Expected a comma and the low byte at character 5"},
        {u"&H08 &H00", u"Expected a comma and the low byte at character 6"},
        {u"&H08,", u"Expected the low byte at character 6"},
        {u"&H08,&H00,&H01", u"Expected the end after the low byte at character 10"},
        {u"&H108,&H00", u"Byte '&H108' at character 1 is outside 0 to 255"},
        {u"&H08,\t&H00", u"Tab at character 6; only blanks may separate the parts"},
    };
    for (const auto &[text, message] : faults)
        EXPECT_EQ(failureOf(text, readBytePair), message) << "text=" << readable(text);
}

// The second argument names the value in messages, capitalised when it leads and lower case after
// "Expected the". The third is the inclusive upper bound.
TEST(ReadBasicNumber, TakesOneNumberWithinItsRange)
{
    EXPECT_EQ(readBasicNumber(u" &H40 ", u"Address", 127), 64u);
    EXPECT_EQ(readBasicNumber(u"2048", u"Calibration", 32767), 2048u);
    const auto read = [](std::u16string_view text) { return readBasicNumber(text, u"Address", 127); };
    // A lone number's range message omits the "7-bit" wording that readStatement adds for the same
    // limit.
    EXPECT_EQ(failureOf(u"&H80", read), u"Address '&H80' at character 1 is outside 0 to 127");
    EXPECT_EQ(failureOf(u"", read), u"Expected the address at character 1");
    EXPECT_EQ(failureOf(u"&H40,", read), u"Expected the end after the address at character 5");
}

// readAddress and readStatement share the limit of 127 but word their range faults differently.
// The last two checks pin both sides of that limit through the statement.
TEST(ReadAddress, TakesTheSevenBitAddressesAStatementTakes)
{
    EXPECT_EQ(readAddress(u"0"), 0);
    EXPECT_EQ(readAddress(u"&H7F"), 127);
    EXPECT_EQ(failureOf(u"128", readAddress), u"Address '128' at character 1 is outside 0 to 127");
    EXPECT_EQ(readStatement(u"I2C WRITE 127,0,3,5,8,0").address, 127);
    EXPECT_EQ(failureOf(u"I2C WRITE 128,0,3,5,8,0", readStatement),
              u"Address '128' at character 11 is outside the 7-bit range 0 to 127");
}
