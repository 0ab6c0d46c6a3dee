#include "calc/ina226/ina226registers.h"

#include <array>

#include "calc/number/numbertext.h"

namespace calc {
namespace {

constexpr std::array<RegisterDef, 10> kRegisters{{
    {0x00, "configuration", u"configuration", true},
    {0x01, "shunt-voltage", u"shunt voltage", false},
    {0x02, "bus-voltage", u"bus voltage", false},
    {0x03, "power", u"power", false},
    {0x04, "current", u"current", false},
    {0x05, "calibration", u"calibration", true},
    {0x06, "mask-enable", u"mask/enable", true},
    {0x07, "alert-limit", u"alert limit", true},
    {0xFE, "manufacturer-id", u"manufacturer ID", false},
    {0xFF, "die-id", u"die ID", false},
}};

} // namespace

std::span<const RegisterDef> ina226Registers() { return kRegisters; }

const RegisterDef *findRegister(std::uint8_t pointer)
{
    for (const RegisterDef &def : kRegisters)
        if (def.pointer == pointer)
            return &def;
    return nullptr;
}

const RegisterDef *findRegister(std::string_view key)
{
    for (const RegisterDef &def : kRegisters)
        if (def.key == key)
            return &def;
    return nullptr;
}

std::u16string hexWithSuffix(std::uint16_t value, int digits)
{
    return IntToHex(value, digits) + u'h';
}

std::u16string registerTitle(const RegisterDef &def)
{
    return std::u16string(def.name) + u" (" + hexWithSuffix(def.pointer, 2) + u')';
}

} // namespace calc
