#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "batch/jsonreader.h"
#include "tests/support/testtext.h"

namespace {

// Each fault as batch lines have always been told it: velmora-cli answers with
// "not JSON: <text> at offset <n>". The offsets are where the earlier reader stopped,
// sometimes past the character at fault, and once past the end.
struct FaultCase {
    std::string text;
    const char *error;
    std::size_t offset;
};

const FaultCase kFaults[] = {
    {"shunt-current", "illegal value", 1},
    {"", "illegal value", 0},
    {"{\"a\"", "unterminated string", 4},
    {"{\"a", "unterminated string", 4},
    {"{\"a\":\"b\\", "unterminated string", 8},
    {"{\"a\":1", "invalid termination by number", 6},
    {"{\"a\":nul}", "illegal value", 6},
    {"{\"a\":nulx}", "illegal value", 9},
    {"{\"a\":fals}", "illegal value", 6},
    {"{\"a\":,}", "illegal value", 6},
    {"{\"a\":.}", "illegal number", 6},
    {"{\"a\":-}", "illegal number", 6},
    {"{\"a\":1e}", "illegal number", 7},
    {"{\"a\":1e400}", "illegal number", 10},
    {"{\"a\":1e-400}", "illegal number", 11},
    {"{\"a\":1.7976931348623159e308}", "illegal number", 27},
    {"{\"a\":2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618"
     "98982823477228588654633283551779698981993873980053909390631503565951557022639229085839244910518443593180284993"
     "65361525003193704576782492193656236698636584807570015857692699037063119282795585513329278343384093519780155312"
     "46597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506"
     "74017632467360096895134053553745851666113422376667860416215968046191446729184030053005753084904876539171138659"
     "16462395249126236538818796362393732804238910186723484976682350898633885879256283027559956575244555072551893136"
     "90836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125"
     "e-324}",
     "illegal number", 763}, // exactly half the smallest double: rounds to 0
    {"{\"a\":[1 2]}", "missing value separator", 9},
    {"{\"a\":[1 2", "unterminated array", 9},
    {"[1,]", "object is missing after a comma", 4},
    {"{\"a\":\"b\",}", "object is missing after a comma", 10},
    {"{\"a\":}", "object is missing after a comma", 6},
    {"{\"a\":\"\\u12G4\"}", "invalid escape sequence", 10},
    {"{\"a\":\"\\u12\"}", "invalid escape sequence", 10},
    {"{\"a\":\"\\\xc3\xa9\"}", "invalid UTF8 string", 8}, // \ escapes the byte 0xC3 alone
    {"{\"a\":\"\xed\xa0\x80\"}", "invalid UTF8 string", 6}, // a surrogate
    {"{\"a\":\"\xc0\x80\"}", "invalid UTF8 string", 6},     // overlong
    {"{\"a\":\"\xf4\x90\x80\x80\"}", "invalid UTF8 string", 6}, // beyond U+10FFFF
    {"{\"a\":\"\xe2\x82\"}", "invalid UTF8 string", 6},     // cut short
    {"{\"a\":01}", "unterminated object", 7},
    {"{\"a\":\"b\" \"c\":1}", "unterminated object", 10},
    {"\xef\xbb\xbf{", "unterminated object", 4},
    {"{\"a\" 1}", "missing name separator", 6},
    {"{} x", "garbage at the end of the document", 3},
    {std::string(1025, '['), "too deeply nested document", 1025},
    {"{\"a\":[" + std::string(1023, '['), "too deeply nested document", 1029},
};

TEST(JsonReader, NamesEachFaultWhereTheEarlierReaderStopped)
{
    for (const FaultCase &c : kFaults) {
        const batch::JsonDocument document = batch::readJson(c.text);
        EXPECT_EQ(batch::jsonErrorText(document.error), c.error) << c.text.substr(0, 40);
        EXPECT_EQ(document.offset, c.offset) << c.text.substr(0, 40);
        EXPECT_FALSE(document.isObject) << c.text.substr(0, 40);
    }
}

// An object's members as "key=text" for a string and "key" for any other value, in order.
std::vector<std::string> membersOf(const batch::JsonObject &object)
{
    std::vector<std::string> members;
    for (const batch::JsonMember &member : object.members()) {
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
    {"\xef\xbb\xbf{}", {}},
    {" \t{\"b\" : \"1\" ,\r\n\"a\":\"2\"}\r", {"a=2", "b=1"}},
    {"{\"a\":\"1\",\"b\":[],\"a\":\"3\"}", {"a=3", "b"}},
    {"{\"n\":null,\"t\":true,\"f\":false,\"o\":{\"x\":[1,{}]}}", {"f", "n", "o", "t"}},
    // Numbers that convert to a double; the last two are just above half the smallest one,
    // and the largest below what rounds to infinity.
    {"{\"a\":1.,\"b\":.5,\"c\":-0,\"d\":1e-320,\"e\":0e-400,\"f\":-.5E+3,\"g\":1.7976931348623158e308}",
     {"a", "b", "c", "d", "e", "f", "g"}},
    {"{\"a\":2.4703282292062328e-324}", {"a"}},
    // Escapes, raw control characters and an escape JSON does not define (its byte stands).
    {"{\"a\":\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud800\\q\x01\"}", {"a=\"\\/\\u0008\\u000C\\u000A\\u000D\\u0009\\u00E9\\uD800q\\u0001"}},
    {"{\"\xf0\x9f\x98\x80\":\"\xc3\xa9\xef\xbf\xbe\"}", {"\\uD83D\\uDE00=\\u00E9\\uFFFE"}},
    // A byte order mark starting a string without escapes is dropped, with escapes kept; the
    // key still sorts as written.
    {"{\"\xef\xbb\xbf" "a\":\"\xef\xbb\xbf\xef\xbb\xbf" "b\",\"c\":\"\\ufeffd\"}", {"c=\\uFEFFd", "a=\\uFEFFb"}},
    // Keys without escapes sort by code point, keys with escapes among themselves by UTF-16
    // unit: U+E000 comes before U+10000 in the first way, after it in the second.
    {"{\"\\ud800\\udc00\":\"1\",\"\xee\x80\x80\":\"2\"}", {"\\uE000=2", "\\uD800\\uDC00=1"}},
    {"{\"\\ue000\":\"1\",\"\\ud800\\udc00\":\"2\"}", {"\\uD800\\uDC00=2", "\\uE000=1"}},
    {"{\"\":\"1\",\"\\u0000\":\"2\",\"a\\u0000\":\"3\",\"a\":\"4\"}", {"=1", "\\u0000=2", "a=4", "a\\u0000=3"}},
};

TEST(JsonReader, KeepsMembersInKeyOrderTheLastOfEqualKeysWinning)
{
    for (const ObjectCase &c : kObjects) {
        const batch::JsonDocument document = batch::readJson(c.text);
        EXPECT_EQ(document.error, batch::JsonError::None) << c.text << " at " << document.offset;
        EXPECT_TRUE(document.isObject) << c.text;
        EXPECT_EQ(membersOf(document.object), c.members) << c.text;
    }
}

TEST(JsonReader, TellsAnArrayFromAnObject)
{
    const batch::JsonDocument document = batch::readJson("[\"action\"]");
    EXPECT_EQ(document.error, batch::JsonError::None);
    EXPECT_FALSE(document.isObject);
}

// A key is found by the text it was written with: a byte order mark that its text lost still
// counts, so the key seen as "action" is not found as "action".
TEST(JsonReader, FindsKeysAsWritten)
{
    const batch::JsonDocument document =
        batch::readJson("{\"\xef\xbb\xbf" "action\":\"1\",\"\\u00e9\":\"2\",\"\xc3\xa8\":\"3\",\"n\":7}");
    const batch::JsonObject &object = document.object;
    EXPECT_EQ(object.find(u"action"), nullptr);
    ASSERT_NE(object.find(u"\uFEFFaction"), nullptr);
    EXPECT_EQ(object.find(u"\uFEFFaction")->key, u"action");
    ASSERT_NE(object.find(u"\u00e9"), nullptr);
    EXPECT_EQ(object.find(u"\u00e9")->string, u"2");
    ASSERT_NE(object.find(u"\u00e8"), nullptr);
    EXPECT_EQ(object.find(u"\u00e8")->string, u"3");
    ASSERT_NE(object.find(u"n"), nullptr);
    EXPECT_FALSE(object.find(u"n")->string.has_value());
    EXPECT_EQ(object.find(u""), nullptr);
}

} // namespace
