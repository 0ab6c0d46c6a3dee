#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace calc {

// The pointers of the datasheet's register map, for code that asks for one register.
constexpr std::uint8_t kConfigurationPointer = 0x00;
constexpr std::uint8_t kShuntVoltagePointer = 0x01;
constexpr std::uint8_t kBusVoltagePointer = 0x02;
constexpr std::uint8_t kPowerPointer = 0x03;
constexpr std::uint8_t kCurrentPointer = 0x04;
constexpr std::uint8_t kCalibrationPointer = 0x05;
constexpr std::uint8_t kMaskEnablePointer = 0x06;
constexpr std::uint8_t kAlertLimitPointer = 0x07;
constexpr std::uint8_t kManufacturerIdPointer = 0xFE;
constexpr std::uint8_t kDieIdPointer = 0xFF;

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
