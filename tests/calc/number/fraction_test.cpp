#include <gtest/gtest.h>

#include <optional>

#include "calc/number/errors.h"
#include "calc/number/fraction.h"
#include "calc/number/numbertext.h"
#include "tests/support/testtext.h"

using namespace calc;

namespace {

constexpr TFormatSettings kFullStop{u'.', u','};

Fraction exact(std::u16string_view text) { return Fraction::fromText(text, kFullStop); }

std::u16string shown(const Fraction &value) { return FractionToStr(value, kFullStop); }

} // namespace

// A difference of two decimal texts keeps every digit, where the extended values nearest to
// them would lose the last ones: 33.0655903128153... less 33.072 is -0.00640968718466196...
TEST(Fraction, SubtractsDecimalTextsExactly)
{
    const std::tuple<std::u16string, std::u16string, std::u16string> cases[] = {
        {u"10.0004", u"10", u"0.0004"},
        {u"0.999", u"1", u"-0.001"},
        {u"1", u"1", u"0"},
        {u"0.1", u"-0.2", u"0.3"},
        {u"-5", u"-5.25", u"0.25"},
        {u"0", u"2.5E-7", u"-2.5E-7"},
        {u"1E-30", u"0", u"1E-30"},
        {u"123456789012345678", u"123456789012345677", u"1"},
        {u"1E30", u"1", u"1E30"},
        {u"1", u"1E30", u"-1E30"},
        {u"1E-4900", u"-1E-4900", u"2E-4900"},
        // beyond the extended range, which FloatToStr cannot show
        {u"1E4932", u"-1E4932", u"2E4932"},
        {u"1E-4999", u"0", u"1E-4999"},
        // digits beyond the 18 that an extended value keeps
        {u"1.00000000000000000000001", u"1", u"1E-23"},
    };
    for (const auto &[a, b, text] : cases)
        EXPECT_EQ(shown(exact(a) - exact(b)), text) << "a=" << readable(a) << " b=" << readable(b);

    const Fraction currentLsb = Fraction(512, 100000) / (Fraction(2973) * exact(u"0.0025"));
    EXPECT_EQ(shown(currentLsb * 1920 * 25 - exact(u"33.072")), u"-0.00640968718466196");
}

// Fifteen digits, each the exact value's, the last rounded half away from zero as FloatToStr
// rounds its digits; the general text's exponent form outside 1E-4 .. 1E15.
TEST(Fraction, ShowsFifteenDigitsRoundedFromTheExactValue)
{
    const std::pair<Fraction, std::u16string> cases[] = {
        {Fraction(2, 3), u"0.666666666666667"},
        {Fraction(-2, 3), u"-0.666666666666667"},
        {Fraction(1, 8), u"0.125"},
        {Fraction(-1, 4000000), u"-2.5E-7"},
        {Fraction(32767, 800), u"40.95875"},
        // exactly half a unit of the 15th digit: away from zero
        {Fraction(1234567890123455, 10), u"123456789012346"},
        {Fraction(-1234567890123455, 10), u"-123456789012346"},
        {Fraction(1234567890123455, 10) - Fraction(1, 1000000), u"123456789012345"},
        // rounding carries into a new first digit
        {Fraction(9999999999999995, 10000000000000000), u"1"},
        {Fraction(999999999999999500, 1), u"1E18"},
        {Fraction(1000000000000000, 1), u"1E15"},
        {Fraction(999999999999999, 1), u"999999999999999"},
        {Fraction(1, 10000), u"0.0001"},
        {Fraction(1, 100000), u"1E-5"},
        {Fraction(0, 7), u"0"},
        {-Fraction(0), u"0"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(shown(value), text) << "expected=" << readable(text);
    EXPECT_EQ(FractionToStr(Fraction(-5, 4), {u',', u'.'}), u"-1,25");
}

// The converters' rule: the nearest step, of two equally near the even one.
TEST(Fraction, RoundsToTheNearestWholeNumberTiesToEven)
{
    const std::pair<Fraction, std::optional<std::int64_t>> cases[] = {
        {Fraction(65, 10), 6},
        {Fraction(75, 10), 8},
        {Fraction(-65, 10), -6},
        {Fraction(-75, 10), -8},
        {Fraction(1, 2), 0},
        {Fraction(-1, 2), 0},
        {Fraction(3, 2), 2},
        {Fraction(5000001, 10000000), 1},
        {Fraction(4999999, 10000000), 0},
        // -6.1255 A x 0.0025 ohm / 2.5 uV, as the reading model forms it
        {exact(u"-6.1255") * exact(u"0.0025") * 400000, -6126},
        {exact(u"20.034375") * 800, 16028},
        // the ends: the nearest whole number must not be beyond +-largest
        {Fraction(655345, 20), 32767},
        {Fraction(65535, 2), std::nullopt},
        {Fraction(-65537, 2), -32768},
        {Fraction(-65539, 2), std::nullopt},
        {exact(u"1E4000"), std::nullopt},
        {exact(u"-1E-4000"), 0},
    };
    for (const auto &[value, nearest] : cases)
        EXPECT_EQ(value.nearestWhole(32768 - (value.isNegative() ? 0 : 1)), nearest) << readable(shown(value));
}

TEST(Fraction, ComparesExactly)
{
    EXPECT_LT(Fraction(1, 3), exact(u"0.333333333333333333333334"));
    EXPECT_GT(Fraction(1, 3), exact(u"0.333333333333333333333333"));
    EXPECT_GT(exact(u"36.0000000000000000001"), 36);
    EXPECT_EQ(exact(u"36.000"), 36);
    EXPECT_EQ(exact(u"-0"), 0);
    EXPECT_LT(exact(u"-1E-4999"), 0);
    EXPECT_LT(exact(u"-2"), exact(u"-1"));
}

// A text StrToFloat refuses is refused with its message; one it takes has its exact value,
// not the nearest extended one.
TEST(Fraction, ReadsTheTextsStrToFloatReads)
{
    for (const std::u16string text : {u"", u"0,5", u"e5", u"1E5000", u"- 1", u"1\u00A0"}) {
        try {
            exact(text);
            ADD_FAILURE() << readable(text);
        } catch (const ENumberTextError &e) {
            EXPECT_EQ(e.message(), u"'" + text + u"' is not a valid floating point value") << readable(text);
        }
    }
    EXPECT_EQ(Fraction::fromText(u" 0,1 ", {u',', u'.'}) * 10, 1);
    EXPECT_EQ(exact(u"+12.50e-1"), Fraction(5, 4));
    EXPECT_EQ(exact(u"."), 0);
}

// Exact arithmetic on a longer text would take time that grows with the square of its length:
// the limit is on the text itself, so it is refused before any of it is read, whatever it holds.
TEST(Fraction, ReadsTextsOfAtMostTheLongestExactLength)
{
    // 0.000...0005: the smallest value a text of the longest length can hold
    const std::u16string longest = u"0." + std::u16string(kLongestExactText - 3, u'0') + u"5";
    ASSERT_EQ(longest.size(), kLongestExactText);
    const Fraction smallest = exact(longest);
    EXPECT_EQ(smallest * 2 * exact(u"1E997"), 1);
    EXPECT_EQ(exact(u"  " + std::u16string(kLongestExactText - 4, u'9') + u"  "),
              exact(u"1E996") - 1);

    const std::pair<std::u16string, std::u16string> refused[] = {
        {longest + u"0", u"The text is 1001 characters long; a number may be at most 1000"},
        {u" " + longest, u"The text is 1001 characters long; a number may be at most 1000"},
        {std::u16string(kLongestExactText + 1, u'x'), u"The text is 1001 characters long; a number may be at most 1000"},
        // a megabyte of a number StrToFloat takes, 1E-999997
        {u"0." + std::u16string(999996, u'0') + u"1", u"The text is 999999 characters long; a number may be at most 1000"},
    };
    for (const auto &[text, message] : refused) {
        try {
            exact(text);
            ADD_FAILURE() << "read " << text.size() << " characters";
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(), message) << text.size() << " characters";
        }
    }
}
