#include "calc/decimalform.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace calc {
namespace {

constexpr int kSignificantDigits = 18;

} // namespace

DecimalForm decimalDigits(Extended v)
{
    DecimalForm form;
    const Extended magnitude = std::fabs(v);
    if (magnitude < LDBL_MIN) // zero and subnormals
        return form;

    // to_chars rounds the exact binary value correctly and ignores the C locale, which
    // Qt sets from the environment; "d.ddddddddddddddddde+NN".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    form.digits.reserve(kSignificantDigits);
    form.digits += text[0];
    form.digits += text.substr(2, e - 2);
    int exponent10 = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent10);
    form.exponent = exponent10 + 1;
    form.negative = v < 0;
    return form;
}

DecimalForm cutDigits(DecimalForm form, int places)
{
    if (places < 0) {
        form.digits.clear();
    } else if (places < static_cast<int>(form.digits.size())) {
        const bool roundUp = form.digits[static_cast<std::size_t>(places)] >= '5';
        form.digits.resize(static_cast<std::size_t>(places));
        if (roundUp) {
            int i = places - 1;
            while (i >= 0 && form.digits[static_cast<std::size_t>(i)] == '9')
                form.digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0) {
                ++form.digits[static_cast<std::size_t>(i)];
            } else {
                // Carry out of the first digit: 999.5 kept to three places is 1000.
                form.digits.assign(1, '1');
                ++form.exponent;
            }
        }
    }
    while (!form.digits.empty() && form.digits.back() == '0')
        form.digits.pop_back();
    if (form.digits.empty())
        form.negative = false;
    return form;
}

} // namespace calc
