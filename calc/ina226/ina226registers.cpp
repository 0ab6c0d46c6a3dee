#include "calc/ina226/ina226registers.h"

#include <array>

#include "calc/number/numbertext.h"

namespace calc {
namespace {

constexpr std::array<RegisterDef, 10> kRegisters{{
    {kConfigurationPointer, "configuration", u"configuration", true},
    {kShuntVoltagePointer, "shunt-voltage", u"shunt voltage", false},
    {kBusVoltagePointer, "bus-voltage", u"bus voltage", false},
    {kPowerPointer, "power", u"power", false},
    {kCurrentPointer, "current", u"current", false},
    {kCalibrationPointer, "calibration", u"calibration", true},
    {kMaskEnablePointer, "mask-enable", u"mask/enable", true},
    {kAlertLimitPointer, "alert-limit", u"alert limit", true},
    {kManufacturerIdPointer, "manufacturer-id", u"manufacturer ID", false},
    {kDieIdPointer, "die-id", u"die ID", false},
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
