/*
 * Checks that one register write, given as host, address, second-channel flag, hold-bus flag,
 * pointer and 16-bit value, is turned into each host's code text: the WebMite statement,
 * MicroPython, Arduino Wire calls and an i2cset command line. hostNotes lists what a host's form
 * cannot express. sentBytes reads the bytes back out of the generated text, so byte order can be
 * checked against how the chip assembles its register. statementForHost rewrites a printed WebMite
 * statement for another host and reports address faults at positions within the address text.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "calc/ina226/i2chosts.h"
#include "calc/ina226/registerword.h"
#include "tests/support/testtext.h"

using namespace calc;

namespace {

// Fields run second channel, address, hold bus, pointer, value; the first two writes use channel
// one and end with a stop.
const RegisterWrite kCalibration{false, 0x40, false, 0x05, 0x0A00};
const RegisterWrite kConfiguration{false, 0x41, false, 0x00, 0x4127};
// Both flags set: WebMite shows them as I2C2 and option &H01, and MicroPython and Arduino as a
// write that keeps the bus.
const RegisterWrite kHeldBus{true, 0x4F, true, 0x07, 0x80FF};

struct HostCase {
    I2CHost host;
    RegisterWrite write;
    std::u16string code;
};

// The i2cset rows step across the reserved-address edges: 0x07 and 0x78 need -a, while 0x08 and
// 0x77 do not.
const HostCase kCases[] = {
    {I2CHost::WebMite, kCalibration, u"I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H00"},
    {I2CHost::WebMite, kHeldBus, u"I2C2 WRITE &H4F,&H01,&H03,&H07,&H80,&HFF"},
    {I2CHost::MicroPython, kCalibration, u"i2c.writeto_mem(0x40, 0x05, b'\\x0a\\x00')"},
    {I2CHost::MicroPython, kConfiguration, u"i2c.writeto_mem(0x41, 0x00, b'\\x41\\x27')"},
    {I2CHost::MicroPython, kHeldBus, u"i2c.writeto(0x4f, b'\\x07\\x80\\xff', False)"},
    {I2CHost::Arduino, kCalibration,
     u"Wire.beginTransmission(0x40); Wire.write(0x05); Wire.write(0x0a); Wire.write(0x00); Wire.endTransmission();"},
    {I2CHost::Arduino, kHeldBus,
     u"Wire.beginTransmission(0x4f); Wire.write(0x07); Wire.write(0x80); Wire.write(0xff); "
     u"Wire.endTransmission(false);"},
    {I2CHost::I2CSet, kCalibration, u"i2cset -y 1 0x40 0x05 0x0a 0x00 i"},
    {I2CHost::I2CSet, kConfiguration, u"i2cset -y 1 0x41 0x00 0x41 0x27 i"},
    // i2cset refuses the addresses I2C reserves unless given -a
    {I2CHost::I2CSet, {false, 0x00, false, 0x05, 0x0A00}, u"i2cset -y -a 1 0x00 0x05 0x0a 0x00 i"},
    {I2CHost::I2CSet, {false, 0x07, false, 0x05, 0x0A00}, u"i2cset -y -a 1 0x07 0x05 0x0a 0x00 i"},
    {I2CHost::I2CSet, {false, 0x08, false, 0x05, 0x0A00}, u"i2cset -y 1 0x08 0x05 0x0a 0x00 i"},
    {I2CHost::I2CSet, {false, 0x77, false, 0x05, 0x0A00}, u"i2cset -y 1 0x77 0x05 0x0a 0x00 i"},
    {I2CHost::I2CSet, {false, 0x78, false, 0x05, 0x0A00}, u"i2cset -y -a 1 0x78 0x05 0x0a 0x00 i"},
    {I2CHost::I2CSet, {false, 0x7F, false, 0x05, 0x0A00}, u"i2cset -y -a 1 0x7f 0x05 0x0a 0x00 i"},
};

struct NoteCase {
    I2CHost host;
    RegisterWrite write;
    std::vector<std::u16string> notes;
};

const RegisterWrite kHeldBusFirstChannel{false, 0x40, true, 0x05, 0x0A00};
const RegisterWrite kSecondChannel{true, 0x40, false, 0x05, 0x0A00};
// Ends in "; " so each host's own clause can be appended to it.
const std::u16string kChannel = u"The statement writes on WebMite's second I2C channel (I2C2); ";
const std::u16string kNoStop =
    u"i2cset ends every write with a stop: the statement's option 1 (keep the bus, no stop after the bytes) is not "
    u"kept";

// What each host's form cannot keep of a statement is said, and nothing else.
const NoteCase kNoteCases[] = {
    {I2CHost::WebMite, kHeldBus, {}},
    {I2CHost::MicroPython, kHeldBusFirstChannel, {}},
    {I2CHost::Arduino, kHeldBusFirstChannel, {}},
    {I2CHost::I2CSet, kHeldBusFirstChannel, {kNoStop}},
    {I2CHost::I2CSet, kCalibration, {}},
    {I2CHost::MicroPython, kSecondChannel, {kChannel + u"the MicroPython form writes on whichever bus i2c was made for"}},
    {I2CHost::Arduino, kSecondChannel,
     {kChannel + u"the Arduino form writes on Wire, the first bus (a second one, where the board has it, is Wire1)"}},
    {I2CHost::I2CSet, kHeldBus,
     {kNoStop, kChannel + u"i2cset writes on Linux bus 1, which may not be the bus the chip is on"}},
};

// Notes are compared as an ordered vector, so for i2cset the stop note must come before the
// channel note.
TEST(HostNotes, SayWhatAHostsFormLeavesOut)
{
    for (const NoteCase &c : kNoteCases)
        EXPECT_EQ(hostNotes(c.host, c.write), c.notes) << "code=" << readable(hostCode(c.host, c.write));
}

// The bytes each host puts on the bus after the address byte, in order, read from its code.
std::vector<int> sentBytes(const std::string &code)
{
    std::vector<int> bytes;
    std::smatch m;
    // Takes two hex digits as a number, e.g. "0a" gives 10; std::stoi throws if the text holds no
    // hex digit.
    const auto hexAt = [](const std::string &text) { return std::stoi(text, nullptr, 16); };
    // m[1] is the pointer, m[2] the buffer text; the address is skipped, and the writeto form for
    // a held bus does not match, so it yields no bytes.
    if (std::regex_match(code, m, std::regex(R"(i2c\.writeto_mem\(0x[0-9a-f]{2}, 0x([0-9a-f]{2}), b'(.*)'\))"))) {
        bytes.push_back(hexAt(m[1]));
        const std::string buffer = m[2];
        // Each "\xNN" is four characters, e.g. "\x0a\x00" yields 0x0a then 0x00.
        for (std::size_t at = 0; at + 4 <= buffer.size(); at += 4)
            bytes.push_back(hexAt(buffer.substr(at + 2, 2))); // "\xNN"
    } else if (code.starts_with("Wire.")) {
        // Only Wire.write calls match, so the address in beginTransmission is left out and the
        // bytes come out in call order.
        const std::regex write(R"(Wire\.write\(0x([0-9a-f]{2})\))");
        for (auto it = std::sregex_iterator(code.begin(), code.end(), write); it != std::sregex_iterator(); ++it)
            bytes.push_back(hexAt((*it)[1]));
    } else if (std::regex_match(code, m, std::regex(R"(i2cset -y (?:-a )?1 0x[0-9a-f]{2} 0x([0-9a-f]{2}) (.*) ([a-z]))"))) {
        bytes.push_back(hexAt(m[1]));
        const std::string values = m[2];
        const std::string mode = m[3];
        if (mode == "i") { // I2C block data: each value one byte, in the order given
            // Values are "0xNN" separated by one blank, five characters apart; the last one has no
            // blank, and substr still reaches its two digits.
            for (std::size_t at = 0; at < values.size(); at += 5)
                bytes.push_back(hexAt(values.substr(at + 2, 2)));
        } else if (mode == "w") { // SMBus word data: one 16-bit value, low byte first
            // Drops the "0x", e.g. "0x0a00" gives 0x0A00, which is then pushed as 00h and then
            // 0Ah.
            const int word = hexAt(values.substr(2));
            bytes.push_back(word & 0xFF);
            bytes.push_back(word >> 8);
        }
    }
    // Code in none of these forms gives an empty vector, which the size check below reports.
    return bytes;
}

// The INA226 takes the byte after the pointer as bits 15 to 8 of the register.
int registerTheChipHolds(const std::vector<int> &bytes) { return bytes.at(1) * 256 + bytes.at(2); }

} // namespace

TEST(HostCode, WritesTheSameRegisterWriteForEachHost)
{
    for (const HostCase &c : kCases)
        EXPECT_EQ(hostCode(c.host, c.write), c.code) << "code=" << readable(c.code);
}

TEST(HostCode, WebMiteFormIsThePanelsStatement)
{
    // The WebMite form is exactly what BuildI2CWrite makes from the address text "&H40" and the
    // pointer and byte texts.
    EXPECT_EQ(hostCode(I2CHost::WebMite, kCalibration), BuildI2CWrite(u"&H40", u"05", u"0A", u"00"));
}

TEST(HostCode, EveryHostSendsTheHighByteFirst)
{
    for (const RegisterWrite &write : {kCalibration, kConfiguration}) {
        // WebMite is left out because sentBytes cannot read its statement.
        for (const I2CHost host : {I2CHost::MicroPython, I2CHost::Arduino, I2CHost::I2CSet}) {
            const std::u16string code = hostCode(host, write);
            const std::vector<int> bytes = sentBytes(readable(code));
            // ASSERT ends the test here, so registerTheChipHolds is only given three bytes.
            ASSERT_EQ(bytes.size(), 3u) << readable(code);
            EXPECT_EQ(bytes[0], write.pointer) << readable(code);
            EXPECT_EQ(registerTheChipHolds(bytes), write.value) << readable(code);
        }
    }
    // Why i2cset's word mode is not used: it sends 0A00h as 00h, 0Ah, which the chip holds as 000Ah.
    EXPECT_EQ(registerTheChipHolds(sentBytes("i2cset -y 1 0x40 0x05 0x0a00 w")), 0x000A);
}

TEST(StatementForHost, RewritesWhatAPanelPrinted)
{
    EXPECT_EQ(statementForHost(I2CHost::MicroPython, u"I2C WRITE &H41,&H00,&H03,&H00,&H42,&H49"),
              u"i2c.writeto_mem(0x41, 0x00, b'\\x42\\x49')");
    // WebMite keeps the address exactly as typed, as the panels do.
    EXPECT_EQ(statementForHost(I2CHost::WebMite, u"I2C WRITE x,&H00,&H03,&H05,&H08,&H00"),
              u"I2C WRITE x,&H00,&H03,&H05,&H08,&H00");
    // The decimal address 65, with blanks around it, becomes 0x41; the pointer and bytes are
    // carried over unchanged.
    EXPECT_EQ(statementForHost(I2CHost::Arduino, u"I2C WRITE  65 ,&H00,&H03,&H05,&H08,&H00"),
              u"Wire.beginTransmission(0x41); Wire.write(0x05); Wire.write(0x08); Wire.write(0x00); "
              u"Wire.endTransmission();");
}

// An address text that is no 7-bit number fails with the fault placed within the address text
// as typed, not within the statement built around it.
TEST(StatementForHost, PlacesAnAddressFaultWithinTheAddressText)
{
    // Each address is placed into a full statement, and the character positions in the messages
    // count from 1 within the address text alone, e.g. character 3 of "64,0,3,5,8,0 '" is its
    // first comma.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"zz", u"Expected the address at character 1"},
        {u"0x40", u"'x' at character 2 is not a decimal digit"},
        {u"&H80", u"Address '&H80' at character 1 is outside 0 to 127"},
        {u"&H4 0", u"Blank inside a number at character 4"},
        // once read as part of the statement, this address added bytes of its own
        {u"64,0,3,5,8,0 '", u"Expected the end after the address at character 3"},
        {u"", u"Expected the address at character 1"},
    };
    for (const auto &[address, message] : cases) {
        try {
            statementForHost(I2CHost::I2CSet, u"I2C WRITE " + address + u",&H00,&H03,&H05,&H08,&H00");
            // Reached only if no exception was thrown, so an accepted address counts as a failure.
            ADD_FAILURE() << "address=" << readable(address);
        } catch (const EStatementError &e) {
            EXPECT_EQ(e.message(), message) << "address=" << readable(address);
        }
    }
}

TEST(FindHost, KnowsEachHostByItsOptionValue)
{
    // findHost must return a pointer to the entry inside i2cHosts() itself, and the test expects
    // "WebMite" to match no entry's name.
    for (const HostDef &def : i2cHosts())
        EXPECT_EQ(findHost(def.name), &def);
    EXPECT_EQ(findHost("WebMite"), nullptr);
}
