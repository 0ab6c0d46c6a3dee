#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/consoledouble/ina226chip.h"
#include "tests/support/consoledouble/micros.h"
#include "tests/support/consoledouble/picopins.h"

namespace consoledouble {

// Where the chip is wired and what is wrong with its bus.
struct BusSettings {
    ChipSettings chip;
    int chipSdaGp = 0;
    int chipSclGp = 1;
    bool chipPresent = true; // false: nothing answers, MM.I2C 1
    bool busStuck = false;   // SDA or SCL held low: every transfer on the chip's pins times out, MM.I2C 2
};

// MM.I2C after a transfer (the manual's "Errors" table) and how long the transfer took.
struct Transfer {
    int status = 0; // 0 done, 1 no acknowledge, 2 timed out
    Micros duration{0};
    std::vector<std::uint8_t> received;
};

// WebMite's two I2C master channels (I2C and I2C2) as its I2C commands see them, with the
// firmware's error texts, and the INA226 on the pins it is wired to.
class I2cPorts {
public:
    // A stuck bus with no timeout (I2C OPEN's timeout 0) holds the console: a transfer that
    // long never ends in any test, and adding it to a clock cannot overflow.
    static constexpr Micros kNever{std::int64_t{1} << 60};

    I2cPorts(BusSettings settings, Micros now);

    // Raises "Invalid I2C pins" unless the two are the SDA and SCL of one channel.
    void validateSystemPins(PicoPin sda, PicoPin scl) const;
    // OPTION SYSTEM I2C as it is after the restart: the pins taken, the channel open at 400 kHz
    // (100 kHz when slow) with a 100 ms timeout.
    void configureSystem(PicoPin sda, PicoPin scl, bool slow);
    bool hasSystemChannel() const;

    // SETPIN a, b, I2C (channel 0) or I2C2 (channel 1). Raises "Invalid configuration",
    // "Pin 1/GP0 is in use".
    void setPins(int channel, PicoPin a, PicoPin b);
    // SETPIN pin, OFF
    void freePin(PicoPin pin);
    // A pin of an open channel.
    bool pinInUse(PicoPin pin) const;
    // A pin SETPIN gave to a channel, open or not.
    bool pinConfigured(PicoPin pin) const;

    // Raises "Pin not set for I2C" (or I2C2) before any I2C command.
    void requirePins(int channel) const;
    // Raises "I2C not open".
    void requireOpen(int channel) const;
    // I2C OPEN speed, timeout. Raises "Valid speeds 100, 400, 1000", "Number out of bounds",
    // "I2C already OPEN".
    void open(int channel, std::int64_t speedKhz, std::int64_t timeoutMs);
    // Raises "Allocated to System I2C".
    void close(int channel);
    // Raise "I2C not open".
    Transfer write(int channel, std::int64_t address, const std::vector<std::uint8_t> &bytes, Micros now);
    Transfer read(int channel, std::int64_t address, std::size_t count, Micros now);
    // I2C CHECK: raises "Invalid I2C address" beyond 7Fh as well.
    Transfer check(int channel, std::int64_t address, Micros now);

    // A restart of the Pico: channels closed and pins freed, the system channel opened again.
    // The chip keeps its power and so its registers.
    void restart();

    Ina226Chip &chip() { return m_chip; }

private:
    struct Channel {
        std::optional<PicoPin> sda;
        std::optional<PicoPin> scl;
        bool open = false;
        bool system = false;
        std::int64_t speedKhz = 0;
        std::int64_t timeoutMs = 0;
    };
    bool reachesChip(const Channel &channel, std::int64_t address) const;
    Transfer transfer(int channel, std::int64_t address, std::size_t bytes, Micros timeout) const;

    BusSettings m_settings;
    Ina226Chip m_chip;
    std::array<Channel, 2> m_channels;
};

} // namespace consoledouble
