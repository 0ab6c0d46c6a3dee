#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/number/bignatural.h"
#include "calc/number/decimalform.h"
#include "calc/number/formatsettings.h"

namespace calc {

// The longest text Fraction::fromText reads. The work of exact products and sums grows with the
// square of the numbers' lengths (a text of 800,000 digits once took 98 s), and no value that is
// typed or measured comes near it: the exact decimal form of a double has at most 767
// significant digits.
constexpr std::size_t kLongestExactText = 1000;

// An exact rational number, for the chip tools' models: a decimal text as typed, a register's
// steps and their differences, with no rounding until a value is shown. It is never reduced;
// the models take only a few steps, so the numbers stay small.
//   Fraction(-61255, 10000) * Fraction(25, 10000) * 400000 is exactly -6125.5
class Fraction {
public:
    Fraction(std::int64_t value = 0); // not explicit: whole numbers mix with fractions freely
    // denominator above 0: Fraction(1, 800) is one bus voltage step in volts
    Fraction(std::int64_t numerator, std::int64_t denominator);

    // The exact value of a text that StrToFloat reads, raising what StrToFloat raises for a
    // text it refuses. Fraction::fromText(u"0.1", settings) is exactly 1/10, where
    // StrToFloat gives the nearest extended value. A text longer than kLongestExactText
    // characters raises EConvertError, whatever it holds:
    //   "The text is 1001 characters long; a number may be at most 1000"
    static Fraction fromText(std::u16string_view text, const TFormatSettings &settings);

    bool isNegative() const { return m_negative; }
    bool isZero() const { return m_numerator.isZero(); }
    Fraction magnitude() const;
    Fraction operator-() const;

    friend Fraction operator*(const Fraction &a, const Fraction &b);
    // b must not be zero
    friend Fraction operator/(const Fraction &a, const Fraction &b);
    friend Fraction operator+(const Fraction &a, const Fraction &b);
    friend Fraction operator-(const Fraction &a, const Fraction &b);
    friend std::strong_ordering operator<=>(const Fraction &a, const Fraction &b);
    friend bool operator==(const Fraction &a, const Fraction &b) { return (a <=> b) == 0; }

    // The nearest whole number, of two equally near the even one; nothing when that is
    // beyond +-largest.
    //   Fraction(65, 10).nearestWhole(100) gives 6; Fraction(75, 10).nearestWhole(100) gives 8
    std::optional<std::int64_t> nearestWhole(std::int64_t largest) const;

    // The first `places` significant digits (1 to 18), rounded half away from zero on the
    // exact value, trailing zeros dropped: the form generalText shows.
    //   Fraction(2, 3).digits(15) gives {false, 0, "666666666666667"}
    DecimalForm digits(int places) const;

private:
    Fraction(bool negative, BigNatural numerator, BigNatural denominator);

    bool m_negative = false; // never set for zero
    BigNatural m_numerator{0};
    BigNatural m_denominator{1};
};

// FloatToStr's text for an exact value: up to 15 significant digits, each one so.
//   FractionToStr(Fraction(-1, 4000000), settings) gives "-2.5E-7"
std::u16string FractionToStr(const Fraction &value, const TFormatSettings &settings);

} // namespace calc
