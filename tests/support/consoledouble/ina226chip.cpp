#include "tests/support/consoledouble/ina226chip.h"

#include <string_view>

#include "calc/ina226/configurationentries.h"
#include "calc/ina226/datasheet.h"
#include "calc/ina226/ina226registers.h"
#include "calc/ina226/readingmodel.h"
#include "calc/number/numbertext.h"

namespace consoledouble {
namespace {

// Configuration register (00h) at power-on and after a reset: one average, 1.1 ms conversions,
// shunt and bus continuous.
constexpr std::uint16_t kPowerOnConfiguration = 0x4127;
constexpr std::uint16_t kResetBit = 0x8000;
// Bits 14 to 12 are reserved; the model keeps them at the power-on pattern whatever is written.
constexpr std::uint16_t kReservedConfiguration = 0x7000;
// Mask/enable (06h): bits 15 to 10 (alert sources) and 1 to 0 (polarity, latch) take writes;
// bit 3 is the conversion-ready flag, bit 2 the math overflow flag.
constexpr std::uint16_t kWritableMaskEnable = 0xFC03;
constexpr std::uint16_t kConversionReadyFlag = 0x0008;
constexpr std::uint16_t kOverflowFlag = 0x0004;
// Mode bits 2..0: bit 0 shunt, bit 1 bus, bit 2 continuous; neither input measured is power-down.
constexpr std::uint16_t kMeasuresShunt = 0x1;
constexpr std::uint16_t kMeasuresBus = 0x2;
constexpr std::uint16_t kContinuous = 0x4;

int entryNumber(std::u16string_view entry)
{
    int value = 0;
    for (const char16_t c : entry)
        value = value * 10 + (c - u'0');
    return value;
}

// The register value in a reading model line, "1F40h (8000)" or "E0C0h (-8000)", as the chip
// holds it. The model reports its registers only as text, so the number in brackets is read back.
std::uint16_t registerIn(const std::u16string &text)
{
    const std::size_t open = text.find(u'(');
    const std::size_t close = text.find(u')', open);
    const std::u16string number = text.substr(open + 1, close - open - 1);
    return static_cast<std::uint16_t>(calc::StrToInt(number) & 0xFFFF);
}

} // namespace

Ina226Chip::Ina226Chip(ChipSettings settings, Micros now) : m_settings(std::move(settings))
{
    model(1); // raises for a circuit the model cannot take
    powerOn(now);
}

void Ina226Chip::powerOn(Micros now)
{
    m_pointer = 0;
    m_configuration = kPowerOnConfiguration;
    m_calibration = 0;
    m_maskEnable = 0;
    m_alertLimit = 0;
    m_registers = Readings{};
    m_conversionReady = false;
    m_conversionsFrom = now;
    m_conversionsDone = 0;
}

Micros Ina226Chip::conversionTime() const
{
    const int averages = entryNumber(calc::kAveragingEntries[(m_configuration >> 9) & 7]);
    const int busTime = entryNumber(calc::kConversionTimeEntries[(m_configuration >> 6) & 7]);
    const int shuntTime = entryNumber(calc::kConversionTimeEntries[(m_configuration >> 3) & 7]);
    const std::uint16_t mode = m_configuration & 7;
    int perAverage = 0;
    if (mode & kMeasuresBus)
        perAverage += busTime;
    if (mode & kMeasuresShunt)
        perAverage += shuntTime;
    return Micros(static_cast<std::int64_t>(averages) * perAverage);
}

Ina226Chip::Readings Ina226Chip::model(std::uint16_t calibration)
{
    if (m_modelled && m_modelled->first == calibration)
        return m_modelled->second;
    // Calibration 0 leaves current and power at zero; the model refuses it, so the shunt and bus
    // registers come from calibration 1, which does not change them.
    calc::ReadingRequest request{m_settings.circuit.current, m_settings.circuit.bus, m_settings.circuit.shunt,
                                 calc::IntToStr(calibration == 0 ? 1 : calibration), {}};
    const calc::ToolReport report = calc::modelReading(request);
    Readings readings;
    readings.shunt = registerIn(report.text("shunt-voltage-register"));
    readings.bus = registerIn(report.text("bus-voltage-register"));
    if (calibration != 0) {
        readings.current = registerIn(report.text("current-register"));
        readings.power = registerIn(report.text("power-register"));
        const std::int64_t shunt = static_cast<std::int16_t>(readings.shunt);
        const std::int64_t product = shunt * calibration / calc::kCurrentDivisor;
        readings.overflow = product < calc::kSignedRegisterBottom || product > calc::kSignedRegisterTop;
    }
    m_modelled = std::make_pair(calibration, readings);
    return readings;
}

void Ina226Chip::catchUp(Micros now)
{
    const std::uint16_t mode = m_configuration & 7;
    const Micros period = conversionTime();
    if ((mode & (kMeasuresShunt | kMeasuresBus)) == 0 || period.count() == 0 || now < m_conversionsFrom)
        return;
    std::int64_t done = (now - m_conversionsFrom) / period;
    if (!(mode & kContinuous) && done > 1)
        done = 1; // a triggered mode converts once
    if (done <= m_conversionsDone)
        return;
    m_conversionsDone = done;
    const Readings readings = model(m_calibration);
    if (mode & kMeasuresShunt) {
        m_registers.shunt = readings.shunt;
        m_registers.current = readings.current;
        m_registers.power = readings.power;
        m_registers.overflow = readings.overflow;
    }
    if (mode & kMeasuresBus)
        m_registers.bus = readings.bus;
    m_conversionReady = true;
}

std::uint16_t Ina226Chip::peek(std::uint8_t pointer, Micros now)
{
    catchUp(now);
    if (pointer == calc::kConfigurationPointer)
        return m_configuration;
    if (pointer == calc::kShuntVoltagePointer)
        return m_registers.shunt;
    if (pointer == calc::kBusVoltagePointer)
        return m_registers.bus;
    if (pointer == calc::kPowerPointer)
        return m_registers.power;
    if (pointer == calc::kCurrentPointer)
        return m_registers.current;
    if (pointer == calc::kCalibrationPointer)
        return m_calibration;
    if (pointer == calc::kMaskEnablePointer)
        return static_cast<std::uint16_t>(m_maskEnable | (m_conversionReady ? kConversionReadyFlag : 0) |
                                          (m_registers.overflow ? kOverflowFlag : 0));
    if (pointer == calc::kAlertLimitPointer)
        return m_alertLimit;
    if (pointer == calc::kManufacturerIdPointer)
        return m_settings.manufacturerId;
    if (pointer == calc::kDieIdPointer)
        return m_settings.dieId;
    return 0; // no register at this pointer: what the chip answers is not documented
}

void Ina226Chip::write(std::span<const std::uint8_t> bytes, Micros now)
{
    if (bytes.empty())
        return;
    catchUp(now);
    m_pointer = bytes[0];
    // One byte sets the pointer only; a register takes a write of both its bytes, and bytes
    // beyond those are ignored.
    if (bytes.size() < 3)
        return;
    const calc::RegisterDef *def = calc::findRegister(m_pointer);
    if (def == nullptr || !def->writable)
        return;
    const auto value = static_cast<std::uint16_t>((bytes[1] << 8) | bytes[2]);
    if (def->key == "configuration") {
        if (value & kResetBit) {
            const std::uint8_t pointer = m_pointer;
            powerOn(now);
            m_pointer = pointer;
            return;
        }
        // A write to the configuration starts the conversions anew.
        m_configuration = static_cast<std::uint16_t>((value & ~kReservedConfiguration & ~kResetBit) |
                                                     (kPowerOnConfiguration & kReservedConfiguration));
        m_conversionsFrom = now;
        m_conversionsDone = 0;
        m_conversionReady = false;
    } else if (def->key == "calibration") {
        m_calibration = static_cast<std::uint16_t>(value & calc::kLargestCalibration);
    } else if (def->key == "mask-enable") {
        m_maskEnable = value & kWritableMaskEnable;
    } else {
        m_alertLimit = value;
    }
}

std::vector<std::uint8_t> Ina226Chip::read(std::size_t count, Micros now)
{
    const std::uint16_t value = peek(m_pointer, now);
    // Reading mask/enable clears the conversion-ready flag.
    if (m_pointer == calc::kMaskEnablePointer)
        m_conversionReady = false;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(i % 2 == 0 ? value >> 8 : value & 0xFF));
    return bytes;
}

} // namespace consoledouble
