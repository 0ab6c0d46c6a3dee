/*
 * Checks decimalDifference, which subtracts two Extended values read from decimal text so that
 * FloatToStr shows the difference of the typed decimals. For example, 10.0004 less 10 shows as
 * 0.0004, not a residue of binary rounding. A difference beyond the extended range must throw
 * EOverflow.
 */
#include <gtest/gtest.h>

#include "calc/number/decimaldifference.h"
#include "calc/number/errors.h"
#include "calc/number/numbertext.h"

using namespace calc;

namespace {

// A full stop is the decimal separator, both for reading the operands and for showing the results.
constexpr TFormatSettings kFullStop{u'.', u','};

// StrToFloat gives the nearest extended value, so the operands already carry binary rounding that
// decimalDifference must not let show.
Extended number(std::u16string_view text) { return StrToFloat(text, kFullStop); }

} // namespace

// Differences as FloatToStr shows them, from operands as the user types them.
TEST(DecimalDifference, KeepsTheDigitsOfSmallDifferences)
{
    const std::tuple<std::u16string, std::u16string, std::u16string> cases[] = {
        {u"10.0004", u"10", u"0.0004"},
        {u"0.999", u"1", u"-0.001"},
        {u"1", u"1", u"0"},
        {u"32.767", u"1000", u"-967.233"},
        {u"0.1", u"-0.2", u"0.3"},
        {u"-0.1", u"0.2", u"-0.3"},
        {u"-5", u"-5.25", u"0.25"},
        {u"0", u"2.5E-7", u"-2.5E-7"},
        {u"1E-30", u"0", u"1E-30"},
        {u"123456789012345678", u"123456789012345677", u"1"},
        {u"0.0200025", u"0.02", u"2.5E-6"},
        {u"1E30", u"1", u"1E30"},
        {u"1", u"1E30", u"-1E30"},
        {u"1E-4900", u"-1E-4900", u"2E-4900"},
    };
    for (const auto &[a, b, shown] : cases)
        EXPECT_EQ(FloatToStr(decimalDifference(number(a), number(b)), kFullStop), shown)
            << "a=" << std::string(a.begin(), a.end()) << " b=" << std::string(b.begin(), b.end());
}

TEST(DecimalDifference, OverflowsBeyondTheExtendedRange)
{
    // 1E4932 less -1E4932 is 2E4932, beyond the largest extended value.
    EXPECT_THROW(decimalDifference(number(u"1E4932"), number(u"-1E4932")), EOverflow);
}
