// The console byte stream with any bytes, read in pieces: the same events however the reads
// split them, only printable ASCII in any event's text, no line longer than the stream hands
// on, and a prompt that carries no text.
// Input: one byte that sets the size of the pieces (1 to 16, and then growing by the same
// step), then the bytes the console sent.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/consolestream.h"
#include "tests/fuzz/invariant.h"

namespace {

std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

std::vector<console::ConsoleEvent> inPieces(std::string_view bytes, std::size_t step)
{
    console::ConsoleStream stream;
    std::vector<console::ConsoleEvent> events;
    std::size_t size = step;
    for (std::size_t at = 0; at < bytes.size(); at += size, size += step) {
        const std::vector<console::ConsoleEvent> more = stream.feed(bytes.substr(at, size));
        events.insert(events.end(), more.begin(), more.end());
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t step = data[0] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);

    console::ConsoleStream whole;
    const std::vector<console::ConsoleEvent> events = whole.feed(bytes);
    const bool same = inPieces(bytes, step) == events;
    require(same, "the events do not depend on how the reads split", same ? u"" : widen(bytes));

    for (const console::ConsoleEvent &event : events) {
        const bool printable = std::all_of(event.text.begin(), event.text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
        require(printable, "an event's text is printable ASCII", printable ? u"" : widen(event.text));
        require(event.text.size() <= console::ConsoleStream::kLongestLine, "no text beyond the longest line");
        if (event.kind == console::ConsoleEvent::Kind::Prompt)
            require(event.text.empty(), "a prompt carries no text", widen(event.text));
        if (console::isErrorLine(event.text))
            require(console::errorMessage(event.text).size() < event.text.size(), "an error's message is in its line",
                    widen(event.text));
    }
    return 0;
}
