#include "tests/fuzz/trickyextended.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// The hardware reference exists only on x86-64, where GCC and Clang both have this type; the
// constructions below need 65- and 128-bit products.
using UInt128 = unsigned __int128;

constexpr int kBias = calc::Extended::kExponentBias;
constexpr int kMinNormal = calc::Extended::kMinExponent;
constexpr int kMaxExponent = calc::Extended::kMaxExponent;
constexpr int kMinSubnormal = kMinNormal - 63; // 2^-16445, in the exponent of Extended::Parts
constexpr std::uint64_t kTop = calc::Extended::kIntegerBit;
constexpr std::uint64_t kHalf = kTop; // one half, in units of 2^-64
// binary64: normal from 2^-1022, subnormal down to 2^-1074, overflow from 2^1024.
constexpr int kDoubleMinNormal = -1022;
constexpr int kDoubleMinSubnormal = -1074;
constexpr int kDoubleBits = 53;

constexpr std::array<std::uint64_t, 28> kPowersOfFive = [] {
    std::array<std::uint64_t, 28> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &entry : powers) {
        entry = power;
        power *= 5;
    }
    return powers;
}();

class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint64_t next64()
    {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= std::uint64_t{next()} << (8 * i);
        return v;
    }
    // From low to high, both included.
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return low + static_cast<std::int64_t>(next64() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool coin() { return (next() & 1) != 0; }
    template <typename T, std::size_t N>
    T pick(const std::array<T, N> &choices)
    {
        return choices[next() % N];
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

calc::Extended normal(bool negative, int exponent, std::uint64_t significand)
{
    const std::uint16_t sign = negative ? calc::Extended::kSignBit : 0;
    return calc::Extended::fromBits(static_cast<std::uint16_t>(sign | (exponent + kBias)), significand);
}

// x^-1 modulo 2^64 for odd x: each Newton step doubles the correct low bits.
std::uint64_t inverse64(std::uint64_t x)
{
    std::uint64_t y = x; // right in the low 3 bits
    for (int i = 0; i < 5; ++i)
        y *= 2 - x * y;
    return y;
}

constexpr UInt128 kMask65 = (UInt128{1} << 65) - 1;

UInt128 inverse65(std::uint64_t x)
{
    UInt128 y = x;
    for (int i = 0; i < 6; ++i)
        y = (y * ((2 - UInt128{x} * y) & kMask65)) & kMask65;
    return y;
}

std::uint64_t powerModulo(std::uint64_t base, std::uint64_t exponent, std::uint64_t modulus)
{
    std::uint64_t result = 1 % modulus;
    base %= modulus;
    for (; exponent != 0; exponent >>= 1) {
        if ((exponent & 1) != 0)
            result = static_cast<std::uint64_t>(UInt128{result} * base % modulus);
        base = static_cast<std::uint64_t>(UInt128{base} * base % modulus);
    }
    return result;
}

int bitLength(UInt128 x)
{
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// Positive finite values in their order: the subnormal significands, then 2^63 values per
// binade. Stepping the ordinal steps one unit in the last place across binade edges.
UInt128 ordinal(calc::Extended v)
{
    const int biased = v.signAndExponent() & calc::Extended::kExponentMask;
    return biased == 0 ? UInt128{v.significand()} : UInt128(biased - 1) * kTop + v.significand();
}

calc::Extended fromOrdinal(UInt128 n, bool negative)
{
    const UInt128 largest = ordinal(calc::Extended::fromBits(0x7FFE, ~std::uint64_t{0}));
    n = std::min(n, largest);
    const std::uint16_t sign = negative ? calc::Extended::kSignBit : 0;
    if (n < kTop)
        return calc::Extended::fromBits(sign, static_cast<std::uint64_t>(n));
    return calc::Extended::fromBits(static_cast<std::uint16_t>(sign | static_cast<int>(n / kTop)),
                                    kTop | static_cast<std::uint64_t>(n % kTop));
}

// Any finite pattern the FPU takes as an operand: no infinity or NaN, and no unnormal (a
// non-zero exponent without the integer bit). Pseudo-denormals stay.
calc::Extended rawBits(Bytes &in)
{
    std::uint64_t significand = in.next64();
    auto signAndExponent = static_cast<std::uint16_t>(in.next() | in.next() << 8);
    if ((signAndExponent & calc::Extended::kExponentMask) == calc::Extended::kExponentMask)
        signAndExponent &= static_cast<std::uint16_t>(~1u);
    if ((signAndExponent & calc::Extended::kExponentMask) != 0)
        significand |= kTop;
    return calc::Extended::fromBits(signAndExponent, significand);
}

calc::Extended nearLandmark(Bytes &in)
{
    struct Landmark {
        int exponent; // as in Extended::Parts; below kMinNormal for subnormals
        std::uint64_t significand;
    };
    static constexpr std::array<Landmark, 18> kLandmarks{{
        {kMinSubnormal, kTop},                   // the smallest subnormal
        {kMinNormal - 1, kTop},                  // half the smallest normal
        {kMinNormal, kTop},                      // the smallest normal
        {-1, kTop},                              // 1/2
        {0, kTop},                               // 1
        {1, 0xA000000000000000},                 // 2.5
        {62, kTop},                              // 2^62
        {63, kTop},                              // 2^63
        {64, kTop},                              // 2^64
        {kMaxExponent, ~std::uint64_t{0}},       // the largest
        {kDoubleMinSubnormal - 1, kTop},         // half the smallest subnormal double
        {kDoubleMinSubnormal, kTop},             // the smallest subnormal double
        {kDoubleMinNormal - 1, 0xFFFFFFFFFFFFF000}, // the largest subnormal double
        {kDoubleMinNormal, kTop},                // the smallest normal double
        {1023, 0xFFFFFFFFFFFFF800},              // the largest double
        {1023, 0xFFFFFFFFFFFFFC00},              // half-way from it to 2^1024
        {1024, kTop},                            // 2^1024
        {-16, 0xCCCCCCCCCCCCCCCD},               // about 2^-16 x 1.6
    }};
    const Landmark landmark = in.pick(kLandmarks);
    const bool negative = in.coin();
    // A normalised significand at a subnormal exponent: shift it down to the stored pattern.
    calc::Extended v = landmark.exponent >= kMinNormal
                           ? normal(false, landmark.exponent, landmark.significand)
                           : calc::Extended::fromBits(0, landmark.significand >> (kMinNormal - landmark.exponent));
    auto offset = static_cast<std::int64_t>(static_cast<std::int8_t>(in.next()));
    if (in.coin())
        offset *= std::int64_t{1} << in.between(0, 40);
    const UInt128 at = ordinal(v);
    const UInt128 stepped = offset < 0 ? (at > UInt128(-offset) ? at - UInt128(-offset) : 0) : at + UInt128(offset);
    return fromOrdinal(stepped, negative);
}

// An exponent for a result to land on: near the ends of the extended range, around 1, or
// anywhere.
int resultExponent(Bytes &in)
{
    static constexpr std::array<int, 12> kEdges{
        kMinSubnormal - 2, kMinSubnormal, kMinSubnormal + 30, kMinNormal - 2, kMinNormal - 1, kMinNormal,
        -1, 0, 63, kMaxExponent - 1, kMaxExponent, kMaxExponent + 1,
    };
    if (in.next() % 4 == 0)
        return static_cast<int>(in.between(2 * kMinNormal, 2 * kMaxExponent));
    return in.pick(kEdges) + static_cast<int>(in.between(-2, 2));
}

struct Exponents {
    int a;
    int b;
};

// Normal operand exponents whose product (before rounding) lands at about 2^target.
Exponents forProduct(Bytes &in, int target)
{
    target = std::clamp(target, 2 * kMinNormal, 2 * kMaxExponent);
    const int a = static_cast<int>(in.between(std::max(kMinNormal, target - kMaxExponent),
                                              std::min(kMaxExponent, target - kMinNormal)));
    return {a, target - a};
}

// Normal operand exponents whose quotient lands at about 2^target.
Exponents forQuotient(Bytes &in, int target)
{
    target = std::clamp(target, kMinNormal - kMaxExponent, kMaxExponent - kMinNormal);
    const int a = static_cast<int>(in.between(std::max(kMinNormal, target + kMinNormal),
                                              std::min(kMaxExponent, target + kMaxExponent)));
    return {a, a - target};
}

// ma x mb with the product's low 64 bits chosen: a half (a tie when the product reaches
// 2^127), a half give or take a little, or just off an exact value. Solved with ma's inverse
// modulo 2^64; a few odd ma are tried until mb comes out normalised.
void multiplyTie(Bytes &in, TrickyCase &c)
{
    std::uint64_t ma = in.next64() | kTop | 1;
    const std::uint64_t delta = 1 + (in.next64() >> in.between(24, 63));
    const std::array<std::uint64_t, 8> lowBits{
        kHalf, kHalf + delta, kHalf - delta, kHalf >> 1, (kHalf >> 1) + delta, (kHalf >> 1) - delta,
        delta, 0 - delta,
    };
    const std::uint64_t low = in.pick(lowBits);
    std::uint64_t mb = 0;
    for (int attempt = 0; attempt < 8; ++attempt, ma = (ma + 2) | kTop) {
        mb = low * inverse64(ma);
        if ((mb & kTop) != 0)
            break;
    }
    const Exponents e = forProduct(in, resultExponent(in));
    c.a = normal(in.coin(), e.a, ma);
    c.b = normal(in.coin(), e.b, mb | kTop);
}

// ma / mb = (H + delta / mb) / 2^65 for an odd H and a small odd delta: when H has 65 bits its
// last bit is the first one rounded away, so the quotient lies just above or below a half-way
// point, as close as a quotient can. H solves H x mb = -delta modulo 2^65.
void divideNearTie(Bytes &in, TrickyCase &c)
{
    const std::uint64_t mb = in.next64() | kTop | 1;
    const auto size = static_cast<std::int64_t>(in.next64() >> in.between(40, 63));
    const std::int64_t delta = (in.coin() ? 1 : -1) * (2 * size + 1);
    const UInt128 h = (UInt128(static_cast<__int128>(-delta)) * inverse65(mb)) & kMask65;
    // H x mb + delta, exactly divisible by 2^65, in 64-bit words: top x 2^64 + 0.
    const UInt128 low = UInt128{static_cast<std::uint64_t>(h)} * mb;
    const UInt128 lowPlus = low + UInt128(static_cast<__int128>(delta));
    UInt128 top = UInt128{static_cast<std::uint64_t>(h >> 64)} * mb + (lowPlus >> 64);
    if (delta >= 0 && lowPlus < low)
        top += UInt128{1} << 64;
    if (delta < 0 && lowPlus > low)
        top -= UInt128{1} << 64;
    std::uint64_t ma = static_cast<std::uint64_t>(top >> 1);
    ma = ma == 0 ? kTop : ma << std::countl_zero(ma);
    const Exponents e = forQuotient(in, resultExponent(in));
    c.a = normal(in.coin(), e.a, ma);
    c.b = normal(in.coin(), e.b, mb);
}

// A value whose bits below a double's last place are a half, a half give or take one, none or
// all: in the normal doubles, among the subnormal ones, and at the top of the range.
void doubleTie(Bytes &in, TrickyCase &c)
{
    static constexpr std::array<int, 9> kEdges{
        kDoubleMinSubnormal, kDoubleMinSubnormal + 1, -1060, kDoubleMinNormal - 1, kDoubleMinNormal,
        -1, 0, 1023, 1024,
    };
    const int exponent = in.next() % 4 == 0 ? static_cast<int>(in.between(kDoubleMinSubnormal, 1024))
                                            : std::max(kDoubleMinSubnormal, in.pick(kEdges) + static_cast<int>(in.between(-2, 2)));
    const int kept = kDoubleBits - std::max(0, kDoubleMinNormal - exponent);
    const int below = 64 - kept;
    const std::uint64_t mask = (std::uint64_t{1} << below) - 1;
    const std::uint64_t half = std::uint64_t{1} << (below - 1);
    const std::array<std::uint64_t, 6> patterns{half, half - 1, half + 1, 0, mask, in.next64() & mask};
    const std::uint64_t significand = ((in.next64() | kTop) & ~mask) | in.pick(patterns);
    c.a = normal(in.coin(), exponent, significand);
    c.b = nearLandmark(in);
}

// Significands of 1 to 20 bits, scaled so that the product or the quotient lands in or near the
// subnormal range, where rounding cuts at a place that moves with the exponent; sometimes one
// operand is itself subnormal.
void fewBits(Bytes &in, TrickyCase &c)
{
    const auto significand = [&] {
        const int width = static_cast<int>(in.between(1, 20));
        const std::uint64_t odd = (in.next64() >> (64 - width)) | 1 | (std::uint64_t{1} << (width - 1));
        return odd << (64 - width);
    };
    const std::uint64_t ma = significand();
    const std::uint64_t mb = significand();
    const int target = static_cast<int>(in.between(kMinSubnormal - 66, kMinNormal + 2));
    const Exponents e = in.coin() ? forProduct(in, target) : forQuotient(in, target);
    c.a = normal(in.coin(), e.a, ma);
    c.b = normal(in.coin(), e.b, mb);
    if (in.next() % 4 == 0)
        c.a = calc::Extended::fromBits(static_cast<std::uint16_t>(c.a.signAndExponent() & calc::Extended::kSignBit),
                                       ma >> in.between(1, 63));
}

// v with v x 10^p = N + 1/2 + small for an 18-digit N: a tie of the 18-digit form, or a value
// so close to one that only an exact comparison can tell. For p = 0 .. 23, v = m x 2^-(s + p)
// and the low s bits of m x 5^p are chosen (m solves it with 5^p's inverse modulo 2^s); for
// p = -3 .. -27, v = m x 2^(a + q) and m x 2^a modulo 5^q is chosen next to 5^q / 2.
void decimalNearHalf(Bytes &in, TrickyCase &c)
{
    const bool negative = in.coin();
    if (in.coin()) {
        const int p = static_cast<int>(in.between(0, 23));
        const std::uint64_t m0 = in.next64() | kTop;
        const int s = bitLength(UInt128{m0} * kPowersOfFive[static_cast<std::size_t>(p)]) - 58;
        const std::uint64_t lowBits = (std::uint64_t{1} << s) - 1;
        // One unit at 2^-s is 2^(64 - s) units of 2^-64: reach the edge of the close calls too.
        const auto edge = static_cast<std::int64_t>(std::max<std::uint64_t>(1, 64 - s < 11 ? 1024 >> (64 - s) : 0));
        const std::array<std::int64_t, 8> deltas{0, 0, 1, -1, edge, -edge, edge + 1, -edge - 1};
        const std::uint64_t wanted = (std::uint64_t{1} << (s - 1)) + static_cast<std::uint64_t>(in.pick(deltas));
        const std::uint64_t residue = (wanted * inverse64(kPowersOfFive[static_cast<std::size_t>(p)])) & lowBits;
        c.a = normal(negative, 63 - s - p, (m0 & ~lowBits) | residue);
    } else {
        const int q = static_cast<int>(in.between(3, 27));
        const std::uint64_t five = kPowersOfFive[static_cast<std::size_t>(q)];
        const std::uint64_t m0 = kTop + five + in.next64() % (kTop - five);
        const int a = bitLength(five) - 6; // m x 2^a / 5^q from about 2^57 to 2^59
        const std::uint64_t phi = 4 * kPowersOfFive[static_cast<std::size_t>(q - 1)];
        const std::uint64_t inverseOfPowerOfTwo =
            powerModulo(2, phi - static_cast<std::uint64_t>(a) % phi, five);
        const std::array<std::uint64_t, 4> wanted{(five - 1) / 2, (five + 1) / 2, (five - 3) / 2, (five + 3) / 2};
        const auto residue =
            static_cast<std::uint64_t>(UInt128{in.pick(wanted)} * inverseOfPowerOfTwo % five);
        const std::uint64_t m = m0 - (m0 - residue) % five;
        c.a = normal(negative, 63 + a + q, m);
    }
    c.b = rawBits(in);
}

std::string randomDigits(Bytes &in, std::size_t count)
{
    std::string digits;
    for (std::size_t i = 0; i < count; ++i)
        digits += static_cast<char>('0' + in.next() % 10);
    return digits;
}

std::string decimal(UInt128 x)
{
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
        x /= 10;
    } while (x != 0);
    return text;
}

// Digits around what the reader holds exactly (up to 2^64), long ones, nines that carry, and
// a power of ten that puts the value near the ends of the range, near 1, or beyond 10^-5120.
void decimalText(Bytes &in, TrickyCase &c)
{
    std::string digits;
    switch (in.next() % 7) {
    case 0: digits = randomDigits(in, static_cast<std::size_t>(in.between(1, 30))); break;
    case 1:
        digits = decimal((UInt128{1} << 64) + static_cast<UInt128>(static_cast<__int128>(in.between(-20, 20))))
                 + randomDigits(in, static_cast<std::size_t>(in.between(0, 3)));
        break;
    case 2: digits.assign(static_cast<std::size_t>(in.between(17, 22)), '9'); break;
    case 3: digits = randomDigits(in, static_cast<std::size_t>(in.between(30, 400))); break;
    case 4:
        digits = randomDigits(in, static_cast<std::size_t>(in.between(17, 19))) + "5"
                 + std::string(static_cast<std::size_t>(in.between(0, 3)), '0');
        break;
    case 5:
        digits = std::string(static_cast<std::size_t>(in.between(1, 30)), '0')
                 + randomDigits(in, static_cast<std::size_t>(in.between(1, 25)));
        break;
    default: // so many fraction digits that the scale passes 10^-5120
        digits = std::string(static_cast<std::size_t>(in.between(5080, 5160)), '0')
                 + randomDigits(in, static_cast<std::size_t>(in.between(1, 5)));
        break;
    }
    const auto fraction = static_cast<std::size_t>(in.between(0, static_cast<std::int64_t>(digits.size())));
    // The value's decimal exponent, about: the digits make 10^(size - 1), the scale the rest.
    static constexpr std::array<int, 14> kMagnitudes{
        -4952, -4951, -4950, -4940, -4932, -4931, 0, 1, 17, 18, 19, 4931, 4932, 4933,
    };
    int magnitude = 0;
    switch (in.next() % 3) {
    case 0: magnitude = in.pick(kMagnitudes) + static_cast<int>(in.between(-2, 2)); break;
    case 1: magnitude = static_cast<int>(in.between(-30, 30)); break;
    default: magnitude = static_cast<int>(in.between(-5000, 5000)); break;
    }
    // Up to four exponent digits: the reader takes them all while the first three stay below 500.
    const std::int64_t exponent = std::clamp<std::int64_t>(
        magnitude - static_cast<std::int64_t>(digits.size()) + 1 + static_cast<std::int64_t>(fraction), -4999, 4999);

    c.negative = in.coin();
    c.digits = digits;
    c.scale = exponent - static_cast<std::int64_t>(fraction);
    const std::size_t whole = digits.size() - fraction;
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + string.
    c.text.assign(c.negative ? 1 : 0, '-');
    c.text.append(digits, 0, whole);
    if (fraction > 0 || in.coin()) {
        c.text += '.';
        c.text.append(digits, whole);
    }
    c.text += 'e';
    c.text += std::to_string(exponent);
}

} // namespace

TrickyCase trickyCase(const std::uint8_t *data, std::size_t size)
{
    Bytes in(data, size);
    TrickyCase c;
    c.recipe = static_cast<TrickyCase::Recipe>(in.next() % TrickyCase::kRecipes);
    switch (c.recipe) {
    case TrickyCase::Recipe::RawBits:
        c.a = rawBits(in);
        c.b = rawBits(in);
        break;
    case TrickyCase::Recipe::NearLandmarks:
        c.a = nearLandmark(in);
        c.b = nearLandmark(in);
        break;
    case TrickyCase::Recipe::MultiplyTie: multiplyTie(in, c); break;
    case TrickyCase::Recipe::DivideNearTie: divideNearTie(in, c); break;
    case TrickyCase::Recipe::DoubleTie: doubleTie(in, c); break;
    case TrickyCase::Recipe::FewBits: fewBits(in, c); break;
    case TrickyCase::Recipe::DecimalNearHalf: decimalNearHalf(in, c); break;
    case TrickyCase::Recipe::DecimalText: decimalText(in, c); break;
    }
    return c;
}
