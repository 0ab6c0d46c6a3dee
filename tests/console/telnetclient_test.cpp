/*
 * Checks that TelnetClient separates console text from the telnet negotiation mixed into what it
 * receives, and frames typed text for sending. Each row of kRows goes read by read into a fresh
 * client, and the console text of all reads is compared. Rows whose option or CR NUL straddles two
 * reads therefore test the state the client keeps between calls to received. frame is static and
 * needs no connection.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/telnetclient.h"

namespace {

using namespace std::string_literals;

struct Row {
    const char *name;
    std::vector<std::string> reads; // the socket's reads, in order
    std::string console;
};

// What a WebMite sends when a client connects, its echo, and what a strict server might send.
const std::vector<Row> kRows{
    {"plain text", {"> ?1\r\n 1\r\n"}, "> ?1\r\n 1\r\n"},
    {"WebMite's greeting", {"\xFF\xFB\x03\xFF\xFD\x03\xFF\xFB\x01\xFF\xFD\x22\xFF\xFE\x22"s + '\0' + "> "}, "\0> "s},
    {"an option split between reads", {"\xFF", "\xFB", "\x01> "}, "> "},
    {"options no console needs", {"\xFF\xFB\x18\xFF\xFD\x1F"}, ""},
    {"WONT and DONT", {"\xFF\xFC\x01\xFF\xFE\x01x"}, "x"},
    {"a doubled IAC is the byte FFh", {"a\xFF\xFF" "b"}, "a\xFF" "b"},
    {"CR NUL is a carriage return", {"1\r"s + '\0' + "\n"}, "1\r\n"},
    {"CR NUL split between reads", {"1\r", "\0\n"s}, "1\r\n"},
    {"a subnegotiation is skipped whole", {"\xFF\xFA\x18\x01\xFF\xF0" "ok"}, "ok"},
    {"other commands are dropped", {"\xFF\xF1" "ok\xFF\xF9"}, "ok"},
};

TEST(TelnetClient, SplitsTheConsoleFromItsOptions)
{
    for (const Row &row : kRows) {
        // A new client per row, so a sequence left unfinished by one row cannot swallow the next
        // row's bytes.
        console::TelnetClient client;
        std::string console;
        for (const std::string &read : row.reads)
            console += client.received(read);
        EXPECT_EQ(console, row.console) << row.name;
    }
}

TEST(TelnetClient, FramesWhatIsTyped)
{
    EXPECT_EQ(console::TelnetClient::frame("?MM.I2C\r"), "?MM.I2C\r"s + '\0');
    EXPECT_EQ(console::TelnetClient::frame("\x03"), "\x03");
    EXPECT_EQ(console::TelnetClient::frame("a\xFF" "b"), "a\xFF\xFF" "b");
}

} // namespace
