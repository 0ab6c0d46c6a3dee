#include "calc/ina226/i2chosts.h"

#include <array>
#include <optional>

#include "calc/ina226/registerword.h"
#include "calc/number/numbertext.h"

namespace calc {
namespace {

constexpr std::array<HostDef, 4> kHosts{{
    {I2CHost::WebMite, "webmite"},
    {I2CHost::MicroPython, "micropython"},
    {I2CHost::Arduino, "arduino"},
    {I2CHost::I2CSet, "i2cset"},
}};

// The Linux bus that a Raspberry Pi's pin header I2C is on; other boards differ.
constexpr std::u16string_view kLinuxBus = u"1";

std::u16string hex2(std::uint8_t byte) { return IntToHex(byte, 2); }

std::u16string lowerHex2(std::uint8_t byte)
{
    std::u16string text = hex2(byte);
    for (char16_t &c : text)
        if (c >= u'A' && c <= u'F')
            c = static_cast<char16_t>(c + 32);
    return text;
}

std::u16string c(std::uint8_t byte) { return u"0x" + lowerHex2(byte); }

std::uint8_t high(const RegisterWrite &w) { return static_cast<std::uint8_t>(w.value >> 8); }
std::uint8_t low(const RegisterWrite &w) { return static_cast<std::uint8_t>(w.value & 0xFF); }

std::u16string microPython(const RegisterWrite &w)
{
    const std::u16string value = u"\\x" + lowerHex2(high(w)) + u"\\x" + lowerHex2(low(w));
    if (w.keepBus) // writeto_mem always ends with a stop; writeto can leave the bus held
        return u"i2c.writeto(" + c(w.address) + u", b'\\x" + lowerHex2(w.pointer) + value + u"', False)";
    return u"i2c.writeto_mem(" + c(w.address) + u", " + c(w.pointer) + u", b'" + value + u"')";
}

std::u16string arduino(const RegisterWrite &w)
{
    return u"Wire.beginTransmission(" + c(w.address) + u"); Wire.write(" + c(w.pointer) + u"); Wire.write(" +
           c(high(w)) + u"); Wire.write(" + c(low(w)) + u"); Wire.endTransmission(" +
           (w.keepBus ? u"false" : u"") + u");";
}

// The addresses i2cset takes without -a: below and above them lie the addresses I2C reserves
// (general call, CBUS, high-speed codes, 10-bit addressing), which i2cset refuses with "Chip
// address out of range" unless forced.
constexpr std::uint8_t kFirstPlainAddress = 0x08;
constexpr std::uint8_t kLastPlainAddress = 0x77;

// Mode i sends the bytes in the order given. Mode w would take one 16-bit value and send it
// low byte first, as SMBus words go, which the INA226 would read with its bytes swapped.
std::u16string i2cset(const RegisterWrite &w)
{
    const bool reserved = w.address < kFirstPlainAddress || w.address > kLastPlainAddress;
    return u"i2cset -y " + std::u16string(reserved ? u"-a " : u"") + std::u16string(kLinuxBus) + u" " +
           c(w.address) + u" " + c(w.pointer) + u" " + c(high(w)) + u" " + c(low(w)) + u" i";
}

} // namespace

std::span<const HostDef> i2cHosts() { return kHosts; }

const HostDef *findHost(std::string_view name)
{
    for (const HostDef &def : kHosts)
        if (def.name == name)
            return &def;
    return nullptr;
}

std::u16string hostCode(I2CHost host, const RegisterWrite &write)
{
    switch (host) {
    case I2CHost::MicroPython: return microPython(write);
    case I2CHost::Arduino: return arduino(write);
    case I2CHost::I2CSet: return i2cset(write);
    case I2CHost::WebMite: break;
    }
    return writeStatement(write);
}

std::vector<std::u16string> hostNotes(I2CHost host, const RegisterWrite &write)
{
    std::vector<std::u16string> notes;
    if (write.keepBus && host == I2CHost::I2CSet)
        notes.push_back(u"i2cset ends every write with a stop: the statement's option 1 (keep the bus, no stop "
                        u"after the bytes) is not kept");
    if (write.secondChannel) {
        const std::u16string channel = u"The statement writes on WebMite's second I2C channel (I2C2); ";
        switch (host) {
        case I2CHost::MicroPython:
            notes.push_back(channel + u"the MicroPython form writes on whichever bus i2c was made for");
            break;
        case I2CHost::Arduino:
            notes.push_back(channel + u"the Arduino form writes on Wire, the first bus (a second one, where the "
                                      u"board has it, is Wire1)");
            break;
        case I2CHost::I2CSet:
            notes.push_back(channel + u"i2cset writes on Linux bus " + std::u16string(kLinuxBus) +
                            u", which may not be the bus the chip is on");
            break;
        case I2CHost::WebMite: break;
        }
    }
    return notes;
}

namespace {

// The write of a statement in the panels' form, its address read from the address text alone,
// so that a fault is placed within the text the user typed; nothing for another form.
std::optional<RegisterWrite> panelWrite(std::u16string_view statement)
{
    const std::optional<BuiltStatement> built = splitBuiltStatement(statement);
    if (!built)
        return std::nullopt;
    RegisterWrite write;
    write.pointer = built->pointer;
    write.value = built->value;
    write.address = readAddress(built->address);
    return write;
}

} // namespace

std::u16string statementForHost(I2CHost host, std::u16string_view webmiteStatement)
{
    if (host == I2CHost::WebMite)
        return std::u16string(webmiteStatement);
    if (const std::optional<RegisterWrite> write = panelWrite(webmiteStatement))
        return hostCode(host, *write);
    return hostCode(host, readStatement(webmiteStatement));
}

} // namespace calc
