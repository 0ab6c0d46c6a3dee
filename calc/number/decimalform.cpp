#include "calc/number/decimalform.h"

#include <array>
#include <cstdint>

#include "calc/number/bignatural.h"
#include "calc/number/uint128.h"
#include "calc/number/widepowersoften.h"

namespace calc {
namespace {

constexpr int kSignificantDigits = 18;
constexpr std::uint64_t kEighteenDigits = 1000000000000000000; // 10^18
constexpr std::uint64_t kSeventeenDigits = kEighteenDigits / 10;

// 5^0 .. 5^27: with 2^j they make the factors 10^j between the rows of kWidePowersOfTen.
constexpr std::array<std::uint64_t, kWidePowerStep> kPowersOfFive = [] {
    std::array<std::uint64_t, kWidePowerStep> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &entry : powers) {
        entry = power;
        power *= 5;
    }
    return powers;
}();

// The fast path may understate a fraction by less than 3 units of 2^-64 (one from cutting the
// table's power, two from cutting the product); a fraction this close to one half, or closer,
// is decided exactly instead.
constexpr std::uint64_t kCloseToHalf = 1024;

// floor(log10(2^e)) for |e| up to 16500: 1292913986 / 2^32 is log10(2) to within 2^-33,
// checked exactly over that range.
int floorLog10OfPowerOfTwo(int e)
{
    return static_cast<int>((static_cast<std::int64_t>(e) * 1292913986) >> 32);
}

int floorDivide(int a, int b)
{
    return a / b - (a % b < 0 ? 1 : 0);
}

struct Limbs256 {
    std::array<std::uint64_t, 4> limb{}; // least significant first

    // The 64 bits from bit `from` up, for 0 <= from < 256.
    std::uint64_t bitsFrom(int from) const
    {
        const std::size_t index = static_cast<std::size_t>(from / 64);
        const int within = from % 64;
        const std::uint64_t next = index + 1 < limb.size() ? limb[index + 1] : 0;
        return within == 0 ? limb[index] : (limb[index] >> within) | (next << (64 - within));
    }
};

// Adds x to the 256-bit number at limb `at` and up.
void addAt(Limbs256 &sum, std::size_t at, UInt128 x)
{
    std::uint64_t carry = 0;
    for (std::size_t i = at; i < sum.limb.size(); ++i) {
        const std::uint64_t add = i == at ? x.low : i == at + 1 ? x.high : 0;
        const std::uint64_t before = sum.limb[i];
        sum.limb[i] = before + add + carry;
        carry = sum.limb[i] < before || (carry != 0 && sum.limb[i] == before) ? 1 : 0;
    }
}

Limbs256 multiply(UInt128 a, UInt128 b)
{
    Limbs256 product;
    addAt(product, 0, multiplyWide(a.low, b.low));
    addAt(product, 1, multiplyWide(a.low, b.high));
    addAt(product, 1, multiplyWide(a.high, b.low));
    addAt(product, 2, multiplyWide(a.high, b.high));
    return product;
}

// v x 10^power for v = significand x 2^(exponent - 63): its whole part and its fraction in
// units of 2^-64, both cut, not rounded; the fraction falls short by less than 3 units.
// The whole part must be below 2^64.
struct Scaled {
    std::uint64_t whole;
    std::uint64_t fraction;
};

Scaled scaleByPowerOfTen(const Extended::Parts &v, int power)
{
    const int row = floorDivide(power, kWidePowerStep);
    const int j = power - row * kWidePowerStep;
    const WidePowerOfTen &wide = kWidePowersOfTen[static_cast<std::size_t>(row - kWidePowerFirst)];
    const UInt128 withFactor = multiplyWide(v.significand, kPowersOfFive[static_cast<std::size_t>(j)]);
    const Limbs256 product = multiply(withFactor, {wide.high, wide.low});
    // product x 2^(exponent - 63 + j + binaryExponent) is the scaled value; for values of 10^17
    // to 10^19 the binary point lies between bits 127 and 199 of the product.
    const int point = 63 - v.exponent - j - wide.binaryExponent;
    return {product.bitsFrom(point), product.bitsFrom(point - 64)};
}

// Which side of whole + 1/2 the exact v x 10^power lies: -1 below, 0 on it, 1 above.
// Compares significand x 2^(exponent - 62) x 10^power with 2 whole + 1, every negative power
// moved to the other side.
int compareWithHalfway(const Extended::Parts &v, int power, std::uint64_t whole)
{
    BigNatural value(v.significand);
    BigNatural halfway(2 * whole + 1);
    const int twos = v.exponent - 62;
    (power >= 0 ? value : halfway).multiplyByPowerOfTen(power >= 0 ? power : -power);
    (twos >= 0 ? value : halfway).shiftLeft(twos >= 0 ? twos : -twos);
    return compare(value, halfway);
}

} // namespace

DecimalForm decimalDigits(Extended v)
{
    DecimalForm form;
    const Extended::Parts x = v.parts();
    if (x.significand == 0 || x.exponent < Extended::kMinExponent) // zero and subnormals
        return form;

    // 2^e <= |v| < 2^(e+1) puts floor(log10 |v|) at L or L + 1 for L = floor(log10 2^e), so
    // |v| x 10^(17 - L) lies from 10^17 to below 10^19; one digit too many means one power less.
    int power = kSignificantDigits - 1 - floorLog10OfPowerOfTwo(x.exponent);
    Scaled scaled = scaleByPowerOfTen(x, power);
    if (scaled.whole >= kEighteenDigits)
        scaled = scaleByPowerOfTen(x, --power);

    // Round to nearest, ties to even. Only a fraction within reach of one half needs the exact
    // comparison; a fraction near 0 or 1 rounds the same way whichever whole part is true.
    std::uint64_t digits = scaled.whole;
    bool up = scaled.fraction > kHalf64;
    if (!up && scaled.fraction >= kHalf64 - kCloseToHalf) {
        const int side = compareWithHalfway(x, power, digits);
        up = side > 0 || (side == 0 && (digits & 1) != 0);
    }
    if (up && ++digits == kEighteenDigits) {
        digits = kSeventeenDigits;
        --power;
    }

    form.digits.assign(kSignificantDigits, '0');
    for (auto digit = form.digits.rbegin(); digit != form.digits.rend(); ++digit, digits /= 10)
        *digit = static_cast<char>('0' + digits % 10);
    form.exponent = kSignificantDigits - power;
    form.negative = x.negative;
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
