#pragma once

#include <cstdint>
#include <vector>

#include "calc/ina226/statementdecoder.h"

namespace console {

// What a register must read after a write, in the bits it keeps.
struct ReadBack {
    std::uint8_t pointer = 0;
    std::uint16_t expected = 0;
    // The bits the register keeps of what was written; the others read as the chip sets them.
    std::uint16_t kept = 0xFFFF;
    std::uint16_t actual = 0;

    bool matches() const { return (actual & kept) == (expected & kept); }
    bool operator==(const ReadBack &) const = default;
};

// The bits of a writable register that read back as written: the configuration all but its
// reset bit, the calibration all but the unused bit 15, the mask/enable register its enable,
// polarity and latch bits (its flags are the chip's), the alert limit all.
std::uint16_t keptBits(std::uint8_t pointer);

// The registers to read back after the write and what they must read: the register written,
// with the value written; after a write that sets the configuration's reset bit, every
// writable register, with its power-on value (configuration 4127h, the others 0).
//   checksFor({.pointer = 5, .value = 0x8800}) gives {5, 0x8800, 0x7FFF}: the calibration
//   reads 0800h
std::vector<ReadBack> checksFor(const calc::RegisterWrite &write);

} // namespace console
