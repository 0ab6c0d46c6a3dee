#include "tests/fuzz/shownnumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/support/longdouble.h"

namespace {

constexpr std::size_t kGeneralDigits = 15;
constexpr int kGeneralPlainMax = 15; // E above this is written in exponent form
constexpr int kGeneralPlainMin = -3; // E below this too

bool allDigits(std::u16string_view text)
{
    for (const char16_t c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::string ascii(std::u16string_view digits)
{
    return std::string(digits.begin(), digits.end());
}

void dropTrailingZeros(std::string &digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

std::optional<ShownNumber> readGeneralText(std::u16string_view text, char16_t separator)
{
    ShownNumber number;
    if (text.starts_with(u'-')) {
        number.negative = true;
        text.remove_prefix(1);
    }
    if (text == u"0")
        return number.negative ? std::nullopt : std::optional(number);

    const std::size_t e = text.find(u'E');
    const std::u16string_view mantissa = text.substr(0, e);
    const std::size_t dot = mantissa.find(separator);
    const std::u16string_view whole = mantissa.substr(0, dot);
    const std::u16string_view fraction =
        dot == std::u16string_view::npos ? std::u16string_view() : mantissa.substr(dot + 1);
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    if (dot != std::u16string_view::npos && (fraction.empty() || fraction.back() == u'0'))
        return std::nullopt;

    if (e != std::u16string_view::npos) {
        std::u16string_view power = text.substr(e + 1);
        const bool negativePower = power.starts_with(u'-');
        if (negativePower)
            power.remove_prefix(1);
        if (whole.size() != 1 || whole[0] == u'0' || power.empty() || power.size() > 5
            || power[0] == u'0' || !allDigits(power))
            return std::nullopt;
        const int magnitude = std::atoi(ascii(power).c_str());
        number.exponent = (negativePower ? -magnitude : magnitude) + 1;
        if (number.exponent <= kGeneralPlainMax && number.exponent >= kGeneralPlainMin)
            return std::nullopt;
        number.digits = ascii(whole) + ascii(fraction);
    } else if (whole == u"0") {
        const std::size_t zeros = fraction.find_first_not_of(u'0');
        if (zeros == std::u16string_view::npos || int(zeros) > -kGeneralPlainMin)
            return std::nullopt;
        number.exponent = -int(zeros);
        number.digits = ascii(fraction.substr(zeros));
    } else {
        if (whole[0] == u'0' || int(whole.size()) > kGeneralPlainMax)
            return std::nullopt;
        number.exponent = int(whole.size());
        number.digits = ascii(whole) + ascii(fraction);
        dropTrailingZeros(number.digits);
    }
    if (number.digits.size() > kGeneralDigits)
        return std::nullopt;
    return number;
}

std::optional<ShownNumber> readPatternText(std::u16string_view text, int wholePlaces,
                                           int fractionPlaces, char16_t separator)
{
    ShownNumber number;
    if (text.starts_with(u'-')) {
        number.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t dot = text.find(separator);
    if (dot == std::u16string_view::npos)
        return std::nullopt;
    const std::u16string_view whole = text.substr(0, dot);
    const std::u16string_view fraction = text.substr(dot + 1);
    if (int(whole.size()) < wholePlaces || int(fraction.size()) != fractionPlaces
        || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    // Zeros in front only pad to the pattern's whole places.
    if (int(whole.size()) > wholePlaces && whole[0] == u'0')
        return std::nullopt;

    std::string digits = ascii(whole) + ascii(fraction);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return number.negative ? std::nullopt : std::optional(ShownNumber{});
    number.exponent = int(whole.size()) - int(first);
    number.digits = digits.substr(first);
    dropTrailingZeros(number.digits);
    return number;
}

ShownNumber eighteenDigits(calc::Extended v)
{
    ShownNumber number;
    const long double magnitude = std::fabs(toLongDouble(v));
    if (magnitude < kExtendedMinNormal)
        return number;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude); // d.ddddddddddddddddde+XX
    const std::string text = buffer;
    const std::size_t e = text.find('e');
    number.negative = v.parts().negative;
    number.digits = text.substr(0, 1) + text.substr(2, e - 2);
    number.exponent = std::atoi(text.c_str() + e + 1) + 1;
    return number;
}

ShownNumber keepDigits(ShownNumber form, int places)
{
    if (places < int(form.digits.size())) {
        const bool up = places >= 0 && form.digits[std::size_t(places)] >= '5';
        form.digits.resize(std::size_t(std::max(places, 0)));
        if (up) {
            // Add one unit in the last kept place, carrying leftwards.
            std::size_t i = form.digits.size();
            for (; i > 0 && form.digits[i - 1] == '9'; --i)
                form.digits[i - 1] = '0';
            if (i == 0) {
                form.digits.insert(form.digits.begin(), '1');
                ++form.exponent;
            } else {
                ++form.digits[i - 1];
            }
        }
    }
    dropTrailingZeros(form.digits);
    if (form.digits.empty())
        form = ShownNumber{};
    return form;
}
