#pragma once

#include <cfloat>
#include <cstdint>
#include <string_view>

#include "calc/number/decimalform.h"
#include "calc/number/extended.h"

// The x87 FPU itself as the reference for calc::Extended. On x86-64, GCC and Clang keep long
// double in the FPU's 80-bit format and compute with the FPU, rounding every operation to 64
// bits; every function here repeats, on that hardware, what the calculators did before
// Extended was a type of its own.
static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381,
              "the hardware reference needs long double in the x87 extended format");

namespace x87 {

// The same ten bytes as the FPU's long double, and back.
long double hardware(calc::Extended v);
calc::Extended software(long double v);

// What an operation gave: a result's bits (an extended value's, a double's or an integer's),
// or the failure it raised.
struct Outcome {
    enum class Failure { None, Overflow, ZeroDivide, InvalidOp, ConvertError };
    Failure failure = Failure::None;
    std::uint16_t signAndExponent = 0;
    std::uint64_t bits = 0;

    static Outcome of(calc::Extended v) { return {Failure::None, v.signAndExponent(), v.significand()}; }
    static Outcome failed(Failure f) { return {f, 0, 0}; }
    bool operator==(const Outcome &) const = default;
};

// The checked arithmetic: a result beyond the extended range raises EOverflow, division by
// zero EZeroDivide, and 0 / 0 EInvalidOp.
Outcome multiply(long double a, long double b);
Outcome divide(long double a, long double b);
Outcome add(long double a, long double b);
// The double's bits; EOverflow beyond the double range.
Outcome storeDouble(long double v);
// Nearest 64-bit integer, ties to even; EInvalidOp outside the range.
Outcome round(long double v);

// The literals that the calculators scaled by, rounded by the compiler; below 10^-5120 they
// gave zero.
inline constexpr std::int64_t kZeroScale = 5120;
inline constexpr long double kPowersOfTen[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L,
    1e30L, 1e31L,
};
inline constexpr long double kPowersOfTen32[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L, 1e256L, 1e288L,
    1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};
inline constexpr long double kPowersOfTen512[10] = {
    1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

// a x 10^scale in at most three rounded steps with the extended values nearest to
// 10^(|scale| mod 32), 10^(32 x (|scale| div 32 mod 16)) and 10^(512 x (|scale| div 512)), as
// the compiler rounds the literals; zero from 10^-5120 down. Infinity once a step overflows.
// Inline, as the calculators' own scaling was: the benchmark times it as their former path.
inline long double scaleByPowerOfTen(long double a, std::int64_t scale)
{
    if (scale <= -kZeroScale)
        return 0;
    const std::int64_t n = scale < 0 ? -scale : scale;
    for (const long double factor : {kPowersOfTen[n % 32], kPowersOfTen32[(n / 32) % 16],
                                     kPowersOfTen512[n / 512]}) {
        if (factor != 1)
            a = scale > 0 ? a * factor : a / factor; // infinity stays infinity
    }
    return a;
}

// Reading a decimal text: A := A x 10 + digit over all its digits, each step rounded, then
// scaled by 10^scale as above. A value beyond the extended range makes the text invalid
// (ConvertError).
Outcome readDecimal(std::string_view digits, std::int64_t scale, bool negative);

// The 18 significant digits of std::to_chars(long double, scientific, 17), or the zero form
// below the smallest normal number.
calc::DecimalForm eighteenDigits(long double v);

} // namespace x87
