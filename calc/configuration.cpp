#include "calc/configuration.h"

#include <cstdint>
#include <cstdlib>

#include "calc/number/errors.h"
#include "calc/number/numbertext.h"
#include "calc/ina226/registerword.h"

namespace calc {
namespace {

// Bit 14 of the configuration register is reserved and set (the chip resets to 4127h).
constexpr std::uint16_t kFixedBits = 0x4000;

// A list's code is its selected index; no selection (-1) gives code 1.
std::uint16_t listCode(const Fields &fields, std::string_view list)
{
    return static_cast<std::uint16_t>(std::abs(fields.itemIndex(list)));
}

} // namespace

void ColorButton5Click(Fields &fields, ModuleVariables &vars)
{
    const std::uint16_t averaging = listCode(fields, "ComboBox1");
    const std::uint16_t busTime = listCode(fields, "ComboBox2");
    const std::uint16_t shuntTime = listCode(fields, "ComboBox3");
    const std::uint16_t mode = listCode(fields, "ComboBox4");

    const std::uint16_t Total =
        static_cast<std::uint16_t>(averaging * 512 + busTime * 64 + shuntTime * 8 + mode + kFixedBits);
    vars.fdecimal = Total;

    const std::u16string hex = IntToHex(vars.fdecimal, 4);
    // Named members, not a structured binding: clang 14 (emscripten's) captures no binding.
    const ByteTexts Mode = SplitHexWord(hex);
    withField("Edit14", [&] { fields.setText("Edit15", BuildI2CWrite(fields.text("Edit14"), u"00", Mode.high, Mode.low)); });
}

} // namespace calc
