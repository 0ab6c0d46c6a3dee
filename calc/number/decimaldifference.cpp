#include "calc/number/decimaldifference.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calc/number/decimalform.h"
#include "calc/number/errors.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

// Two values whose exponents are further apart than this many digits (22 beyond the 18 of
// each) cannot change each other's shown digits: the larger one is the difference.
constexpr int kWidestAlignment = 40;

// The reader of the result: its text always uses a full stop and no grouping.
constexpr TFormatSettings kPlainText{u'.', u','};

// Digits of a form placed by their decimal place, least significant first, from place `low`.
std::vector<int> placed(const DecimalForm &form, int low, int width)
{
    std::vector<int> digits(static_cast<std::size_t>(width), 0);
    for (std::size_t k = 0; k < form.digits.size(); ++k) {
        const int place = form.exponent - 1 - static_cast<int>(k);
        digits[static_cast<std::size_t>(place - low)] = form.digits[k] - '0';
    }
    return digits;
}

bool smallerMagnitude(const std::vector<int> &x, const std::vector<int> &y)
{
    return std::lexicographical_compare(x.rbegin(), x.rend(), y.rbegin(), y.rend());
}

} // namespace

Extended decimalDifference(Extended a, Extended b)
{
    const DecimalForm x = decimalDigits(a);
    DecimalForm y = decimalDigits(b);
    if (y.isZero())
        return a;
    if (x.isZero())
        return -b;
    y.negative = !y.negative;

    const int high = std::max(x.exponent, y.exponent);
    const int low = std::min(x.exponent - static_cast<int>(x.digits.size()),
                             y.exponent - static_cast<int>(y.digits.size()));
    if (high - low > kWidestAlignment)
        return x.exponent > y.exponent ? a : -b;

    const int width = high - low + 1; // one place more for a carry
    std::vector<int> big = placed(x, low, width);
    std::vector<int> small = placed(y, low, width);
    bool negative = x.negative;
    if (smallerMagnitude(big, small)) {
        std::swap(big, small);
        negative = y.negative;
    }
    const int sign = x.negative == y.negative ? 1 : -1;
    int carry = 0;
    for (int i = 0; i < width; ++i) {
        int digit = big[static_cast<std::size_t>(i)] + sign * small[static_cast<std::size_t>(i)] + carry;
        carry = digit < 0 ? -1 : digit > 9 ? 1 : 0;
        big[static_cast<std::size_t>(i)] = digit - carry * 10;
    }

    std::u16string text = negative ? u"-" : u"";
    for (auto it = big.rbegin(); it != big.rend(); ++it)
        if (*it != 0 || text.size() > (negative ? 1u : 0u))
            text += static_cast<char16_t>(u'0' + *it);
    if (text.size() == (negative ? 1u : 0u))
        return 0;
    const std::string exponent = std::to_string(low);
    text += u'E';
    text.append(exponent.begin(), exponent.end());
    try {
        return StrToFloat(text, kPlainText);
    } catch (const EConvertError &) {
        throw EOverflow(); // the only way a text of digits fails: beyond the extended range
    }
}

} // namespace calc
