/*
 * Decides, for a register write, which registers to read back and which of their bits the
 * comparison covers.
 */
#include "console/readback.h"

#include "calc/ina226/datasheet.h"
#include "calc/ina226/ina226registers.h"

namespace console {
namespace {

constexpr std::uint16_t kAllBits = 0xFFFF;

} // namespace

// Configuration leaves out its reset bit, calibration its unused bit, and mask/enable keeps only
// its writable bits. Every other pointer compares all 16 bits.
std::uint16_t keptBits(std::uint8_t pointer)
{
    if (pointer == calc::kConfigurationPointer)
        return static_cast<std::uint16_t>(kAllBits & ~calc::kConfigurationResetBit);
    if (pointer == calc::kCalibrationPointer)
        return static_cast<std::uint16_t>(kAllBits & ~calc::kCalibrationUnusedBit);
    if (pointer == calc::kMaskEnablePointer)
        return calc::kMaskEnableWritableBits;
    return kAllBits;
}

std::vector<ReadBack> checksFor(const calc::RegisterWrite &write)
{
    // A configuration write with the reset bit set is checked as a reset. Every writable register
    // is expected back at its power-on value: kPowerOnConfiguration for configuration and 0 for
    // the rest, not the value written.
    const bool reset = write.pointer == calc::kConfigurationPointer && (write.value & calc::kConfigurationResetBit);
    if (!reset)
        return {{write.pointer, write.value, keptBits(write.pointer), 0}};
    std::vector<ReadBack> checks;
    for (const calc::RegisterDef &def : calc::ina226Registers())
        if (def.writable)
            checks.push_back({def.pointer, def.pointer == calc::kConfigurationPointer ? calc::kPowerOnConfiguration
                                                                                      : std::uint16_t{0},
                              keptBits(def.pointer), 0});
    return checks;
}

} // namespace console
