#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/consolestream.h"

using console::ConsoleEvent;
using console::ConsoleStream;
using Kind = ConsoleEvent::Kind;

namespace {

std::string shown(const std::vector<ConsoleEvent> &events)
{
    std::string out;
    for (const ConsoleEvent &e : events)
        out += e.kind == Kind::Prompt ? std::string("[prompt]") : (e.kind == Kind::Echo ? "[echo]" : "[line]") + e.text;
    return out;
}

std::vector<ConsoleEvent> fed(std::string_view bytes)
{
    ConsoleStream stream;
    return stream.feed(bytes);
}

// An answer as the WebMite prints it: the echo of the line typed at the prompt, the output,
// a new prompt. Used whole and split at every byte below.
const std::string kTranscript = "\r\n> I2C WRITE 64,0,1,254:?MM.I2C\r\n 0\r\n> ";

} // namespace

TEST(ConsoleStream, TellsLinesPromptsAndEchoesApart)
{
    const std::pair<std::string, std::string> cases[] = {
        {kTranscript, "[line][prompt][echo]I2C WRITE 64,0,1,254:?MM.I2C[line] 0[prompt]"},
        {"> \r\n> ", "[prompt][echo][prompt]"},
        {"hello\nworld\r\n", "[line]hello[line]world"},
        // CR without LF does not end a line; a CR LF split over reads is handled below
        {"a\rb\r\n", "[line]ab"},
        // "> " only at the start of a line is a prompt
        {"x> y\r\n", "[line]x> y"},
        {">\r\n", "[line]>"},
        // an error line is a line
        {"Error : I2C not open\r\n> ", "[line]Error : I2C not open[prompt]"},
        {"", ""},
    };
    for (const auto &[bytes, expected] : cases)
        EXPECT_EQ(shown(fed(bytes)), expected) << "bytes=" << bytes;
}

TEST(ConsoleStream, NoControlCharacterReachesAnEvent)
{
    const std::pair<std::string, std::string> cases[] = {
        // the firmware's keep-alive (show cursor) while idle, and its autowrap setting
        {"\x1b[?25h> \x1b[?7h", "[prompt]"},
        {">\x1b[?25h \r\n", "[prompt][echo]"},
        // colours, cursor moves, erase line; a two-byte escape; a character set choice
        {"\x1b[1;31mred\x1b[0m \x1b[2K\x1b[10C\x1b" "7x\x1b(B\r\n", "[line]red x"},
        // an OSC title, ended by BEL and by ESC backslash
        {"\x1b]0;title\x07ok\x1b]2;t\x1b\\!\r\n", "[line]ok!"},
        // bells, NULs, DEL, form feed, vertical tab dropped; a tab becomes a blank
        {std::string("a\x07\x00\x7f\x0c\x0b\tb\r\n", 10), "[line]a b"},
        // bytes beyond ASCII, C1 controls among them, become question marks
        {"\xb0" "C \x9b" "31m\r\n", "[line]?C ?31m"},
        // the line editor's wrap: " \b" after a character
        {"> ab \bc\r\n", "[prompt][echo]abc"},
        // a backspace at the start of a line takes nothing
        {"\b\bz\r\n", "[line]z"},
        // a broken escape does not eat the line break after it
        {"\x1b[12\r\nnext\r\n", "[line][line]next"},
        {"\x1b]unterminated\r\nnext\r\n", "[line][line]next"},
        // cancel ends a sequence
        {"\x1b[\x18ok\r\n", "[line]ok"},
    };
    for (const auto &[bytes, expected] : cases) {
        const std::vector<ConsoleEvent> events = fed(bytes);
        EXPECT_EQ(shown(events), expected) << "bytes=" << bytes;
        for (const ConsoleEvent &e : events)
            for (const char c : e.text)
                EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "bytes=" << bytes;
    }
}

TEST(ConsoleStream, GivesTheSameEventsHoweverTheReadsSplit)
{
    const std::string noisy = "\r\n> ?MM.I2C\x1b[?25h\r\n 0\r\n\x1b]0;t\x07" "Error : x\r\n> ab \bc\r\n";
    for (const std::string &bytes : {kTranscript, noisy}) {
        const std::string whole = shown(fed(bytes));
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
            for (std::size_t second = cut; second <= bytes.size(); ++second) {
                ConsoleStream stream;
                std::vector<ConsoleEvent> events = stream.feed(bytes.substr(0, cut));
                for (const std::string_view part :
                     {std::string_view(bytes).substr(cut, second - cut), std::string_view(bytes).substr(second)}) {
                    const std::vector<ConsoleEvent> more = stream.feed(part);
                    events.insert(events.end(), more.begin(), more.end());
                }
                EXPECT_EQ(shown(events), whole) << "cuts at " << cut << " and " << second;
            }
        // one byte at a time
        ConsoleStream stream;
        std::vector<ConsoleEvent> events;
        for (const char c : bytes) {
            const std::vector<ConsoleEvent> more = stream.feed(std::string(1, c));
            events.insert(events.end(), more.begin(), more.end());
        }
        EXPECT_EQ(shown(events), whole);
    }
}

TEST(ConsoleStream, HandsOnALineThatNeverEndsInPieces)
{
    ConsoleStream stream;
    const std::vector<ConsoleEvent> events = stream.feed(std::string(ConsoleStream::kLongestLine * 2 + 5, 'x'));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].text.size(), ConsoleStream::kLongestLine);
    const std::vector<ConsoleEvent> rest = stream.feed("\r\n");
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].text, "xxxxx");
}

TEST(ErrorLine, ReadsMMBasicsErrorsAndNothingElse)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Error : I2C not open", "I2C not open"},
        {"Error : Pin not set for I2C2", "Pin not set for I2C2"},
        {"Error: Syntax ", "Syntax"},
        {"Error :", ""},
        {"Errors : 3", "(none)"},
        {" Error : x", "(none)"},
        {"[12] I2C WRITE &H40", "(none)"},
        {" 0", "(none)"},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(console::isErrorLine(line) ? console::errorMessage(line) : "(none)", expected) << "line=" << line;
}
