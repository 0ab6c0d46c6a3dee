/*
 * Turns one register value read from the chip into report lines. describeRegister looks the
 * pointer up in the register table. A writable register is rebuilt as its byte pair and handed to
 * calc::decode with the context's address, shunt and settings, so it reads exactly as a decoded
 * statement does. Any other register gets address, register and value lines, plus a reading scaled
 * by the datasheet's step sizes. Current and power also need currentLsb, which combines the shunt
 * text with the calibration read alongside.
 */
#include "console/registerreport.h"

#include "calc/ina226/datasheet.h"
#include "calc/ina226/decode.h"
#include "calc/ina226/ina226registers.h"
#include "calc/number/fraction.h"
#include "calc/number/numbertext.h"

namespace console {
namespace {

// Two's complement of the 16-bit word: 0xFFFF gives -1 and 0x8000 gives -32768, while 0x7FFF stays
// 32767.
std::int64_t asSigned(std::uint16_t value) { return value >= 0x8000 ? std::int64_t{value} - 0x10000 : value; }

std::u16string byteText(unsigned byte) { return u"&H" + calc::IntToHex(static_cast<std::int32_t>(byte), 2); }

calc::ToolReport decodeWritable(RegisterValue reg, const calc::RegisterDef &def, const ReadingContext &context)
{
    calc::DecodeRequest request;
    // High byte first, then low, each as a two-digit &H number, so a value of 0x4127 becomes the
    // pair &H41 and &H27.
    request.text = byteText(reg.value >> 8u) + u"," + byteText(reg.value & 0xFFu);
    request.registerText = std::u16string(def.key.begin(), def.key.end());
    request.addressText = u"&H" + calc::IntToHex(context.address, 2);
    request.shuntText = context.shunt;
    request.settings = context.settings;
    return calc::decode(request);
}

// The current LSB in amperes, 0.00512 / (CAL x R), when both are known and make one.
std::optional<calc::Fraction> currentLsb(const ReadingContext &context)
{
    if (!context.shunt || !context.calibration)
        return std::nullopt;
    // Bit 15 is cleared before use, so a calibration read with it set still gives the LSB of its
    // other bits.
    const auto cal = static_cast<std::uint16_t>(*context.calibration & ~calc::kCalibrationUnusedBit);
    const calc::Fraction shunt = calc::Fraction::fromText(*context.shunt, context.settings);
    // A zero calibration or a shunt at or below zero gives no LSB, and the caller adds a note
    // instead of a reading.
    if (cal == 0 || shunt <= 0)
        return std::nullopt;
    // With CAL 0800h (2048) and a 0.002 ohm shunt: 0.00512 / (2048 x 0.002) = 0.00125 A per step.
    return calc::Fraction(calc::kCalibrationConstantNumerator, calc::kCalibrationConstantDenominator) /
           (calc::Fraction(cal) * shunt);
}

std::u16string identity(std::uint16_t value, std::uint16_t expected)
{
    return value == expected ? u"an INA226's" : u"not an INA226's (" + calc::hexWithSuffix(expected, 4) + u")";
}

} // namespace

calc::ToolReport describeRegister(RegisterValue reg, const ReadingContext &context)
{
    const calc::RegisterDef *def = calc::findRegister(reg.pointer);
    // An unknown pointer is not writable and falls through to the plain lines.
    if (def && def->writable)
        return decodeWritable(reg, *def, context);

    calc::ToolReport report;
    report.add("address", u"I2C address",
               u"&H" + calc::IntToHex(context.address, 2) + u" (" + calc::IntToStr(context.address) + u")");
    report.add("register", u"Register", def ? calc::registerTitle(*def) : calc::hexWithSuffix(reg.pointer, 2));
    report.add("value", u"Value", calc::hexWithSuffix(reg.value, 4) + u" (" + calc::IntToStr(reg.value) + u")");
    // Without a definition only the address, the register (as hex) and the value are given.
    if (!def)
        return report;
    const calc::TFormatSettings &settings = context.settings;
    const std::string_view key = def->key;
    if (key == "shunt-voltage") {
        // Signed steps: 0xFF38 reads as -200 steps, which is -0.0005 V at 2.5 uV a step.
        report.add("shunt-voltage", u"Shunt voltage",
                   calc::FractionToStr(calc::Fraction(asSigned(reg.value), calc::kShuntStepsPerVolt), settings) +
                       u" V");
    } else if (key == "bus-voltage") {
        report.add("bus-voltage", u"Bus voltage",
                   calc::FractionToStr(calc::Fraction(reg.value, calc::kBusStepsPerVolt), settings) + u" V");
    } else if (key == "current" || key == "power") {
        const bool current = key == "current";
        // Current is signed and power is not, so 0xFFFF is -1 current step but 65535 power steps.
        const std::int64_t steps = current ? asSigned(reg.value) : reg.value;
        // Power scales the same LSB by kPowerLsbPerCurrentLsb: at 0.00125 A a step, a current of
        // 800 steps reads 1 A.
        if (const std::optional<calc::Fraction> lsb = currentLsb(context))
            report.add(std::string(key), current ? u"Current" : u"Power",
                       calc::FractionToStr(*lsb * steps * (current ? 1 : calc::kPowerLsbPerCurrentLsb), settings) +
                           (current ? u" A" : u" W"));
        else
            report.notes.push_back(u"Give the shunt resistance, with the calibration read alongside, to read this "
                                   u"register in " +
                                   std::u16string(current ? u"amperes" : u"watts"));
    } else if (key == "manufacturer-id") {
        // Both identification registers use the report key "identity".
        report.add("identity", u"Manufacturer ID", identity(reg.value, calc::kManufacturerId));
    } else if (key == "die-id") {
        report.add("identity", u"Die ID", identity(reg.value, calc::kDieId));
    }
    return report;
}

} // namespace console
