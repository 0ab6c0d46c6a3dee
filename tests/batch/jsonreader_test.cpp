#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch/jsonreader.h"
#include "tests/support/testtext.h"

namespace {

// velmora-cli answers a line that is no JSON with "not JSON: <message> at offset <n>": the
// byte where reading stopped, counted from 0, or the line's length when it ended too soon.
struct FaultCase {
    std::string text;
    const char *message;
    std::size_t offset;
};

const FaultCase kFaults[] = {
    {"shunt-current", "invalid literal", 0},
    {"{\"action\":\"shunt-current\"", "unexpected end of input; expected '}'", 25},
    {"{\"a\":\"b", "invalid string: missing closing quote", 7},
    {"{\"a\":nul}", "invalid literal", 8},
    {"{\"a\":01}", "unexpected number literal; expected '}'", 6},
    {"{\"a\":1.}", "invalid number; expected digit after '.'", 7},
    {"{\"a\":.5}", "invalid literal", 5},
    {"{\"a\" 1}", "unexpected number literal; expected ':'", 5},
    {"{\"a\":\"b\",}", "unexpected '}'; expected string literal", 9},
    {"[1,]", "unexpected ']'; expected '[', '{', or a literal", 3},
    {"{\"a\":[1 2]}", "unexpected number literal; expected ']'", 8},
    {"{} x", "invalid literal", 3},
    {"{}\xef\xbb\xbf", "invalid literal", 2}, // a byte order mark only at the start
    // Numbers beyond a double's range; below it they read as 0.
    {"{\"a\":1e400}", "number overflow parsing '1e400'", 9},
    {"{\"a\":-1.8e308}", "number overflow parsing '-1.8e308'", 12},
    // Texts that UTF-16 cannot hold, and escapes JSON does not define.
    {"{\"a\":\"\xff\"}", "invalid string: ill-formed UTF-8 byte", 6},
    {"{\"a\":\"\xc0\x80\"}", "invalid string: ill-formed UTF-8 byte", 6},         // overlong
    {"{\"a\":\"\xed\xa0\x80\"}", "invalid string: ill-formed UTF-8 byte", 7},     // a surrogate
    {"{\"a\":\"\xf4\x90\x80\x80\"}", "invalid string: ill-formed UTF-8 byte", 7}, // beyond U+10FFFF
    {"{\"a\":\"\xe2\x82\"}", "invalid string: ill-formed UTF-8 byte", 8},         // cut short
    {"{\"\xe9\":1}", "invalid string: ill-formed UTF-8 byte", 3},                   // in a key
    {"{\"a\":\"\\ud800\"}", "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF", 12},
    {"{\"a\":\"\\udc00\"}", "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF", 11},
    {"{\"a\":\"\\u12G4\"}", "invalid string: '\\u' must be followed by 4 hex digits", 10},
    {"{\"a\":\"\\q\"}", "invalid string: forbidden character after backslash", 7},
    {"{\"a\":\"\x01\"}", "invalid string: control character U+0001 (SOH) must be escaped to \\u0001", 6},
    {"{\"a\":\"\t\"}", "invalid string: control character U+0009 (HT) must be escaped to \\u0009 or \\t", 6},
    {std::string("{\"a\":\"\0\"}", 9), "invalid string: control character U+0000 (NUL) must be escaped to \\u0000", 6},
};

TEST(JsonReader, NamesEachFaultAndWhereReadingStopped)
{
    for (const FaultCase &c : kFaults) {
        const batch::JsonLine line = batch::readJsonLine(c.text);
        ASSERT_TRUE(line.fault.has_value()) << c.text;
        EXPECT_EQ(line.fault->message, c.message) << c.text;
        EXPECT_EQ(line.fault->offset, c.offset) << c.text;
        EXPECT_FALSE(line.isObject) << c.text;
        EXPECT_TRUE(line.members.empty()) << c.text;
    }
}

// An object's members as "key=text" for a string and "key" for any other value, in order.
std::vector<std::string> membersOf(const batch::JsonLine &line)
{
    std::vector<std::string> members;
    for (const batch::JsonMember &member : line.members) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal + string.
        std::string text = readable(member.key);
        if (member.string) {
            text += '=';
            text += readable(*member.string);
        }
        members.push_back(std::move(text));
    }
    return members;
}

struct ObjectCase {
    const char *text;
    std::vector<std::string> members;
};

const ObjectCase kObjects[] = {
    {"{}", {}},
    {"\xef\xbb\xbf{\"a\":\"1\"}", {"a=1"}},
    {" \t{\"b\" : \"1\" ,\r\n\"a\":\"2\"}\r", {"a=2", "b=1"}},
    // Of equal keys the last counts, whatever its kind of value.
    {"{\"a\":\"1\",\"b\":[],\"a\":\"3\"}", {"a=3", "b"}},
    {"{\"a\":\"1\",\"a\":2}", {"a"}},
    // Values of other kinds are there, without a string; what they hold is passed over.
    {"{\"n\":null,\"t\":true,\"f\":false,\"o\":{\"x\":[1,{\"y\":\"2\"}]},\"s\":\"\"}", {"f", "n", "o", "s=", "t"}},
    {"{\"a\":-0,\"b\":1e-400,\"c\":-0.5e3,\"d\":1.7976931348623157e308,\"e\":18446744073709551616}",
     {"a", "b", "c", "d", "e"}},
    // Escapes decoded; a byte order mark in a text is a character like any other.
    {"{\"a\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\\u0000\"}",
     {"a=\"\\/\\u0008\\u000C\\u000A\\u000D\\u0009\\u00E9\\uD83D\\uDE00\\u0000"}},
    {"{\"\xef\xbb\xbf" "a\":\"\xef\xbb\xbf" "b\",\"c\":\"\\ufeffd\"}", {"c=\\uFEFFd", "\\uFEFFa=\\uFEFFb"}},
    // Keys in code point order, escaped or not: U+E000 before U+1F600, "" before U+0000.
    {"{\"\\ud83d\\ude00\":\"1\",\"\xee\x80\x80\":\"2\",\"\\u0000\":\"3\",\"\":\"4\",\"a\\u0000\":\"5\",\"a\":\"6\"}",
     {"=4", "\\u0000=3", "a=6", "a\\u0000=5", "\\uE000=2", "\\uD83D\\uDE00=1"}},
};

TEST(JsonReader, KeepsTheTopObjectsMembersInKeyOrder)
{
    for (const ObjectCase &c : kObjects) {
        const batch::JsonLine line = batch::readJsonLine(c.text);
        EXPECT_FALSE(line.fault.has_value()) << c.text << ": " << line.fault->message;
        EXPECT_TRUE(line.isObject) << c.text;
        EXPECT_EQ(membersOf(line), c.members) << c.text;
    }
}

TEST(JsonReader, TellsOtherValuesAtTheTopFromAnObject)
{
    for (const char *text : {"[\"action\"]", "[{\"action\":\"x\"}]", "\"action\"", "7", "null"}) {
        const batch::JsonLine line = batch::readJsonLine(text);
        EXPECT_FALSE(line.fault.has_value()) << text;
        EXPECT_FALSE(line.isObject) << text;
        EXPECT_TRUE(line.members.empty()) << text;
    }
}

// Nesting is read without recursion, so a line of many brackets costs memory, not the stack.
TEST(JsonReader, ReadsNestingOfAnyDepth)
{
    constexpr std::size_t kDepth = 1'000'000;
    const std::string nested = "{\"a\":" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}";
    const batch::JsonLine line = batch::readJsonLine(nested);
    EXPECT_FALSE(line.fault.has_value());
    EXPECT_EQ(membersOf(line), std::vector<std::string>{"a"});

    const batch::JsonLine unclosed = batch::readJsonLine(std::string(kDepth, '['));
    ASSERT_TRUE(unclosed.fault.has_value());
    EXPECT_EQ(unclosed.fault->offset, kDepth);
}

TEST(JsonReader, FindsAKeyExactlyAsWritten)
{
    const batch::JsonLine line =
        batch::readJsonLine("{\"\xef\xbb\xbf" "action\":\"1\",\"\\u00e9\":\"2\",\"e\\u0301\":\"3\",\"n\":7}");
    EXPECT_EQ(line.find(u"action"), nullptr);
    ASSERT_NE(line.find(u"\uFEFFaction"), nullptr);
    EXPECT_EQ(line.find(u"\uFEFFaction")->string, u"1");
    ASSERT_NE(line.find(u"\u00e9"), nullptr);
    EXPECT_EQ(line.find(u"\u00e9")->string, u"2"); // no normalisation: e and U+0301 is another key
    ASSERT_NE(line.find(u"e\u0301"), nullptr);
    EXPECT_EQ(line.find(u"e\u0301")->string, u"3");
    ASSERT_NE(line.find(u"n"), nullptr);
    EXPECT_FALSE(line.find(u"n")->string.has_value());
    EXPECT_EQ(line.find(u""), nullptr);
}

} // namespace
