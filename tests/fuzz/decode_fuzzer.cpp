// decode with any text and any options: a byte pair or statement that reads gives the
// register it names and a statement that reads back as the same write; every host's code for
// it sends the pointer and then the value's high byte first (i2cset with -a exactly for the
// addresses it reserves), and keeps option 1 and the second channel or notes that it does not.
// Text that does not read fails
// with a message that names a character of the text (or the one just after its end).
// Input: a separator byte, a host byte, then lines: text, register, address, shunt (an empty
// line leaves that option out).

#include <cstdint>
#include <regex>
#include <string>

#include "calc/ina226/decode.h"
#include "calc/number/formatsettings.h"
#include "calc/ina226/i2chosts.h"
#include "calc/ina226/statementdecoder.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"

namespace {

std::string ascii(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// A message that names a character names one from 1 to the text's length plus one.
void requirePosition(std::u16string_view message, std::u16string_view text)
{
    const std::string m = ascii(message);
    std::smatch match;
    if (!std::regex_search(m, match, std::regex("character ([0-9]+)")))
        return;
    const unsigned long position = std::stoul(match[1]);
    require(position >= 1 && position <= text.size() + 1, "the named character is in the text", message);
}

// The bytes an i2cset block write sends after the address, and -a exactly where i2cset would
// refuse the address without it (outside 0x08 to 0x77).
void requireHighByteFirst(const calc::RegisterWrite &write)
{
    const std::string code = ascii(calc::hostCode(calc::I2CHost::I2CSet, write));
    std::smatch match;
    require(std::regex_match(code, match, std::regex(R"(i2cset -y (-a )?1 0x(..) 0x(..) 0x(..) 0x(..) i)")),
            "i2cset writes an I2C block", calc::hostCode(calc::I2CHost::I2CSet, write));
    require(std::stoi(match[2], nullptr, 16) == write.address
                && match[1].matched == (write.address < 0x08 || write.address > 0x77),
            "i2cset is given -a for a reserved address, and only then", calc::hostCode(calc::I2CHost::I2CSet, write));
    require(std::stoi(match[3], nullptr, 16) == write.pointer
                && std::stoi(match[4], nullptr, 16) * 256 + std::stoi(match[5], nullptr, 16) == write.value,
            "i2cset sends the pointer, then the high byte", calc::hostCode(calc::I2CHost::I2CSet, write));
}

// Nothing a statement says is lost without a word: each host's form keeps option 1 (no stop)
// and the second channel, or a note says it does not; with neither there is no note.
void requireNothingDroppedSilently(const calc::RegisterWrite &write)
{
    for (const calc::HostDef &host : calc::i2cHosts()) {
        const std::string code = ascii(calc::hostCode(host.host, write));
        std::string notes;
        for (const std::u16string &note : calc::hostNotes(host.host, write))
            notes += ascii(note) + '\n';
        if (write.keepBus)
            require(code.find(",&H01,") != std::string::npos || code.find("False)") != std::string::npos
                        || code.find("(false)") != std::string::npos || notes.find("option 1") != std::string::npos,
                    "option 1 is kept or noted", calc::hostCode(host.host, write));
        if (write.secondChannel)
            require(code.starts_with("I2C2 ") || notes.find("(I2C2)") != std::string::npos,
                    "the second channel is kept or noted", calc::hostCode(host.host, write));
        if (!write.keepBus && !write.secondChannel)
            require(notes.empty(), "a note only for what is dropped", calc::hostCode(host.host, write));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    calc::DecodeRequest request;
    request.settings = input.settings();
    const std::u16string hostLine = input.line();
    request.host = calc::i2cHosts()[hostLine.size() % calc::i2cHosts().size()].host;
    request.text = input.line();
    request.registerText = input.optionLine();
    request.addressText = input.optionLine();
    request.shuntText = input.optionLine();

    try {
        const calc::ToolReport report = calc::decode(request);
        require(report.lines.size() >= 4 && report.lines.back().key == "statement", "a report ends in its statement",
                request.text);
    } catch (const calc::ECalcError &e) {
        // The text's own faults are checked below; an option's count from the option's start.
        require(!e.message().empty(), "a failure says why", request.text);
    }

    // Whatever a statement reads as, its WebMite form reads back as the same write.
    try {
        const calc::RegisterWrite write = calc::readStatement(request.text);
        const std::u16string again = calc::hostCode(calc::I2CHost::WebMite, write);
        require(calc::readStatement(again) == write, "the WebMite form reads back as the same write", again);
        requireHighByteFirst(write);
        requireNothingDroppedSilently(write);
    } catch (const calc::EStatementError &e) {
        requirePosition(e.message(), request.text);
    }
    return 0;
}
