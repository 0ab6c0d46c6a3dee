#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <ostream>

#include "calc/number/decimalform.h"
#include "calc/number/errors.h"
#include "calc/number/extended.h"
#include "calc/number/numbertext.h"
#include "tests/support/testtext.h"

using namespace calc;

namespace calc {

// Failure messages show an extended value as the FPU's bits.
void PrintTo(Extended v, std::ostream *out)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64, v.signAndExponent(), v.significand());
    *out << text;
}

} // namespace calc

namespace {

// Values that no double holds are written as the FPU's bits of the extended value nearest to
// the decimal beside them (sign and biased exponent, significand), as x86-64 hardware rounds.
constexpr auto bits = Extended::fromBits;

const TFormatSettings kFullStop{u'.', u','};
const TFormatSettings kComma{u',', u'.'};

struct ReadCase {
    std::u16string text;
    Extended expected;
};

// Each text must read as the extended value nearest to the decimal written next to it.
const ReadCase kReadCases[] = {
    {u"0.0025", bits(0x3FF6, 0xA3D70A3D70A3D70A)}, // 0.0025
    {u" 30 ", 30},
    {u"+5", 5},
    {u"-5", -5},
    {u"1e3", 1000},
    {u"12.5e-1", 1.25},
    {u".5", 0.5},
    {u"5.", 5},
    {u".", 0},
    {u"1E", 1},
    {u"1e+", 1},
    {u"1E-0", 1},
    {u"1E0500", bits(0x467B, 0xF9B2FF649B8695D7)},   // 1e500
    {u"0.1", bits(0x3FFB, 0xCCCCCCCCCCCCCCCD)},      // 0.1
    {u"32.768", bits(0x4004, 0x83126E978D4FDF3B)},   // 32.768
    {u"1234567890123456789", 1234567890123456789},
    {u"0.08192", bits(0x3FFB, 0xA7C5AC471B478423)},  // 0.08192
    {u"1e4932", bits(0x7FFE, 0xD72CB2A95C7EF6CD)},   // 1e4932
    {u"1e-4950", bits(0x0000, 0x0000000000000003)},  // 1e-4950: subnormal, accepted
    {u"0012", 12},
};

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
    EXPECT_EQ(StrToFloat(tiny, kFullStop), 0);
    const std::u16string huge(5000, u'9');
    EXPECT_THROW(StrToFloat(huge, kFullStop), EConvertError);
    EXPECT_NEAR(storeDouble(StrToFloat(u"1" + std::u16string(4000, u'0') + u"e-4000", kFullStop)), 1, 1e-15);
}

TEST(StrToFloat, RoundsEachAccumulationStepToExtended)
{
    // 25 significant digits: the 20th and later digits are folded in with rounding at every
    // step, and the scaling divides once by 10^24 (10^24 is the nearest extended to 1e24).
    // The expected bits are what the FPU gives for A := A x 10 + digit over the 25 digits, then
    // A / 10^24.
    EXPECT_EQ(StrToFloat(u"1.234567890123456789012345", kFullStop), bits(0x3FFF, 0x9E06521462CFDB8D));
}

TEST(StrToFloat, ScalesInThreeRoundedSteps)
{
    // k = -600: divided by 10^24, then 10^64, then 10^512, each rounded: the FPU's result.
    EXPECT_EQ(StrToFloat(u"7e-600", kFullStop), bits(0x3838, 0xC8EC415165EA96C7));
    // k = -42 from fraction digits alone: 10^10, then 10^32.
    EXPECT_EQ(StrToFloat(u"0.000000000000000000000000000000000000000001", kFullStop),
              bits(0x3F73, 0xB267ED1940F1C61D));
}

TEST(StrToFloat, RejectsTextsWithTheExactMessage)
{
    const std::u16string texts[] = {
        u"", u" ", u"1,5", u"1 000", u"&H40", u"$40", u"\t5", u"1.2.3", u"E5", u"+", u"-",
        u"1E5000", u"2E4932", u"INF", u"NAN", u"1e3x", u"\u0661", u"5\u00a0", u"1e--3",
    };
    for (const std::u16string &text : texts) {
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
    EXPECT_EQ(StrToFloat(u"0,0025", kComma), bits(0x3FF6, 0xA3D70A3D70A3D70A)); // 0.0025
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
    const FormatCase cases[] = {
        {2048, u"2048"},
        {bits(0x4004, 0x83126E978D4FDF3B), u"32.768"},
        {bits(0x4003, 0x9FFFFFFFFFFFF6FE), u"20"}, // 19.999999999999996
        {bits(0x3FFF, 0x9E065152D8EAE841), u"1.2345678"},
        {bits(0x3FF1, 0xD1B71758E219652C), u"0.0001"},
        {bits(0x3FEE, 0xA7C5AC471B478423), u"1E-5"},
        {bits(0x3FEF, 0xFBA8826AA8EB4635), u"3E-5"},
        {bits(0x3FE8, 0xA10FAFA06C1BB20D), u"1.5E-7"},
        {999999999999999.0, u"999999999999999"},
        {1E15, u"1E15"},
        {1234567890123456.0, u"1.23456789012346E15"},
        {-2.5, u"-2.5"},
        {bits(0x3FFE, 0xAAAAAAAAAAAAAAAB), u"0.666666666666667"}, // 2/3
        {-0.0, u"0"},
        {0, u"0"},
        {bits(0x3FF5, 0xA3D70A3D70A3D70A), u"0.00125"},
        {bits(0x73E6, 0xD1BA8323FE558C61), u"1E4000"},
        {bits(0x0000, 0x4000000000000000), u"0"}, // half the smallest normal extended
        {0.1, u"0.1"}, // the double nearest to 0.1
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(FloatToStr(c.value, kFullStop), c.expected) << "value=" << ::testing::PrintToString(c.value);
    EXPECT_EQ(FloatToStr(bits(0x4004, 0x83126E978D4FDF3B), kComma), u"32,768");
    EXPECT_EQ(FloatToStr(1.5E15, kComma), u"1,5E15");
}

TEST(FloatToStr, RoundsTiesOfTheEighteenDigitFormToEven)
{
    // Both are whole numbers of 19 digits, exact in extended: the 19th digit is a tie.
    EXPECT_EQ(FloatToStr(1000000000000000005, kFullStop), u"1E18");
    EXPECT_EQ(FloatToStr(-1000000000000000005, kFullStop), u"-1E18");
}

// The digits are std::to_chars(long double, scientific, 17) of the same value on x86-64.
TEST(DecimalForm, RoundsTheExactValueToEighteenDigits)
{
    struct DigitsCase {
        Extended value;
        std::string digits;
        int exponent;
    };
    const DigitsCase cases[] = {
        {bits(0x3FFF, 0x8000200000000000), "100000381469726562", 1},  // 1.000003814697265625: tie, down to even
        {bits(0x3FFF, 0x8000600000000000), "100001144409179688", 1},  // 1.000011444091796875: tie, up to even
        {bits(0x3FEC, 0x90D618596BE30FE5), "215822918773994261", -5}, // 2^-59 past half-way
        {bits(0x3FEC, 0x9729E7A6941CF01B), "225251452563896364", -5}, // 2^-59 short of it
        {bits(0x0001, 0x8000000000000000), "336210314311209351", -4931}, // the smallest normal
        {bits(0x7FFE, 0xFFFFFFFFFFFFFFFF), "118973149535723177", 4933},  // the largest
    };
    for (const DigitsCase &c : cases) {
        const DecimalForm form = decimalDigits(c.value);
        EXPECT_EQ(form.digits, c.digits) << "value=" << ::testing::PrintToString(c.value);
        EXPECT_EQ(form.exponent, c.exponent) << "value=" << ::testing::PrintToString(c.value);
    }
}

TEST(FormatFloat, WritesPatternsOfZeros)
{
    const FormatCase calibrationPattern[] = {
        {bits(0x4004, 0x83126E978D4FDF3B), u"32.768"},
        {5, u"05.000"},
        {bits(0x3FFE, 0xD1B71758E219652C), u"00.819"},  // 0.8192
        {bits(0x4000, 0xD1B71758E219652C), u"03.277"},  // 3.2768
        {2.0625, u"02.063"},
        {bits(0x4005, 0xC7FFCB923A29C77A), u"100.000"}, // 99.9996
        {bits(0x4005, 0xF6E9D495182A9931), u"123.457"}, // 123.4567
        {-5, u"-05.000"},
        {bits(0xBFF4, 0x83126E978D4FDF3B), u"-00.001"}, // -0.0005
        {bits(0xBFF1, 0xD1B71758E219652C), u"00.000"},  // -0.0001
        {0, u"00.000"},
        {bits(0x4007, 0x888888888888888A), u"273.067"}, // 273.0666666666666667
        {bits(0x3FFB, 0xA7C5AC471B478423), u"00.082"},  // 0.08192
        {1e18, u"1E18"},
        {-0.0, u"00.000"},
    };
    for (const FormatCase &c : calibrationPattern)
        EXPECT_EQ(FormatFloat(u"00.000", c.value, kFullStop), c.expected)
            << "value=" << ::testing::PrintToString(c.value);

    const FormatCase resistancePattern[] = {
        {bits(0x3FF6, 0xA3D70A3D70A3D70A), u"0.00250"}, // 0.0025
        {0.015625, u"0.01563"},
        {bits(0x3FED, 0xA7C5AC471B478423), u"0.00001"}, // 0.000005
        {bits(0x3FED, 0x8637BD05AF6C69B6), u"0.00000"}, // 0.000004
        {bits(0x3FFE, 0xFFFFBCE4217D284A), u"1.00000"}, // 0.999996
        {1E18, u"1E18"},
        {1E17, u"100000000000000000.00000"},
        {bits(0xBFF6, 0xA3D70A3D70A3D70A), u"-0.00250"}, // -0.0025
        {bits(0x3FFB, 0xCCCCCCCCCCCCCCCD), u"0.10000"},  // 0.1
        {bits(0x3C1A, 0xAB70FE17C79AC6CA), u"0.00000"},  // 1e-300
        {123456789012345678, u"123456789012345678.00000"},
    };
    for (const FormatCase &c : resistancePattern)
        EXPECT_EQ(FormatFloat(u"0.00000", c.value, kFullStop), c.expected)
            << "value=" << ::testing::PrintToString(c.value);

    EXPECT_EQ(FormatFloat(u"00.000", bits(0x4004, 0x83126E978D4FDF3B), kComma), u"32,768");
}

TEST(IntToHex, WritesTheBitPatternWithFourDigitsAtLeast)
{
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
    const std::pair<Extended, std::int64_t> cases[] = {
        {0.5, 0},   {1.5, 2},         {2.5, 2},  {3.5, 4}, {-2.5, -2},
        {bits(0x400A, 0x8007FF972474538F), 2048}, // 2048.4999
        {INT64_MIN, INT64_MIN},
        {INT64_MAX, INT64_MAX},
        // the halves next to the ends, 2^63 - 1.5 and -(2^63 - 0.5), go to the even neighbour
        {bits(0x403D, 0xFFFFFFFFFFFFFFFD), INT64_MAX - 1},
        {bits(0xC03D, 0xFFFFFFFFFFFFFFFF), INT64_MIN},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(Round(value), expected) << "value=" << ::testing::PrintToString(value);

    // 2^63 - 0.5 is a tie whose even neighbour, 2^63, is one beyond the range
    const Extended outside[] = {10000000000000000000u, -Extended(10000000000000000000u),
                                9223372036854775808u, -Extended(9223372036854775809u),
                                bits(0x403D, 0xFFFFFFFFFFFFFFFF)};
    for (const Extended value : outside)
        EXPECT_THROW(Round(value), EInvalidOp) << "value=" << ::testing::PrintToString(value);
}

// Each row's expected bits are what the x87 FPU gives for the same operands.
TEST(Arithmetic, RoundsOnceAsTheFpuDoes)
{
    const Extended smallestNormal = bits(0x0001, 0x8000000000000000);
    const std::pair<Extended, Extended> cases[] = {
        // 1.5 + 2^-63 + 2^-64: half-way, to the even significand
        {multiply(bits(0x3FFF, 0x8000000000000001), 1.5), bits(0x3FFF, 0xC000000000000002)},
        // 1.5 units of the smallest subnormal: half-way, to the even 2
        {multiply(smallestNormal, bits(0x3FC0, 0xC000000000000000)), bits(0x0000, 0x0000000000000002)},
        // half a subnormal unit below 2^-16382: up to the smallest normal, a normal encoding
        {multiply(smallestNormal, bits(0x3FFE, 0xFFFFFFFFFFFFFFFF)), smallestNormal},
        {divide(1, 3), bits(0x3FFD, 0xAAAAAAAAAAAAAAAB)},
        {divide(smallestNormal, 3), bits(0x0000, 0x2AAAAAAAAAAAAAAB)},
        {add(18446744073709551615u, 1), bits(0x403F, 0x8000000000000000)}, // carries to 2^64
        {add(18446744073709551614u, 3), bits(0x403F, 0x8000000000000000)}, // 2^64 + 1: to even
    };
    for (const auto &[result, expected] : cases)
        EXPECT_EQ(result, expected);

    const std::pair<Extended, double> stores[] = {
        {bits(0x3FFF, 0x8000000000000400), 1.0},                  // 1 + 2^-53: to even
        {bits(0x3FFF, 0x8000000000000C00), 0x1.0000000000002p0},  // 1 + 3 x 2^-53: to even
        {bits(0x3BCC, 0x8000000000000000), 0.0},                  // 2^-1075: to even, zero
        {bits(0x3BCC, 0xC000000000000000), 0x1p-1074},            // 3 x 2^-1076
        {bits(0x43FE, 0xFFFFFFFFFFFFFBFF), 0x1.fffffffffffffp1023}, // just below the overflow
    };
    for (const auto &[value, expected] : stores)
        EXPECT_EQ(storeDouble(value), expected) << "value=" << ::testing::PrintToString(value);
    EXPECT_THROW(storeDouble(bits(0x43FE, 0xFFFFFFFFFFFFFC00)), EOverflow); // half-way to 2^1024
}

// The sign as the FPU's sign test sees it: -0 is not below zero, a negative subnormal is.
TEST(Arithmetic, NegatesExactlyAndTellsTheSign)
{
    const std::pair<Extended, bool> cases[] = {
        {0, false},
        {-Extended(0), false},
        {bits(0x0000, 1), false},            // the smallest subnormal
        {-bits(0x0000, 1), true},
        {-bits(0x7FFE, 0xFFFFFFFFFFFFFFFF), true}, // the lowest finite value
        {0.25, false},
        {-0.25, true},
    };
    for (const auto &[value, negative] : cases) {
        EXPECT_EQ(value.isNegative(), negative) << ::testing::PrintToString(value);
        EXPECT_EQ((-value).significand(), value.significand());
        EXPECT_EQ((-value).isNegative(), !negative && !(value == 0)) << ::testing::PrintToString(value);
    }
}

TEST(Arithmetic, FailsInsteadOfProducingInfinityOrNaN)
{
    static constexpr Extended kTenTo4000 = bits(0x73E6, 0xD1BA8323FE558C61);
    const std::pair<std::function<void()>, std::u16string> cases[] = {
        {[] { divide(1, 0); }, u"Floating point division by zero"},
        {[] { divide(-1, 0); }, u"Floating point division by zero"},
        {[] { divide(0, 0); }, u"Invalid floating point operation"},
        {[] { storeDouble(bits(0x452F, 0xDA763FC8CB9FF9E6)); }, u"Floating point overflow"}, // 1e400
        {[] { multiply(kTenTo4000, kTenTo4000); }, u"Floating point overflow"},
        {[] { multiply(bits(0x7FFE, 0xFFFFFFFFFFFFFFFF), 2); }, u"Floating point overflow"}, // the largest
        {[] { divide(kTenTo4000, bits(0x0C17, 0x9C3D73864F3805C0)); }, u"Floating point overflow"}, // 1e-4000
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
    EXPECT_EQ(divide(1, 4), 0.25);
    EXPECT_EQ(storeDouble(bits(0x3BD7, 0xFD00B897478238D1)), 1e-320); // subnormal double, no failure
}

} // namespace
