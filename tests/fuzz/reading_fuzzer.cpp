// The reading model with any texts: it either fails with a message or gives every register
// within what the chip can hold, each shown as its 16-bit pattern and its value.
// Input: a separator byte, then lines: current, bus, shunt, calibration (an empty shunt or
// calibration line leaves it out).

#include <cstdint>
#include <regex>
#include <string>

#include "calc/number/formatsettings.h"
#include "calc/ina226/readingmodel.h"
#include "tests/fuzz/fuzzinput.h"
#include "tests/fuzz/invariant.h"

namespace {

void requireRegister(const calc::ToolReport &report, const std::string &key, long low, long high)
{
    const std::u16string text = report.text(key);
    const std::string ascii(text.begin(), text.end());
    std::smatch match;
    require(std::regex_match(ascii, match, std::regex(R"(([0-9A-F]{4})h \((-?[0-9]+)\))")),
            "a register shows its pattern and its value", text);
    const long value = std::stol(match[2]);
    require(value >= low && value <= high, "a register holds what the chip can", text);
    require((value & 0xFFFF) == std::stol(match[1], nullptr, 16), "the pattern is the value's 16 bits", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    calc::ReadingRequest request;
    request.settings = input.settings();
    request.current = input.line();
    request.bus = input.line();
    request.shunt = input.optionLine();
    request.calibration = input.optionLine();
    try {
        const calc::ToolReport report = calc::modelReading(request);
        requireRegister(report, "calibration", 1, 32767);
        requireRegister(report, "shunt-voltage-register", -32768, 32767);
        requireRegister(report, "bus-voltage-register", 0, 32767);
        requireRegister(report, "current-register", -32768, 32767);
        // |current| x bus / 20000 with both at their ends: 32768 x 32767 / 20000
        requireRegister(report, "power-register", 0, 53685);
    } catch (const calc::ECalcError &e) {
        require(!e.message().empty(), "a failure says why", request.current);
    }
    return 0;
}
