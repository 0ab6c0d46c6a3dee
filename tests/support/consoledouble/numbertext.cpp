/*
 * Formats numbers as PRINT shows them. integerText builds digits from the magnitude. plainText
 * rounds to nine significant digits and writes the fraction digit by digit. floatText uses
 * mantissa and exponent outside the plain range, and the printed variants add PRINT's leading
 * space.
 */
#include "tests/support/consoledouble/numbertext.h"

#include <cmath>

namespace consoledouble {
namespace {

// The firmware's STR_SIG_DIGITS for its double-precision builds.
constexpr int kSignificantDigits = 9;
// Outside [0.0001, 1000000) a number is shown with an exponent.
constexpr double kSmallestPlain = 0.0001;
constexpr double kLargestPlain = 1000000;

std::string plainText(double value)
{
    const int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Example: 1.0 / 3 has exponent -1, so ten places give "0.3333333333"; 65 has exponent 1, so
    // its eight places are all zeros and get dropped.
    int places = kSignificantDigits - exponent;
    if (places < 0)
        places = 0;
    // Half a unit in the last place, added before the digits are cut off, as the firmware does.
    const double rounding = places > 0 ? 0.5 / std::pow(10.0, places) : 0.5;
    if (value > 0)
        value += rounding;
    if (value < 0)
        value -= rounding;

    const auto whole = static_cast<std::int64_t>(value);
    // The cast truncates toward zero, so -0.5 has whole part 0 and would lose its sign without
    // "-0".
    std::string text = (whole == 0 && value < 0) ? "-0" : integerText(whole);
    if (places > 0) {
        double fraction = std::fabs(value);
        fraction -= std::floor(fraction);
        std::string digits = ".";
        for (int i = 0; i < places; ++i) {
            fraction *= 10;
            const double digit = std::floor(fraction);
            fraction -= digit;
            digits += static_cast<char>('0' + static_cast<int>(digit));
        }
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        if (digits.size() > 1)
            text += digits;
    }
    return text;
}

} // namespace

std::string integerText(std::int64_t value)
{
    // Built from the unsigned magnitude, so the most negative value needs no special case.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    // A do-while, so 0 still yields "0".
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

std::string floatText(double value)
{
    const double size = std::fabs(value);
    if (value == 0 || (size >= kSmallestPlain && size < kLargestPlain))
        return plainText(value);
    int exponent = static_cast<int>(std::floor(std::log10(size)));
    double mantissa = value / std::pow(10.0, exponent);
    // Rounding in log10 can leave the mantissa at 10 or more, so it is scaled back once. Example:
    // 1e7 gives exponent 7 and mantissa 1, then "1e+07".
    if (std::fabs(mantissa) >= 10) {
        mantissa /= 10;
        ++exponent;
    }
    std::string text = plainText(mantissa);
    text += exponent >= 0 ? "e+" : "e-";
    const int digits = exponent >= 0 ? exponent : -exponent;
    if (digits < 10)
        text += '0';
    text += integerText(digits);
    return text;
}

std::string printedInteger(std::int64_t value)
{
    std::string text = value >= 0 ? " " : "";
    text += integerText(value);
    return text;
}

std::string printedFloat(double value)
{
    std::string text = value >= 0 ? " " : "";
    text += floatText(value);
    return text;
}

} // namespace consoledouble
