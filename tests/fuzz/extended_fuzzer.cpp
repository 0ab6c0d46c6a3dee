// calc::Extended beside the x87 FPU, bit for bit: the same operands, from recipes aimed at
// where software floating point goes wrong, through multiply, divide, the sums of reading a
// decimal text, the store into a double, Round, StrToFloat and the 18-digit decimal form.
// Built only where long double is the x87 format (x86-64); it prints how many of each it
// compared when the run ends.

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "calc/number/errors.h"
#include "calc/number/numbertext.h"
#include "tests/fuzz/invariant.h"
#include "tests/fuzz/trickyextended.h"
#include "tests/support/x87reference.h"

namespace {

using Failure = x87::Outcome::Failure;

struct Tally {
    enum Operation { Multiply, Divide, Add, StoreDouble, Round, ReadText, EighteenDigits, Operations };
    static constexpr const char *kNames[Operations] = {
        "multiply", "divide", "add", "store into double", "Round", "StrToFloat", "18-digit form",
    };
    std::uint64_t counts[Operations] = {};

    ~Tally()
    {
        std::uint64_t total = 0;
        for (int i = 0; i < Operations; ++i) {
            std::fprintf(stderr, "compared %" PRIu64 " x %s\n", counts[i], kNames[i]);
            total += counts[i];
        }
        std::fprintf(stderr, "compared %" PRIu64 " cases with the x87 FPU, bit for bit\n", total);
    }
};

Tally tally;

std::string hex(calc::Extended v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64, v.signAndExponent(), v.significand());
    return text;
}

std::string describe(const x87::Outcome &o)
{
    static constexpr const char *kFailures[] = {"", "EOverflow", "EZeroDivide", "EInvalidOp", "EConvertError"};
    if (o.failure != Failure::None)
        return kFailures[static_cast<int>(o.failure)];
    char text[32];
    std::snprintf(text, sizeof text, "%04X:%016" PRIX64, o.signAndExponent, o.bits);
    return text;
}

// Runs one of ours and catches what it raises, in the reference's terms.
template <typename Operation>
x87::Outcome ours(Operation operation)
{
    try {
        return operation();
    } catch (const calc::EOverflow &) {
        return x87::Outcome::failed(Failure::Overflow);
    } catch (const calc::EZeroDivide &) {
        return x87::Outcome::failed(Failure::ZeroDivide);
    } catch (const calc::EInvalidOp &) {
        return x87::Outcome::failed(Failure::InvalidOp);
    } catch (const calc::EConvertError &) {
        return x87::Outcome::failed(Failure::ConvertError);
    }
}

void expectSame(Tally::Operation operation, const x87::Outcome &mine, const x87::Outcome &fpu,
                const std::string &operands)
{
    ++tally.counts[operation];
    if (mine == fpu)
        return;
    const std::string subject = std::string(Tally::kNames[operation]) + " of " + operands + ": Extended gives "
                                + describe(mine) + ", the FPU " + describe(fpu);
    require(false, "Extended gives the FPU's result", std::u16string(subject.begin(), subject.end()));
}

void compareEighteenDigits(calc::Extended v)
{
    ++tally.counts[Tally::EighteenDigits];
    const calc::DecimalForm mine = calc::decimalDigits(v);
    // to_chars reads a pseudo-denormal (exponent 0, integer bit set) without its integer bit;
    // the FPU and Extended give it the smallest normal exponent. Ask for the same value in its
    // usual encoding. (No calculation ever makes one; only raw bits do.)
    const bool pseudoDenormal = (v.signAndExponent() & calc::Extended::kExponentMask) == 0
                                && (v.significand() & calc::Extended::kIntegerBit) != 0;
    const calc::Extended usual =
        pseudoDenormal ? calc::Extended::fromBits(v.signAndExponent() | 1, v.significand()) : v;
    const calc::DecimalForm fpu = x87::eighteenDigits(x87::hardware(usual));
    if (mine.negative == fpu.negative && mine.exponent == fpu.exponent && mine.digits == fpu.digits)
        return;
    const std::string subject = "18-digit form of " + hex(v) + ": Extended gives " + mine.digits + " E"
                                + std::to_string(mine.exponent) + ", to_chars " + fpu.digits + " E"
                                + std::to_string(fpu.exponent);
    require(false, "the 18-digit form is to_chars' rounding", std::u16string(subject.begin(), subject.end()));
}

// Everything that takes one value.
void compareOne(calc::Extended v)
{
    const long double h = x87::hardware(v);
    const std::string operand = hex(v);
    expectSame(Tally::StoreDouble, ours([&] {
                   return x87::Outcome{Failure::None, 0, std::bit_cast<std::uint64_t>(calc::storeDouble(v))};
               }),
               x87::storeDouble(h), operand);
    expectSame(Tally::Round, ours([&] {
                   return x87::Outcome{Failure::None, 0, static_cast<std::uint64_t>(calc::Round(v))};
               }),
               x87::round(h), operand);
    compareEighteenDigits(v);
}

void compareTwo(calc::Extended a, calc::Extended b)
{
    const long double ha = x87::hardware(a);
    const long double hb = x87::hardware(b);
    const std::string operands = hex(a) + " and " + hex(b);
    expectSame(Tally::Multiply, ours([&] { return x87::Outcome::of(calc::multiply(a, b)); }),
               x87::multiply(ha, hb), operands);
    expectSame(Tally::Divide, ours([&] { return x87::Outcome::of(calc::divide(a, b)); }),
               x87::divide(ha, hb), operands);
    // add takes values of one sign only: give b the sign of a.
    const calc::Extended sameSign = a.parts().negative == b.parts().negative ? b : -b;
    expectSame(Tally::Add, ours([&] { return x87::Outcome::of(calc::add(a, sameSign)); }),
               x87::add(ha, x87::hardware(sameSign)), hex(a) + " and " + hex(sameSign));
    compareOne(a);
    compareOne(b);
}

void compareText(const TrickyCase &c)
{
    const calc::TFormatSettings fullStop{u'.', u','};
    const std::u16string text(c.text.begin(), c.text.end());
    const x87::Outcome mine = ours([&] { return x87::Outcome::of(calc::StrToFloat(text, fullStop)); });
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + string.
    std::string quoted(1, '"');
    quoted.append(c.text, 0, 200);
    quoted += '"';
    expectSame(Tally::ReadText, mine, x87::readDecimal(c.digits, c.scale, c.negative), quoted);
    if (mine.failure == Failure::None)
        compareOne(calc::Extended::fromBits(mine.signAndExponent, mine.bits));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const TrickyCase c = trickyCase(data, size);
    if (c.recipe == TrickyCase::Recipe::DecimalText)
        compareText(c);
    else
        compareTwo(c.a, c.b);
    return 0;
}
