// The console session with any answer from the Pico, read in pieces, the clock running on:
// a write request always ends (no deadline left pending, nothing busy), a failure always says
// why, no Ctrl-C goes out (a program that may run is never stopped unasked), and the
// statement goes out only after the Pico printed an INA226's IDs (lines of
// numbers ending in 84 73 and 34 96, 5449h and 2260h byte by byte, as a terminal shows them):
// no answer that is not one gets a register written.
// Input: one byte that sets the size of the pieces (1 to 32), one that sets the milliseconds
// between them (0 to 255), then the bytes the Pico sent.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/basiclines.h"
#include "console/consolestream.h"
#include "console/session.h"
#include "tests/fuzz/invariant.h"

namespace {

constexpr std::u16string_view kStatement = u"I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00";

std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t piece = data[0] % 32 + 1;
    const console::Millis pause = data[1];
    const std::string_view answer(reinterpret_cast<const char *>(data + 2), size - 2);

    console::Session session;
    session.write(kStatement, console::I2CPins{0, 1}, false, 0);
    std::string sent = session.takeOutgoing();
    console::Millis now = 0;
    for (std::size_t at = 0; at < answer.size(); at += piece) {
        now += pause;
        session.tick(now);
        session.received(answer.substr(at, piece), now);
        sent += session.takeOutgoing();
    }
    // However it stands, time running on ends it.
    for (int i = 0; i < 100 && session.deadline(); ++i) {
        now = std::max(now, *session.deadline());
        session.tick(now);
        sent += session.takeOutgoing();
    }
    const bool ended = !session.busy() && !session.deadline();
    require(ended, "a request ends when the Pico stops answering", ended ? u"" : widen(answer));

    require(sent.find('\x03') == std::string::npos, "no Ctrl-C unless the user asks for one");
    const std::string statement(kStatement.begin(), kStatement.end());
    if (sent.find(statement) != std::string::npos) {
        // The answer as a terminal shows it, control characters and escape sequences gone:
        // a line of numbers ending in each ID's bytes.
        bool manufacturer = false;
        bool die = false;
        console::ConsoleStream stream;
        for (const console::ConsoleEvent &event : stream.feed(answer)) {
            const std::optional<std::vector<long>> numbers = console::numbersOf(event.text);
            if (!numbers || numbers->size() < 2)
                continue;
            const long high = (*numbers)[numbers->size() - 2];
            const long low = numbers->back();
            manufacturer = manufacturer || (high == 0x54 && low == 0x49);
            die = die || (high == 0x22 && low == 0x60);
        }
        const bool identified = manufacturer && die;
        require(identified, "the statement goes out only after the Pico printed an INA226's IDs",
                identified ? u"" : widen(answer));
    }
    for (const console::Result &result : session.takeResults())
        require(result.ok() || !result.message.empty(), "a failure says why");
    return 0;
}
