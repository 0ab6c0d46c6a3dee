#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace calc {

// The INA226's registers by pointer, from the datasheet's register map. Only the
// configuration, calibration, mask/enable and alert limit registers take writes.
struct RegisterDef {
    std::uint8_t pointer;
    std::string_view key;       // for scripts and options: "mask-enable"
    std::u16string_view name;   // for people: "mask/enable"
    bool writable;
};

std::span<const RegisterDef> ina226Registers();
const RegisterDef *findRegister(std::uint8_t pointer);
const RegisterDef *findRegister(std::string_view key);

// The datasheet's way of writing a pointer or a register value: IntToHex and "h".
//   hexWithSuffix(5, 2) gives "05h"; hexWithSuffix(2048, 4) gives "0800h"
std::u16string hexWithSuffix(std::uint16_t value, int digits);

// "calibration (05h)"
std::u16string registerTitle(const RegisterDef &def);

} // namespace calc
