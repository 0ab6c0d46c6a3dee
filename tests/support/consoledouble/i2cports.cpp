/*
 * Keeps the state of the two I2C channels (pins, open, system flag, speed, timeout) and works out
 * MM.I2C and bus time for each transfer, handing successful ones to the Ina226Chip. SETPIN fills a
 * channel's pins, OPEN marks it open, and write, read and check call transfer, which compares the
 * channel's pins and the address with the chip's wiring in BusSettings. A stuck bus on the chip's
 * pins makes any transfer there time out after the channel's timeout. A system channel survives
 * close and restart; every other channel is wiped by both.
 */
#include "tests/support/consoledouble/i2cports.h"

#include "tests/support/consoledouble/basicerror.h"

namespace consoledouble {
namespace {

// OPTION SYSTEM I2C opens its channel at 400 kHz, or 100 kHz with SLOW, and a 100 ms timeout.
constexpr std::int64_t kSystemFastKhz = 400;
constexpr std::int64_t kSystemSlowKhz = 100;
constexpr std::int64_t kSystemTimeoutMs = 100;
// The firmware lends a system channel's WRITE and READ a 1000 ms timeout, and gives CHECK 1 ms.
constexpr Micros kSystemTransferTimeout{1000000};
constexpr Micros kCheckTimeout{1000};
// I2C OPEN's timeout: 0 (none) or at least 100 ms.
constexpr std::int64_t kShortestTimeoutMs = 100;
constexpr std::int64_t kLargestAddress = 0x7F;
// Each byte on the bus is 8 bits and an acknowledge; the address is one byte more.
constexpr std::int64_t kBitsPerByte = 9;
// A system channel ignores its stored timeout; otherwise 0 means kNever and 150 ms becomes 150000
// µs.
Micros transferTimeout(bool system, std::int64_t timeoutMs)
{
    if (system)
        return kSystemTransferTimeout;
    return timeoutMs == 0 ? I2cPorts::kNever : Micros(timeoutMs * 1000);
}

std::string channelName(int channel) { return channel == 0 ? "I2C" : "I2C2"; }

// Pins compare by GP number; an unset pin never matches.
bool samePin(const std::optional<PicoPin> &a, PicoPin b) { return a && a->gp == b.gp; }

} // namespace

// m_settings is declared before m_chip, so it is already filled when the chip is built from it.
I2cPorts::I2cPorts(BusSettings settings, Micros now) : m_settings(std::move(settings)), m_chip(m_settings.chip, now) {}

void I2cPorts::validateSystemPins(PicoPin sda, PicoPin scl) const
{
    const std::optional<I2cFunction> sdaFunction = i2cFunction(sda);
    const std::optional<I2cFunction> sclFunction = i2cFunction(scl);
    if (!sdaFunction || !sclFunction || sdaFunction->line != I2cLine::Sda || sclFunction->line != I2cLine::Scl ||
        sdaFunction->channel != sclFunction->channel)
        throw BasicError("Invalid I2C pins");
}

void I2cPorts::configureSystem(PicoPin sda, PicoPin scl, bool slow)
{
    validateSystemPins(sda, scl);
    // The channel comes from the SDA pin's function, not from the caller.
    Channel &channel = m_channels[static_cast<std::size_t>(i2cFunction(sda)->channel)];
    channel = Channel{sda, scl, true, true, slow ? kSystemSlowKhz : kSystemFastKhz, kSystemTimeoutMs};
}

bool I2cPorts::hasSystemChannel() const { return m_channels[0].system || m_channels[1].system; }

// Only open channels count here; pinConfigured below counts any channel holding the pin.
bool I2cPorts::pinInUse(PicoPin pin) const
{
    for (const Channel &channel : m_channels)
        if (channel.open && (samePin(channel.sda, pin) || samePin(channel.scl, pin)))
            return true;
    return false;
}

bool I2cPorts::pinConfigured(PicoPin pin) const
{
    for (const Channel &channel : m_channels)
        if (samePin(channel.sda, pin) || samePin(channel.scl, pin))
            return true;
    return false;
}

void I2cPorts::setPins(int channelNumber, PicoPin a, PicoPin b)
{
    const std::optional<I2cFunction> fa = i2cFunction(a);
    const std::optional<I2cFunction> fb = i2cFunction(b);
    // Both pins must belong to the requested channel and be on different lines; either may come
    // first.
    if (!fa || !fb || fa->channel != channelNumber || fb->channel != channelNumber || fa->line == fb->line)
        throw BasicError("Invalid configuration");
    // A pin in use on either channel is reported before this channel's own open state.
    for (const PicoPin pin : {a, b})
        if (pinInUse(pin))
            throw BasicError(pinName(pin) + " is in use");
    Channel &channel = m_channels[static_cast<std::size_t>(channelNumber)];
    if (channel.open)
        throw BasicError("I2C already OPEN");
    channel.sda = fa->line == I2cLine::Sda ? a : b;
    channel.scl = fa->line == I2cLine::Sda ? b : a;
}

void I2cPorts::freePin(PicoPin pin)
{
    // A pin of an open channel cannot be freed; otherwise it is cleared from every channel holding
    // it.
    if (pinInUse(pin))
        throw BasicError(pinName(pin) + " is in use");
    for (Channel &channel : m_channels) {
        if (samePin(channel.sda, pin))
            channel.sda.reset();
        if (samePin(channel.scl, pin))
            channel.scl.reset();
    }
}

void I2cPorts::requirePins(int channel) const
{
    const Channel &c = m_channels[static_cast<std::size_t>(channel)];
    if (!c.sda || !c.scl)
        throw BasicError("Pin not set for " + channelName(channel));
}

void I2cPorts::requireOpen(int channel) const
{
    if (!m_channels[static_cast<std::size_t>(channel)].open)
        throw BasicError("I2C not open");
}

void I2cPorts::open(int channelNumber, std::int64_t speedKhz, std::int64_t timeoutMs)
{
    if (speedKhz != 100 && speedKhz != 400 && speedKhz != 1000)
        throw BasicError("Valid speeds 100, 400, 1000");
    // Timeout is 0 or at least 100 ms: 50 raises, 0 and 100 pass.
    if (timeoutMs < 0 || (timeoutMs > 0 && timeoutMs < kShortestTimeoutMs))
        throw BasicError("Number out of bounds");
    Channel &channel = m_channels[static_cast<std::size_t>(channelNumber)];
    if (channel.open)
        throw BasicError("I2C already OPEN");
    // Pins are not checked here; runI2c calls requirePins first.
    channel.open = true;
    channel.speedKhz = speedKhz;
    channel.timeoutMs = timeoutMs;
}

void I2cPorts::close(int channelNumber)
{
    Channel &channel = m_channels[static_cast<std::size_t>(channelNumber)];
    if (channel.system)
        throw BasicError("Allocated to System I2C");
    // The manual: I2C CLOSE returns the pins to a "not configured" state.
    channel = Channel{};
}

bool I2cPorts::reachesChip(const Channel &channel, std::int64_t address) const
{
    // Only the address's low byte is compared, so 0x140 reaches a chip at 0x40.
    return m_settings.chipPresent && channel.sda && channel.scl && channel.sda->gp == m_settings.chipSdaGp &&
           channel.scl->gp == m_settings.chipSclGp && (address & 0xFF) == m_settings.chip.address;
}

Transfer I2cPorts::transfer(int channelNumber, std::int64_t address, std::size_t bytes, Micros timeout) const
{
    const Channel &channel = m_channels[static_cast<std::size_t>(channelNumber)];
    Transfer result;
    // The stuck check ignores address and chipPresent: any address on the chip's pins times out.
    const bool onChipPins = channel.sda && channel.scl && channel.sda->gp == m_settings.chipSdaGp &&
                            channel.scl->gp == m_settings.chipSclGp;
    if (onChipPins && m_settings.busStuck) {
        result.status = 2;
        result.duration = timeout;
        return result;
    }
    const bool answered = reachesChip(channel, address);
    const std::int64_t onBus = answered ? static_cast<std::int64_t>(bytes) + 1 : 1; // a NAK ends after the address
    result.status = answered ? 0 : 1;
    // At 400 kHz two answered bytes take 3 × 9 × 1000 / 400 = 67 µs (integer division); a NAK at
    // 100 kHz takes 9 × 1000 / 100 = 90 µs.
    result.duration = Micros(onBus * kBitsPerByte * 1000 / channel.speedKhz);
    return result;
}

Transfer I2cPorts::write(int channel, std::int64_t address, const std::vector<std::uint8_t> &bytes, Micros now)
{
    requireOpen(channel);
    const Channel &c = m_channels[static_cast<std::size_t>(channel)];
    Transfer result = transfer(channel, address, bytes.size(), transferTimeout(c.system, c.timeoutMs));
    // The chip sees the bytes at the moment the transfer ends.
    if (result.status == 0)
        m_chip.write(bytes, now + result.duration);
    return result;
}

Transfer I2cPorts::read(int channel, std::int64_t address, std::size_t count, Micros now)
{
    requireOpen(channel);
    const Channel &c = m_channels[static_cast<std::size_t>(channel)];
    Transfer result = transfer(channel, address, count, transferTimeout(c.system, c.timeoutMs));
    // A failed read leaves the firmware's zeroed buffer in the variables.
    result.received.assign(count, 0);
    if (result.status == 0)
        result.received = m_chip.read(count, now + result.duration);
    return result;
}

Transfer I2cPorts::check(int channel, std::int64_t address, Micros now)
{
    requireOpen(channel);
    // Only CHECK limits the address to 7 bits; write and read pass any value to transfer.
    if (address < 0 || address > kLargestAddress)
        throw BasicError("Invalid I2C address");
    Transfer result = transfer(channel, address, 1, kCheckTimeout);
    // The chip still performs the one-byte read, so its side effects happen, such as clearing the
    // conversion-ready flag when the pointer is at mask/enable.
    if (result.status == 0)
        m_chip.read(1, now + result.duration);
    return result;
}

void I2cPorts::restart()
{
    // The system channel keeps its pins and open state; every other channel returns to unset pins,
    // closed, speed 0.
    for (Channel &channel : m_channels)
        if (!channel.system)
            channel = Channel{};
}

} // namespace consoledouble
