/*
 * Checks the text and number conversions against fixed tables of examples. StrToFloat reads
 * decimal texts into extended values with a given separator, and StrToInt reads decimal and
 * hexadecimal integers. FloatToStr and FormatFloat write general or zero-pattern forms, IntToHex
 * writes bit patterns, and Round rounds ties to even. The arithmetic helpers must raise errors
 * instead of giving infinity or NaN. Rejections are checked by exception type and by the exact
 * message text, and each failing expectation names its input.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>

#include "calc/errors.h"
#include "calc/extended.h"
#include "calc/numbertext.h"
#include "tests/calc/testtext.h"

using namespace calc;

namespace {

// The first member is the decimal separator: kComma reads "0,0025" as 0.0025, and with kComma the
// full stop is rejected.
const TFormatSettings kFullStop{u'.', u','};
const TFormatSettings kComma{u',', u'.'};

struct ReadCase {
    std::u16string text;
    Extended expected;
};

// Each text must read as the extended value nearest to the decimal written next to it.
const ReadCase kReadCases[] = {
    {u"0.0025", 0.0025L},
    {u" 30 ", 30},
    {u"+5", 5},
    {u"-5", -5},
    {u"1e3", 1000},
    {u"12.5e-1", 1.25L},
    {u".5", 0.5L},
    {u"5.", 5},
    {u".", 0},
    {u"1E", 1},
    {u"1e+", 1},
    {u"1E-0", 1},
    {u"1E0500", 1e500L},
    {u"0.1", 0.1L},
    {u"32.768", 32.768L},
    {u"1234567890123456789", 1234567890123456789.0L},
    {u"0.08192", 0.08192L},
    {u"1e4932", 1e4932L},
    {u"1e-4950", 1e-4950L}, // subnormal, accepted
    {u"0012", 12},
};

// The table shows that an empty fraction, an empty integer part or an empty exponent is accepted:
// "." reads as 0, and "1E" and "1e+" read as 1. Surrounding spaces are skipped, but a tab is
// rejected further down.
TEST(StrToFloat, ReadsDecimalTexts)
{
    for (const ReadCase &c : kReadCases)
        EXPECT_EQ(StrToFloat(c.text, kFullStop), c.expected) << "text=" << readable(c.text);
}

TEST(StrToFloat, ReadsLongTexts)
{
    // A scale of 10^-5120 or beyond gives zero; an accumulated value beyond the extended
    // range makes the text invalid.
    const std::u16string tiny = u"0." + std::u16string(5200, u'0') + u"1";
    // The text is 10^-5201, below the smallest scale, so it reads as zero rather than failing.
    EXPECT_EQ(StrToFloat(tiny, kFullStop), 0);
    // Five thousand nines is about 10^5000, above the extended maximum of about 1.19 x 10^4932, so
    // reading it must throw.
    const std::u16string huge(5000, u'9');
    EXPECT_THROW(StrToFloat(huge, kFullStop), EConvertError);
    // The accumulated 10^4000 stays inside the extended range, so the text is valid. Scaling it
    // back by 10^-4000 gives about 1, but not exactly, because every step rounds.
    EXPECT_NEAR(static_cast<double>(StrToFloat(u"1" + std::u16string(4000, u'0') + u"e-4000", kFullStop)), 1, 1e-15);
}

TEST(StrToFloat, RoundsEachAccumulationStepToExtended)
{
    // 25 significant digits: the 20th and later digits are folded in with rounding at every
    // step, and the scaling divides once by 10^24 (10^24 is the nearest extended to 1e24).
    const Extended expected = [] {
        // With volatile, every multiply-add is done at run time, as the reader does it, rather
        // than being folded into one constant.
        volatile Extended a = 0;
        for (const char c : std::string("1234567890123456789012345"))
            a = a * 10 + (c - '0');
        return a / 1e24L;
    }();
    EXPECT_EQ(StrToFloat(u"1.234567890123456789012345", kFullStop), expected);
}

TEST(StrToFloat, ScalesInThreeRoundedSteps)
{
    // k = -600: divided by 10^24, then 10^64, then 10^512, each rounded.
    volatile Extended a = 7;
    a = a / 1e24L;
    a = a / 1e64L;
    a = a / 1e512L;
    // A single division by the nearest 10^600 may round differently, so equality here pins both
    // the split 24 + 64 + 512 and its order.
    EXPECT_EQ(StrToFloat(u"7e-600", kFullStop), a);
    // k = -42 from fraction digits alone: 10^10, then 10^32.
    volatile Extended b = 1;
    b = b / 1e10L;
    b = b / 1e32L;
    EXPECT_EQ(StrToFloat(u"0.000000000000000000000000000000000000000001", kFullStop), b);
}

TEST(StrToFloat, RejectsTextsWithTheExactMessage)
{
    // The hex prefixes "&H" and "$" are rejected here, although StrToInt accepts "$". "1E5000" and
    // "2E4932" overflow, since 2 x 10^4932 is above the maximum. A non-ASCII digit and a trailing
    // no-break space are not taken as a digit or as a space.
    const std::u16string texts[] = {
        u"", u" ", u"1,5", u"1 000", u"&H40", u"$40", u"\t5", u"1.2.3", u"E5", u"+", u"-",
        u"1E5000", u"2E4932", u"INF", u"NAN", u"1e3x", u"\u0661", u"5\u00a0", u"1e--3",
    };
    for (const std::u16string &text : texts) {
        // A try with ADD_FAILURE is used instead of EXPECT_THROW so that the message can be
        // compared. Any other exception type escapes the loop and fails the test.
        try {
            StrToFloat(text, kFullStop);
            ADD_FAILURE() << "accepted text=" << readable(text);
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), u"'" + text + u"' is not a valid floating point value")
                << "text=" << readable(text);
        }
    }
}

TEST(StrToFloat, UsesOnlyTheGivenDecimalSeparator)
{
    EXPECT_EQ(StrToFloat(u"0,0025", kComma), 0.0025L);
    try {
        StrToFloat(u"0.0025", kComma);
        ADD_FAILURE() << "full stop accepted with a comma separator";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.message(), u"'0.0025' is not a valid floating point value");
    }
}

struct IntCase {
    std::u16string text;
    std::int32_t expected;
};

TEST(StrToInt, ReadsDecimalAndHexadecimalTexts)
{
    // "$", "0x" and "X" all start hexadecimal. The hex digits give a 32-bit pattern, so
    // "$FFFFFFFF" is -1, and leading zeros beyond eight digits are allowed. "08" stays decimal.
    // The minimum is written as -2147483647 - 1 so that the expression stays an int.
    const IntCase cases[] = {
        {u"2048", 2048},   {u"$08", 8},     {u"$0D", 13},
        {u"$0d", 13},      {u"0x1F", 31},   {u"X10", 16},
        {u" 12", 12},      {u"08", 8},      {u"-2147483648", -2147483647 - 1},
        {u"2147483647", 2147483647},        {u"$FFFFFFFF", -1},
        {u"-$10", -16},    {u"+7", 7},      {u"$000000001F", 31},
        {u"-0", 0},        {u"-$80000000", -2147483647 - 1},
    };
    for (const IntCase &c : cases)
        EXPECT_EQ(StrToInt(c.text), c.expected) << "text=" << readable(c.text);
}

TEST(StrToInt, RejectsTextsWithTheExactMessage)
{
    // A leading space is accepted but a trailing one is not. The decimal "2147483648" overflows,
    // while "$100000000" fails because it needs a 33rd bit.
    const std::u16string texts[] = {
        u"12 ", u"$", u"", u"2147483648", u"-2147483649", u"$100000000", u"1.0", u"1E3",
        u"$ 8", u"--5", u" ", u"+", u"0x", u"$&h", u"$8,", u"$,0", u"\u0661",
    };
    for (const std::u16string &text : texts) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted text=" << readable(text);
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), u"'" + text + u"' is not a valid integer value")
                << "text=" << readable(text);
        }
    }
}

struct FormatCase {
    Extended value;
    std::u16string expected;
};

TEST(FloatToStr, WritesTheGeneralForm)
{
    // At most 15 significant digits are written: 2/3 gives 0.666666666666667. The exponent form is
    // chosen below 10^-4 (0.0001 is plain, 0.00001 is 1E-5) and from 10^15 up. Negative zero and
    // LDBL_MIN / 2 both write "0". The 0.1 converted through a double still writes "0.1", because
    // the 15-digit rounding hides the double's error.
    const FormatCase cases[] = {
        {2048, u"2048"},
        {32.768L, u"32.768"},
        {19.999999999999996L, u"20"},
        {1.2345678L, u"1.2345678"},
        {0.0001L, u"0.0001"},
        {0.00001L, u"1E-5"},
        {0.00003L, u"3E-5"},
        {1.5E-7L, u"1.5E-7"},
        {999999999999999.0L, u"999999999999999"},
        {1E15L, u"1E15"},
        {1234567890123456.0L, u"1.23456789012346E15"},
        {-2.5L, u"-2.5"},
        {2.0L / 3, u"0.666666666666667"},
        {-0.0L, u"0"},
        {0, u"0"},
        {0.00125L, u"0.00125"},
        {1e4000L, u"1E4000"},
        {LDBL_MIN / 2, u"0"}, // below the smallest normal extended
        {static_cast<double>(0.1L), u"0.1"},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(FloatToStr(c.value, kFullStop), c.expected) << "value=" << static_cast<double>(c.value);
    EXPECT_EQ(FloatToStr(32.768L, kComma), u"32,768");
    EXPECT_EQ(FloatToStr(1.5E15L, kComma), u"1,5E15");
}

TEST(FloatToStr, RoundsTiesOfTheEighteenDigitFormToEven)
{
    // Both are whole numbers of 19 digits, exact in extended: the 19th digit is a tie.
    EXPECT_EQ(FloatToStr(1000000000000000005.0L, kFullStop), u"1E18");
    EXPECT_EQ(FloatToStr(-1000000000000000005.0L, kFullStop), u"-1E18");
}

TEST(FormatFloat, WritesPatternsOfZeros)
{
    // Exact binary ties such as 2.0625 and 0.015625 round away from zero. A negative value that
    // rounds to zero (-0.0001) loses its minus sign. The integer part grows past the pattern
    // (99.9996 gives 100.000). From 1E18 up, the general form replaces the pattern, while 1E17 is
    // still written in full.
    const FormatCase calibrationPattern[] = {
        {32.768L, u"32.768"}, {5, u"05.000"},        {0.8192L, u"00.819"},
        {3.2768L, u"03.277"}, {2.0625L, u"02.063"},  {99.9996L, u"100.000"},
        {123.4567L, u"123.457"}, {-5, u"-05.000"},   {-0.0005L, u"-00.001"},
        {-0.0001L, u"00.000"}, {0, u"00.000"},       {273.0666666666666667L, u"273.067"},
        {0.08192L, u"00.082"}, {1e18L, u"1E18"},     {-0.0L, u"00.000"},
    };
    for (const FormatCase &c : calibrationPattern)
        EXPECT_EQ(FormatFloat(u"00.000", c.value, kFullStop), c.expected)
            << "value=" << static_cast<double>(c.value);

    const FormatCase resistancePattern[] = {
        {0.0025L, u"0.00250"},   {0.015625L, u"0.01563"}, {0.000005L, u"0.00001"},
        {0.000004L, u"0.00000"}, {0.999996L, u"1.00000"}, {1E18L, u"1E18"},
        {1E17L, u"100000000000000000.00000"},             {-0.0025L, u"-0.00250"},
        {0.1L, u"0.10000"},      {1e-300L, u"0.00000"},   {123456789012345678.0L, u"123456789012345678.00000"},
    };
    for (const FormatCase &c : resistancePattern)
        EXPECT_EQ(FormatFloat(u"0.00000", c.value, kFullStop), c.expected)
            << "value=" << static_cast<double>(c.value);

    EXPECT_EQ(FormatFloat(u"00.000", 32.768L, kComma), u"32,768");
}

TEST(IntToHex, WritesTheBitPatternWithFourDigitsAtLeast)
{
    // A negative value shows all eight hex digits of its 32-bit pattern, and a value longer than
    // four digits (0x12345) is not cut.
    const std::pair<std::int32_t, std::u16string> cases[] = {
        {0, u"0000"},         {2048, u"0800"},           {16969, u"4249"},
        {32767, u"7FFF"},     {-1, u"FFFFFFFF"},         {-25536, u"FFFF9C40"},
        {-32768, u"FFFF8000"}, {0x12345, u"12345"},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(IntToHex(value, 4), expected) << "value=" << value;
}

TEST(Round, RoundsTiesToEvenWithinSixtyFourBits)
{
    // Both -2^63 and 2^63 - 1 are exact in extended and fit the 64-bit result. 2^63 and -(2^63 +
    // 1) lie just outside, so they throw EInvalidOp.
    const std::pair<Extended, std::int64_t> cases[] = {
        {0.5L, 0},   {1.5L, 2},         {2.5L, 2},  {3.5L, 4}, {-2.5L, -2},
        {2048.4999L, 2048},              {-9223372036854775808.0L, INT64_MIN},
        {9223372036854775807.0L, INT64_MAX},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(Round(value), expected) << "value=" << static_cast<double>(value);

    for (const Extended outside : {1e19L, -1e19L, 9223372036854775808.0L, -9223372036854775809.0L})
        EXPECT_THROW(Round(outside), EInvalidOp) << "value=" << static_cast<double>(outside);
}

TEST(Arithmetic, FailsInsteadOfProducingInfinityOrNaN)
{
    // A division by zero gives the same message whatever the dividend's sign, while 0 / 0 is an
    // invalid operation. storeDouble overflows above the double range even though 1e400 is a valid
    // extended value.
    const std::pair<std::function<void()>, std::u16string> cases[] = {
        {[] { divide(1, 0); }, u"Floating point division by zero"},
        {[] { divide(-1, 0); }, u"Floating point division by zero"},
        {[] { divide(0, 0); }, u"Invalid floating point operation"},
        {[] { storeDouble(1e400L); }, u"Floating point overflow"},
        {[] { multiply(1e4000L, 1e4000L); }, u"Floating point overflow"},
        {[] { multiply(LDBL_MAX, 2); }, u"Floating point overflow"},
        {[] { divide(1e4000L, 1e-4000L); }, u"Floating point overflow"},
    };
    for (const auto &[operation, message] : cases) {
        try {
            operation();
            ADD_FAILURE() << "no failure for " << readable(message);
        } catch (const ECalcError &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    // A failure leaves nothing behind: the next step computes normally.
    EXPECT_EQ(divide(1, 4), 0.25L);
    // A result in the subnormal double range is kept; it is not reported as an error.
    EXPECT_EQ(storeDouble(1e-320L), 1e-320); // subnormal double, no failure
}

} // namespace
