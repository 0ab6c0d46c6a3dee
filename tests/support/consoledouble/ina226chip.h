#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/consoledouble/micros.h"

namespace consoledouble {

// The circuit the chip measures, as texts the reading model reads (full stop as the decimal
// separator): amperes through the shunt (either direction), volts on VBUS, the shunt in ohms.
struct Circuit {
    std::u16string current = u"1";
    std::u16string bus = u"12";
    std::u16string shunt = u"0.0025";
};

struct ChipSettings {
    std::uint8_t address = 0x40; // A1 and A0 to GND
    Circuit circuit;
    std::uint16_t manufacturerId = 0x5449; // "TI"
    std::uint16_t dieId = 0x2260;
};

// A TI INA226 on the I2C bus, from the datasheet (SBOS547): sixteen-bit registers sent most
// significant byte first; a write's first byte sets the register pointer, which later reads
// keep; two more bytes write the register. Conversions run on the clock given: by default
// continuously, one every 2.2 ms (one average of 1.1 ms bus and shunt conversions), the
// registers holding the last conversion's result, which calc's reading model computes from the
// circuit and the calibration register. Writing bit 15 of the configuration resets every
// register, as at power-on.
class Ina226Chip {
public:
    // Raises calc::ECalcError when the circuit's texts are no numbers or the shunt is not above 0.
    Ina226Chip(ChipSettings settings, Micros now);

    const ChipSettings &settings() const { return m_settings; }
    std::uint8_t pointer() const { return m_pointer; }

    void write(std::span<const std::uint8_t> bytes, Micros now);
    std::vector<std::uint8_t> read(std::size_t count, Micros now);

    // A register as a read would return it, without a read's effect (the conversion-ready flag
    // stays set).
    std::uint16_t peek(std::uint8_t pointer, Micros now);

private:
    struct Readings {
        std::uint16_t shunt = 0;
        std::uint16_t bus = 0;
        std::uint16_t current = 0;
        std::uint16_t power = 0;
        bool overflow = false;
    };
    void powerOn(Micros now);
    void catchUp(Micros now);
    Micros conversionTime() const;
    Readings model(std::uint16_t calibration);

    ChipSettings m_settings;
    std::uint8_t m_pointer = 0;
    std::uint16_t m_configuration = 0;
    std::uint16_t m_calibration = 0;
    std::uint16_t m_maskEnable = 0;
    std::uint16_t m_alertLimit = 0;
    Readings m_registers;
    bool m_conversionReady = false;
    Micros m_conversionsFrom{0};
    std::int64_t m_conversionsDone = 0;
    std::optional<std::pair<std::uint16_t, Readings>> m_modelled; // the last calibration modelled
};

} // namespace consoledouble
