// WebMite's telnet framing, both ways.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/consoledouble/telnetcodec.h"

namespace {

using consoledouble::TelnetCodec;

// Builds a byte string from int values, so bytes above 127, such as 255, can be written as plain
// numbers; each value is narrowed to char in order.
std::string bytes(std::initializer_list<int> values)
{
    std::string text;
    for (const int v : values)
        text += static_cast<char>(v);
    return text;
}

TEST(TelnetCodec, Greeting)
{
    // The whole greeting, including its final zero byte, must match this fixed sequence byte for
    // byte.
    EXPECT_EQ(TelnetCodec::greeting(),
              bytes({255, 251, 3, 255, 253, 3, 255, 251, 1, 255, 253, 34, 255, 254, 34, 0}));
}

TEST(TelnetCodec, EncodeAddsNulAfterCrAndDoublesIac)
{
    EXPECT_EQ(TelnetCodec::encode(" 0\r\n> "), bytes({' ', '0', '\r', 0, '\n', '>', ' '}));
    // A lone 255 byte in the console text goes out as two 255 bytes.
    EXPECT_EQ(TelnetCodec::encode(bytes({'a', 255, 'b'})), bytes({'a', 255, 255, 'b'}));
}

TEST(TelnetCodec, Decode)
{
    struct Row {
        const char *name;
        std::vector<std::string> segments;
        std::string console;
    } const rows[] = {
        {"plain", {"? 1\r"}, "? 1\r"},
        {"CR NUL", {bytes({'?', '\r', 0, 'x'})}, "?\rx"},
        {"CR NUL across segments", {"? 1\r", bytes({0, '\r'})}, "? 1\r\r"},
        {"CR LF kept", {"? 1\r\n"}, "? 1\r\n"},
        {"IAC IAC", {bytes({'a', 255, 255, 'b'})}, bytes({'a', 255, 'b'})},
        // A client's negotiation segment is dropped whole, with anything sent in it.
        {"negotiation dropped", {bytes({255, 253, 1, '?', '1', '\r'}), "? 2\r"}, "? 2\r"},
        {"ctrl-c passes", {"\x03? 1\r"}, "\x03? 1\r"},
    };
    // Each row gets a fresh codec, but that one codec decodes all of the row's segments in order,
    // so state carried from one segment to the next, as in the split CR NUL row, is exercised.
    for (const Row &row : rows) {
        TelnetCodec codec;
        std::string console;
        for (const std::string &segment : row.segments)
            console += codec.decode(segment);
        EXPECT_EQ(console, row.console) << "case=" << row.name;
    }
}

} // namespace
