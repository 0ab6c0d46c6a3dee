#include "tests/support/x87reference.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace x87 {
namespace {

constexpr long double kTwoTo63 = 9223372036854775808.0L;

Outcome finite(long double v)
{
    return std::isinf(v) ? Outcome::failed(Outcome::Failure::Overflow) : Outcome::of(software(v));
}

} // namespace

long double hardware(calc::Extended v)
{
    long double h = 0;
    const std::uint64_t significand = v.significand();
    const std::uint16_t signAndExponent = v.signAndExponent();
    std::memcpy(&h, &significand, sizeof significand);
    std::memcpy(reinterpret_cast<unsigned char *>(&h) + sizeof significand, &signAndExponent,
                sizeof signAndExponent);
    return h;
}

calc::Extended software(long double v)
{
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &v, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char *>(&v) + sizeof significand,
                sizeof signAndExponent);
    return calc::Extended::fromBits(signAndExponent, significand);
}

Outcome multiply(long double a, long double b)
{
    return finite(a * b);
}

Outcome divide(long double a, long double b)
{
    if (b == 0)
        return Outcome::failed(a == 0 ? Outcome::Failure::InvalidOp : Outcome::Failure::ZeroDivide);
    return finite(a / b);
}

Outcome add(long double a, long double b)
{
    return finite(a + b);
}

Outcome storeDouble(long double v)
{
    const double stored = static_cast<double>(v);
    if (std::isinf(stored))
        return Outcome::failed(Outcome::Failure::Overflow);
    return {Outcome::Failure::None, 0, std::bit_cast<std::uint64_t>(stored)};
}

Outcome round(long double v)
{
    const long double rounded = std::nearbyint(v); // the environment rounds ties to even
    if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63))
        return Outcome::failed(Outcome::Failure::InvalidOp);
    return {Outcome::Failure::None, 0, static_cast<std::uint64_t>(static_cast<std::int64_t>(rounded))};
}

Outcome readDecimal(std::string_view digits, std::int64_t scale, bool negative)
{
    const Outcome invalid = Outcome::failed(Outcome::Failure::ConvertError);
    long double a = 0;
    for (const char digit : digits) {
        a = a * 10 + (digit - '0');
        if (std::isinf(a))
            return invalid;
    }
    a = scaleByPowerOfTen(a, scale);
    if (std::isinf(a))
        return invalid;
    return Outcome::of(software(negative ? -a : a));
}

calc::DecimalForm eighteenDigits(long double v)
{
    calc::DecimalForm form;
    const long double magnitude = std::fabs(v);
    if (magnitude < LDBL_MIN)
        return form;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, 17);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e'); // "d.ddddddddddddddddde+NN"
    form.digits.reserve(18);
    form.digits += text[0];
    form.digits += text.substr(2, e - 2);
    std::string_view exponent = text.substr(e + 1);
    if (exponent.front() == '+')
        exponent.remove_prefix(1); // from_chars takes no plus sign
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), form.exponent);
    ++form.exponent;
    form.negative = std::signbit(v);
    return form;
}

} // namespace x87
