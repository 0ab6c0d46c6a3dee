/*
 * Exact rational arithmetic on BigNatural numerators and denominators, with the sign held apart,
 * and its conversion to decimal digits. Products, quotients and sums cross-multiply and never
 * reduce, so the operands' sizes add up at each step. fromText builds a value from the decimal
 * digits and exponent of a text that StrToFloat accepts. digits finds the decimal exponent, scales
 * the value so that the wanted count of digits lies before the point, and rounds off the rest by
 * comparing the doubled remainder with the denominator.
 */
#include "calc/number/fraction.h"

#include <string>

#include "calc/number/decimaltext.h"
#include "calc/number/errors.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

constexpr int kDigitsPerChunk = 9; // 10^9 < 2^32

BigNatural natural(std::int64_t value)
{
    // -(value + 1) + 1 keeps the most negative value in range
    return BigNatural(value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value));
}

// Reads nine digits at a time, so each chunk fits std::stoull: "1234567890" is 123456789, then x
// 10 + 0. Only decimal digits are expected, and an empty string gives 0.
BigNatural digitsValue(const std::string &digits)
{
    BigNatural value(0);
    for (std::size_t at = 0; at < digits.size(); at += kDigitsPerChunk) {
        const std::string chunk = digits.substr(at, kDigitsPerChunk);
        value.multiplyByPowerOfTen(static_cast<int>(chunk.size())).add(BigNatural(std::stoull(chunk)));
    }
    return value;
}

BigNatural times(BigNatural value, std::uint64_t factor) { return value * BigNatural(factor); }

BigNatural timesPowerOfTen(BigNatural value, int exponent)
{
    value.multiplyByPowerOfTen(exponent);
    return value;
}

// Compares numerator / denominator with 10^exponent.
int compareWithPowerOfTen(const BigNatural &numerator, const BigNatural &denominator, int exponent)
{
    // Scales one side instead of dividing, so the comparison stays exact; the result has compare's
    // sign.
    return exponent >= 0 ? compare(numerator, timesPowerOfTen(denominator, exponent))
                         : compare(timesPowerOfTen(numerator, -exponent), denominator);
}

// floor(numerator / denominator) when it is below 2^bits, found bit by bit from the top, and
// the remainder.
std::uint64_t wholePart(const BigNatural &numerator, const BigNatural &denominator, int bits, BigNatural &remainder)
{
    // Each of the `bits` steps keeps a bit only while denominator x trial stays at or under the
    // numerator, so the true quotient must be below 2^bits.
    std::uint64_t quotient = 0;
    for (int bit = bits - 1; bit >= 0; --bit) {
        const std::uint64_t trial = quotient | (std::uint64_t{1} << bit);
        if (compare(times(denominator, trial), numerator) <= 0)
            quotient = trial;
    }
    remainder = numerator;
    remainder.subtract(times(denominator, quotient));
    return quotient;
}

} // namespace

Fraction::Fraction(std::int64_t value) : m_negative(value < 0), m_numerator(natural(value)) {}

// The sign comes from the numerator alone; natural takes only the denominator's magnitude.
Fraction::Fraction(std::int64_t numerator, std::int64_t denominator)
    : m_negative(numerator < 0), m_numerator(natural(numerator)), m_denominator(natural(denominator))
{
}

Fraction::Fraction(bool negative, BigNatural numerator, BigNatural denominator)
    : m_negative(negative && !numerator.isZero()), m_numerator(std::move(numerator)),
      m_denominator(std::move(denominator))
{
}

Fraction Fraction::fromText(std::u16string_view text, const TFormatSettings &settings)
{
    // Checked before any parsing, so an over-long text fails whatever it holds.
    if (text.size() > kLongestExactText)
        throw EConvertError(u"The text is " + IntToStr(static_cast<std::int64_t>(text.size())) +
                            u" characters long; a number may be at most " +
                            IntToStr(static_cast<std::int64_t>(kLongestExactText)));
    // Called only for its checks: a refused text throws here, so the optional from the scan below
    // is dereferenced only for an accepted text.
    StrToFloat(text, settings); // its failures and its message
    const DecimalText decimal = *scanDecimalText(text, settings.DecimalSeparator);
    BigNatural numerator = digitsValue(decimal.digits);
    BigNatural denominator(1);
    // StrToFloat takes at most 4 exponent digits, and the text's own digits are few, so the
    // exponent is in int's range.
    if (decimal.exponent >= 0)
        numerator.multiplyByPowerOfTen(static_cast<int>(decimal.exponent));
    else
        denominator.multiplyByPowerOfTen(static_cast<int>(-decimal.exponent));
    return {decimal.negative, std::move(numerator), std::move(denominator)};
}

Fraction Fraction::magnitude() const { return {false, m_numerator, m_denominator}; }

Fraction Fraction::operator-() const { return {!m_negative, m_numerator, m_denominator}; }

Fraction operator*(const Fraction &a, const Fraction &b)
{
    return {a.m_negative != b.m_negative, a.m_numerator * b.m_numerator, a.m_denominator * b.m_denominator};
}

Fraction operator/(const Fraction &a, const Fraction &b)
{
    return {a.m_negative != b.m_negative, a.m_numerator * b.m_denominator, a.m_denominator * b.m_numerator};
}

Fraction operator+(const Fraction &a, const Fraction &b)
{
    // a/b + c/d over b x d: x and y are the two numerators on that common denominator.
    BigNatural x = a.m_numerator * b.m_denominator;
    const BigNatural y = b.m_numerator * a.m_denominator;
    BigNatural denominator = a.m_denominator * b.m_denominator;
    if (a.m_negative == b.m_negative)
        return {a.m_negative, std::move(x.add(y)), std::move(denominator)};
    // With opposite signs the larger magnitude's sign wins. Equal magnitudes give a zero, whose
    // sign the constructor clears. For 1/2 + -3/4, x = 4 and y = 6 over 8, so the result is -2/8.
    if (compare(x, y) >= 0)
        return {a.m_negative, std::move(x.subtract(y)), std::move(denominator)};
    BigNatural difference = y;
    return {b.m_negative, std::move(difference.subtract(x)), std::move(denominator)};
}

Fraction operator-(const Fraction &a, const Fraction &b) { return a + -b; }

std::strong_ordering operator<=>(const Fraction &a, const Fraction &b)
{
    if (a.isZero() && b.isZero())
        return std::strong_ordering::equal;
    if (a.m_negative != b.m_negative)
        return a.m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    // Same signs and not both zero: the cross products compare the magnitudes, and the order is
    // reversed for two negatives.
    const int magnitudes = compare(a.m_numerator * b.m_denominator, b.m_numerator * a.m_denominator);
    const int order = a.m_negative ? -magnitudes : magnitudes;
    return order < 0 ? std::strong_ordering::less : order > 0 ? std::strong_ordering::greater
                                                               : std::strong_ordering::equal;
}

std::optional<std::int64_t> Fraction::nearestWhole(std::int64_t largest) const
{
    // Beyond largest + 1/2 the nearest whole number is beyond largest.
    const Fraction limit = Fraction(2 * largest + 1, 2);
    // Compared on the magnitude, so one limit serves both signs; it also keeps the whole part
    // within the 63 bits searched below.
    if (magnitude() > limit)
        return std::nullopt;
    BigNatural remainder(0);
    std::uint64_t whole = wholePart(m_numerator, m_denominator, 63, remainder);
    // The doubled remainder against the denominator: above it means more than half, equal means
    // exactly half. For 65/10 the whole part is 6 with remainder 5; 10 equals 10 and 6 is even, so
    // it stays 6.
    const int half = compare(remainder.shiftLeft(1), m_denominator);
    if (half > 0 || (half == 0 && whole % 2 == 1))
        ++whole;
    const auto value = static_cast<std::int64_t>(whole);
    // Exactly largest + 1/2 rounds to largest + 1 when largest is odd: with largest 7, 15/2 gives
    // 8 and so nothing.
    if (value > largest)
        return std::nullopt;
    return m_negative ? -value : value;
}

DecimalForm Fraction::digits(int places) const
{
    DecimalForm form;
    if (isZero())
        return form;
    form.negative = m_negative;
    // 10^(E-1) <= |v| < 10^E: first a guess from the sizes (log10(2) is about 0.30103, and
    // the guess is within one of E), then a step or two to it.
    int exponent = static_cast<int>((m_numerator.bitLength() - m_denominator.bitLength()) * 30103LL / 100000);
    // For 2/3 the bit lengths are equal, so the guess is 0, and neither loop moves it: 10^-1 <=
    // 2/3 < 10^0.
    while (compareWithPowerOfTen(m_numerator, m_denominator, exponent) >= 0)
        ++exponent;
    while (compareWithPowerOfTen(m_numerator, m_denominator, exponent - 1) < 0)
        --exponent;

    // |v| x 10^(places - E) has `places` digits before the point.
    const int shift = places - exponent;
    // For 2/3 with 15 places the shift is 15: 2 x 10^15 / 3 keeps 666666666666666 with remainder
    // 2, and 4 >= 3 rounds it up to ...667. Ties round up too, away from zero.
    const BigNatural numerator = shift >= 0 ? timesPowerOfTen(m_numerator, shift) : m_numerator;
    const BigNatural denominator = shift >= 0 ? m_denominator : timesPowerOfTen(m_denominator, -shift);
    BigNatural remainder(0);
    std::uint64_t kept = wholePart(numerator, denominator, 60, remainder); // 10^18 < 2^60
    if (compare(remainder.shiftLeft(1), denominator) >= 0)
        ++kept;
    std::string text = std::to_string(kept);
    if (static_cast<int>(text.size()) > places) { // 99.96 kept to three places is 100.0
        // The digit dropped is a zero, so nothing is lost.
        text.pop_back();
        ++exponent;
    }
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    form.exponent = exponent;
    form.digits = text;
    return form;
}

std::u16string FractionToStr(const Fraction &value, const TFormatSettings &settings)
{
    return generalText(value.digits(kGeneralDigits), settings);
}

} // namespace calc
