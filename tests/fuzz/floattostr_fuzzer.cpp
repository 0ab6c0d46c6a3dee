// FloatToStr with any finite extended value and either separator. It never fails, and writes
// the general format: the value's 18 significant digits kept to 15, plain or in exponent
// form by its size, never a digit group, an infinity or a NaN.

#include <cstdint>
#include <optional>
#include <string>

#include "calc/number/numbertext.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"
#include "tests/fuzz/shownnumber.h"
#include "tests/fuzz/writtentext.h"

namespace {

constexpr int kGeneralDigits = 15;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const calc::TFormatSettings settings = input.settings();
    const std::optional<calc::Extended> value = input.value();
    if (!value)
        return 0;
    std::u16string text;
    try {
        text = calc::FloatToStr(*value, settings);
    } catch (...) {
        require(false, "FloatToStr never fails");
    }
    requireNumberText(text, settings);
    const std::optional<ShownNumber> shown = readGeneralText(text, settings.DecimalSeparator);
    require(shown.has_value(), "FloatToStr writes the general format", text);
    require(*shown == keepDigits(eighteenDigits(*value), kGeneralDigits),
            "FloatToStr shows the value's digits kept to 15", text);
    return 0;
}
