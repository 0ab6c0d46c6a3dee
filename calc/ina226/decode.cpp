#include "calc/ina226/decode.h"

#include <string>

#include "calc/ina226/ina226registers.h"
#include "calc/number/fraction.h"
#include "calc/number/numbertext.h"
#include "calc/ina226/registermeaning.h"
#include "calc/ina226/statementdecoder.h"
#include "calc/number/errors.h"

namespace calc {
namespace {

// The addresses an INA226 answers at, set by its pins A0 and A1.
constexpr std::uint8_t kFirstChipAddress = 0x40;
constexpr std::uint8_t kLastChipAddress = 0x4F;
constexpr std::uint32_t kLargestPointer = 255;

bool startsWithLetter(std::u16string_view text)
{
    for (const char16_t c : text) {
        if (c == u' ')
            continue;
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }
    return false;
}

// The register option: one of the writable registers, by key or by pointer; anything else is
// a value the option does not take.
const RegisterDef &pairRegister(const std::optional<std::u16string> &text)
{
    if (!text)
        return *findRegister("calibration");
    const std::string key(text->begin(), text->end());
    const RegisterDef *def = findRegister(key);
    if (!def && !startsWithLetter(*text)) {
        try {
            def = findRegister(static_cast<std::uint8_t>(readBasicNumber(*text, u"Register pointer", kLargestPointer)));
        } catch (const EStatementError &e) {
            throw EToolOptionError(e.message(), "register");
        }
    }
    if (!def)
        throw EToolOptionError(u"'" + *text + u"' names no INA226 register; the writable ones are configuration, "
                               u"calibration, mask-enable and alert-limit",
                               "register");
    if (!def->writable)
        throw EToolOptionError(u"The " + std::u16string(def->name) + u" register (" + hexWithSuffix(def->pointer, 2) +
                                   u") is read-only",
                               "register");
    return *def;
}

RegisterWrite readRequest(const DecodeRequest &request)
{
    if (startsWithLetter(request.text)) {
        if (request.registerText)
            throw EToolOptionError(u"A statement names its own register; a register is given only with a byte pair",
                                   "register");
        if (request.addressText)
            throw EToolOptionError(u"A statement names its own address; an address is given only with a byte pair",
                                   "address");
        return readStatement(request.text);
    }
    RegisterWrite write;
    write.value = readBytePair(request.text);
    write.pointer = pairRegister(request.registerText).pointer;
    if (request.addressText)
        write.address = withField("address", [&] { return readAddress(*request.addressText); });
    return write;
}

} // namespace

ToolReport decode(const DecodeRequest &request)
{
    const RegisterWrite write = readRequest(request);
    ToolReport report;
    report.add("address", u"I2C address", u"&H" + IntToHex(write.address, 2) + u" (" + IntToStr(write.address) + u")");
    if (write.address < kFirstChipAddress || write.address > kLastChipAddress)
        report.warnings.push_back(u"No INA226 answers at &H" + IntToHex(write.address, 2) +
                                  u": its addresses are &H40 to &H4F, set by its pins A0 and A1");
    if (write.secondChannel)
        report.add("channel", u"I2C channel", u"2 (I2C2)");
    if (write.keepBus)
        report.add("option", u"Option", u"1: the Pico keeps the bus after the bytes (no stop)");

    const RegisterDef &def = *findRegister(write.pointer);
    report.add("register", u"Register", registerTitle(def));
    report.add("value", u"Value", hexWithSuffix(write.value, 4) + u" (" + IntToStr(write.value) + u")");
    switch (write.pointer) {
    case kConfigurationPointer: describeConfiguration(write.value, request.settings, report); break;
    case kCalibrationPointer: {
        // Only the shunt can make the calibration's lines fail.
        withField("shunt", [&] {
            std::optional<Fraction> shunt;
            if (request.shuntText)
                shunt = Fraction::fromText(*request.shuntText, request.settings);
            describeCalibration(write.value, shunt, request.settings, report);
        });
        break;
    }
    case kMaskEnablePointer: describeMaskEnable(write.value, report); break;
    default: describeAlertLimit(write.value, request.settings, report); break;
    }
    report.add("statement", u"Statement", hostCode(request.host, write));
    report.notes = hostNotes(request.host, write);
    return report;
}

} // namespace calc
