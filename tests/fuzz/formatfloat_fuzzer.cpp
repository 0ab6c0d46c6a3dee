// FormatFloat with both of the program's patterns, any finite extended value and either
// separator. It never fails; below 10^18 it writes the pattern's places with the value's
// digits rounded half away from zero at the last place, from there on the general format.

#include <cstdint>
#include <optional>
#include <string>

#include "calc/number/numbertext.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"
#include "tests/fuzz/shownnumber.h"
#include "tests/fuzz/writtentext.h"

namespace {

struct Pattern {
    std::u16string_view text;
    int wholePlaces;
    int fractionPlaces;
};

constexpr Pattern kPatterns[] = {{u"00.000", 2, 3}, {u"0.00000", 1, 5}};
constexpr int kPatternMaxExponent = 18; // 10^18 and beyond are written in the general format
constexpr int kGeneralDigits = 15;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const calc::TFormatSettings settings = input.settings();
    const Pattern &pattern = kPatterns[input.listIndex() & 1];
    const std::optional<calc::Extended> value = input.value();
    if (!value)
        return 0;
    std::u16string text;
    try {
        text = calc::FormatFloat(pattern.text, *value, settings);
    } catch (...) {
        require(false, "FormatFloat never fails");
    }
    requireNumberText(text, settings);

    const ShownNumber digits = eighteenDigits(*value);
    const ShownNumber kept = keepDigits(digits, digits.exponent + pattern.fractionPlaces);
    if (!kept.isZero() && kept.exponent > kPatternMaxExponent) {
        const std::optional<ShownNumber> shown = readGeneralText(text, settings.DecimalSeparator);
        require(shown.has_value(), "from 10^18 on FormatFloat writes the general format", text);
        require(*shown == keepDigits(digits, kGeneralDigits), "the general format shows 15 digits", text);
        return 0;
    }
    const std::optional<ShownNumber> shown =
        readPatternText(text, pattern.wholePlaces, pattern.fractionPlaces, settings.DecimalSeparator);
    require(shown.has_value(), "FormatFloat writes the pattern's places", text);
    require(*shown == kept, "FormatFloat rounds half away from zero at the last place", text);
    return 0;
}
