#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "calc/number/extended.h"

// Turns fuzzer bytes into extended operands, or a decimal text, aimed at where software
// floating point goes wrong: exact ties and results just either side of one (at 64 bits, at a
// double's 53 and at the 18th decimal digit), subnormal operands and results, and the edges
// of the extended and double ranges. The first byte picks the recipe; reading past the end
// gives zeros.
struct TrickyCase {
    enum class Recipe {
        RawBits,          // any two finite patterns, pseudo-denormals included
        NearLandmarks,    // a few units from the range limits, 1, 2^63, the double limits ...
        MultiplyTie,      // a product whose bits below the 64th are a half, or close to one
        DivideNearTie,    // a quotient within 2^-64 units of a half-way point
        DoubleTie,        // a value whose bits below a double's last place are a half, or close
        FewBits,          // significands of few bits, scaled to land around the subnormal range
        DecimalNearHalf,  // a value whose 19th significant digit is a 5 followed by zeros, or close
        DecimalText,      // digits, a decimal point and a power of ten for StrToFloat
    };
    static constexpr int kRecipes = 8;

    Recipe recipe = Recipe::RawBits;
    calc::Extended a;
    calc::Extended b;
    // For DecimalText: text = [-] whole [. fraction] [e exponent], digits = whole + fraction.
    std::string text;
    std::string digits;
    std::int64_t scale = 0; // exponent - number of fraction digits
    bool negative = false;
};

TrickyCase trickyCase(const std::uint8_t *data, std::size_t size);
