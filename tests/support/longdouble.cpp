#include "tests/support/longdouble.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

static_assert(LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP >= 16384 && LDBL_MIN_EXP <= -16381,
              "the fuzz models need a long double that holds every extended value");

namespace {

constexpr int kSignificandBits = 64;

} // namespace

const long double kExtendedMax = toLongDouble(calc::Extended::fromBits(0x7FFE, ~std::uint64_t{0}));
const long double kExtendedMinNormal =
    toLongDouble(calc::Extended::fromBits(0x0001, calc::Extended::kIntegerBit));
const long double kExtendedUnitRoundoff = std::ldexp(1.0L, -kSignificandBits);

long double toLongDouble(calc::Extended v)
{
    const calc::Extended::Parts parts = v.parts();
    const long double magnitude = std::ldexp(static_cast<long double>(parts.significand),
                                             parts.exponent - (kSignificandBits - 1));
    return parts.negative ? -magnitude : magnitude;
}

calc::Extended toExtended(long double v)
{
    const std::uint16_t sign = std::signbit(v) ? calc::Extended::kSignBit : 0;
    if (v == 0)
        return calc::Extended::fromBits(sign, 0);
    int binaryExponent = 0;
    const long double fraction = std::frexp(std::fabs(v), &binaryExponent); // 1/2 to below 1
    // The extended value is significand x 2^(exponent - 63). Normal numbers keep 64 places,
    // subnormal ones the places from 2^-16445 up.
    int exponent = binaryExponent - 1;
    const bool subnormal = exponent < calc::Extended::kMinExponent;
    const int places = kSignificandBits + (subnormal ? exponent - calc::Extended::kMinExponent : 0);
    long double whole = std::nearbyint(std::ldexp(fraction, places)); // to nearest, ties to even
    int biased = 0;
    if (subnormal) {
        biased = whole >= std::ldexp(1.0L, kSignificandBits - 1) ? 1 : 0; // up to the smallest normal
    } else {
        if (whole == std::ldexp(1.0L, kSignificandBits)) { // up into the next binade
            whole /= 2;
            ++exponent;
        }
        biased = exponent + calc::Extended::kExponentBias;
    }
    return calc::Extended::fromBits(static_cast<std::uint16_t>(sign | biased),
                                    static_cast<std::uint64_t>(whole));
}
