#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "calc/number/bignatural.h"
#include "calc/number/decimalform.h"
#include "calc/number/extended.h"
#include "calc/number/powersoften.h"
#include "calc/number/widepowersoften.h"

using namespace calc;

namespace {

// x / y = (quotient + rest) x 2^exponent with 2^(count-1) <= quotient < 2^count and
// 0 <= rest < 1, from exact long division; count is at most 128.
struct Quotient {
    std::uint64_t high = 0; // quotient bits 64 .. 127
    std::uint64_t low = 0;  // quotient bits 0 .. 63
    int exponent = 0;
    int restToHalf = 0; // -1, 0 or 1 as rest is below, at or above one half
};

Quotient divide(BigNatural x, BigNatural y, int count)
{
    // Bit lengths a and b put x / y between 2^(a-b-1) and 2^(a-b+1): scaled by 2^shift it
    // lies from 2^(count-2) up, and one more doubling may be needed.
    int shift = count - 1 - (x.bitLength() - y.bitLength());
    (shift >= 0 ? x : y).shiftLeft(shift >= 0 ? shift : -shift);
    BigNatural top = y;
    top.shiftLeft(count - 1);
    if (compare(x, top) < 0) {
        x.shiftLeft(1);
        ++shift;
    }
    // One quotient bit a step; x stays below twice y x 2^(count-1).
    Quotient q;
    for (int i = 0; i < count; ++i) {
        q.high = (q.high << 1) | (q.low >> 63);
        q.low <<= 1;
        if (compare(x, top) >= 0) {
            x.subtract(top);
            q.low |= 1;
        }
        x.shiftLeft(1);
    }
    q.exponent = -shift;
    q.restToHalf = compare(x, top); // x is now rest x y x 2^count
    return q;
}

BigNatural powerOfTen(int n)
{
    return BigNatural(1).multiplyByPowerOfTen(n);
}

// 10^n as x / y with both natural.
Quotient divideForPowerOfTen(int n, int count)
{
    return n >= 0 ? divide(powerOfTen(n), BigNatural(1), count) : divide(BigNatural(1), powerOfTen(-n), count);
}

std::string bitsText(Extended v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64, v.signAndExponent(), v.significand());
    return text;
}

std::string bitsText(std::uint64_t high, std::uint64_t low, int exponent)
{
    char text[64];
    std::snprintf(text, sizeof text, "%016" PRIX64 "%016" PRIX64 " x 2^%d", high, low, exponent);
    return text;
}

// The extended value nearest to 10^n, ties to even: what GCC makes of the literal 1En L.
Extended nearestExtended(int n)
{
    const Quotient q = divideForPowerOfTen(n, 64);
    std::uint64_t significand = q.low;
    int exponent = q.exponent + 63; // of the integer bit
    if (q.restToHalf > 0 || (q.restToHalf == 0 && (significand & 1) != 0)) {
        if (++significand == 0) {
            significand = Extended::kIntegerBit;
            ++exponent;
        }
    }
    return Extended::fromBits(static_cast<std::uint16_t>(exponent + Extended::kExponentBias), significand);
}

TEST(BigNaturalTest, SubtractBorrowsAcrossLimbsAndDropsZeroLimbs)
{
    EXPECT_EQ(compare(BigNatural(1).shiftLeft(32).subtract(BigNatural(1)), BigNatural(0xFFFFFFFF)), 0);
    EXPECT_EQ(BigNatural(12345).subtract(BigNatural(12345)).bitLength(), 0);
    // (2^100 - 1) - (2^64 - 1) x 2^36 = 2^36 - 1: the borrow runs through two limbs and the top
    // two limbs become zero.
    BigNatural x = BigNatural(1).shiftLeft(100).subtract(BigNatural(1));
    EXPECT_EQ(x.bitLength(), 100);
    x.subtract(BigNatural(0xFFFFFFFFFFFFFFFF).shiftLeft(36));
    EXPECT_EQ(compare(x, BigNatural(0xFFFFFFFFF)), 0);
}

struct ExtendedTable {
    const char *name;
    std::span<const Extended> rows;
    int step; // row j holds 10^(step x j)
};

// Reading a decimal text scales by up to three of these rows; each must be the nearest
// extended value, or the text reads one unit off wherever that row is used.
TEST(PowerTablesTest, ExtendedRowsAreTheNearestValues)
{
    const ExtendedTable tables[] = {
        {"kPowersOfTen", kPowersOfTen, 1},
        {"kPowersOfTen32", kPowersOfTen32, 32},
        {"kPowersOfTen512", kPowersOfTen512, 512},
    };
    for (const ExtendedTable &table : tables) {
        for (std::size_t j = 0; j < table.rows.size(); ++j) {
            const int n = table.step * static_cast<int>(j);
            EXPECT_EQ(bitsText(table.rows[j]), bitsText(nearestExtended(n)))
                << table.name << "[" << j << "] = 10^" << n;
        }
    }
}

// The digits of a value come from one product with a row of this table, and the rounding
// there relies on the product never coming out above the exact one: each row must be the
// exact power cut to 128 bits, never rounded up.
TEST(PowerTablesTest, WideRowsAreTheCutValues)
{
    for (std::size_t i = 0; i < kWidePowersOfTen.size(); ++i) {
        const int n = kWidePowerStep * (static_cast<int>(i) + kWidePowerFirst);
        const Quotient q = divideForPowerOfTen(n, 128);
        const WidePowerOfTen &row = kWidePowersOfTen[i];
        EXPECT_EQ(bitsText(row.high, row.low, row.binaryExponent), bitsText(q.high, q.low, q.exponent))
            << "kWidePowersOfTen[" << i << "] = 10^" << n;
    }
}

// -1, 0 or 1 as the exact v x 10^power is below, at or above halves / 2.
int compareWithHalves(Extended v, int power, std::uint64_t halves)
{
    const Extended::Parts x = v.parts();
    BigNatural value(x.significand);
    BigNatural other(halves);
    const int twos = x.exponent - 63 + 1; // the 1 doubles the value instead of halving `halves`
    (power >= 0 ? value : other).multiplyByPowerOfTen(power >= 0 ? power : -power);
    (twos >= 0 ? value : other).shiftLeft(twos >= 0 ? twos : -twos);
    return compare(value, other);
}

// Values whose 18th digit is decided within reach of one half, from both sides. The fast
// path scales by a cut table row, so its fraction may fall short of the exact one by up to
// one unit of 2^-64 (`fast` below, in such units from one half, found by exact search with
// Python's fractions): a fraction that close below one half must be settled exactly, or the
// ties with an odd last digit and the values just above the half round down.
struct HalfCase {
    const char *name;
    Extended value;
    int power;             // v x 10^power has 18 digits before the point
    std::uint64_t whole;   // those 18 digits
    int side;              // of whole + 1/2 where v x 10^power lies
    std::uint64_t digits;  // rounded to nearest, ties to even
};

constexpr auto bits = Extended::fromBits;

const HalfCase kHalfCases[] = {
    // Exact halves, the only ones an 18-digit form meets: fast -1, but 0 on the exact 10^0.
    {"tie, odd digit", std::uint64_t{1234567890123456775}, -1, 123456789012345677, 0, 123456789012345678},
    {"tie, even digit", std::uint64_t{1234567890123456785}, -1, 123456789012345678, 0, 123456789012345678},
    {"tie at 10^-2", std::uint64_t{12345678901234567750u}, -2, 123456789012345677, 0, 123456789012345678},
    {"tie at 10^0", bits(0x4037, 0xDB4DA5D31879A6C0), 0, 123456789012345677, 0, 123456789012345678},
    // Above one half by less than a unit of 2^-64, with an even digit: fast -1.
    {"above, 10^-3817", bits(0x71C1, 0xEE2E46022493FD9B), -3817, 616284815071618004, 1, 616284815071618005},
    {"above, 10^1929", bits(0x2731, 0xD4DE311AFA409695), 1929, 479101813629712092, 1, 479101813629712093},
    // Below one half by up to a unit and a little more, with an odd digit: fast -1 and -2.
    {"below, 10^2258", bits(0x22EB, 0xC9860CC331DA5E68), 2258, 213711695536486367, -1, 213711695536486367},
    {"below, 10^-1110", bits(0x4E9F, 0xFA1DD389569D1C73), -1110, 222451918066772117, -1, 222451918066772117},
    // Just outside the close calls: fast +1 rounds up, fast -1025 rounds down at once.
    {"beyond, above", bits(0x440D, 0x9E1F03D759DBE39B), -295, 363844236900099733, 1, 363844236900099734},
    {"beyond, below", bits(0x3BAA, 0xB2409038F92734C5), 351, 200244104786282368, -1, 200244104786282368},
};

TEST(PowerTablesTest, DigitsCloseToOneHalfRoundFromTheExactValue)
{
    for (const HalfCase &c : kHalfCases) {
        // The case is what it says it is.
        ASSERT_GE(compareWithHalves(c.value, c.power, 2 * c.whole), 0) << c.name;
        ASSERT_LT(compareWithHalves(c.value, c.power, 2 * c.whole + 2), 0) << c.name;
        ASSERT_EQ(compareWithHalves(c.value, c.power, 2 * c.whole + 1), c.side) << c.name;

        const DecimalForm form = decimalDigits(c.value);
        EXPECT_EQ(form.digits, std::to_string(c.digits)) << c.name;
        EXPECT_EQ(form.exponent, 18 - c.power) << c.name;
    }
}

} // namespace
