#include <gtest/gtest.h>

#include "batch/jsonwriter.h"

namespace {

struct TextCase {
    std::u16string text;
    const char *written;
};

// Texts as answers carry them: UTF-8, with only the quote, the backslash and the control
// characters escaped, and a lone surrogate (which no UTF-8 can hold) as its escape.
const TextCase kTexts[] = {
    {u"", "\"\""},
    {u"I2C WRITE &H40,&H00", "\"I2C WRITE &H40,&H00\""},
    {u"\"\\/", "\"\\\"\\\\/\""},
    {u"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
    {std::u16string(u"\u0000\u0001\u001f ", 4), "\"\\u0000\\u0001\\u001f \""},
    {u"\u007f\u0080\u00b5\u07ff\u0800\uffff", "\"\x7f\xc2\x80\xc2\xb5\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\""},
    {u"\U0001F600\U0010FFFF", "\"\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\""},
    {u"\xd800x\xdc00", "\"\\ud800x\\udc00\""},
    {u"\xdbff\xd800\xdc00\xdfff", "\"\\udbff\xf0\x90\x80\x80\\udfff\""},
    {u"a\xd83d", "\"a\\ud83d\""},
};

TEST(JsonWriter, WritesTextsAsUtf8EscapingOnlyWhatJsonNeeds)
{
    for (const TextCase &c : kTexts)
        EXPECT_EQ(batch::JsonValue(c.text).compact(), c.written) << c.written;
}

TEST(JsonWriter, SortsAnObjectsKeys)
{
    const batch::JsonValue value = batch::JsonValue::object({
        {"option", batch::JsonValue()},
        {"line", std::int64_t{12}},
        {"fields", batch::JsonValue::Array{batch::JsonValue::object({{"text", u"1"}, {"name", u"Edit1"}}),
                                           batch::JsonValue::Array{}}},
        {"action", u"shunt-current"},
        {"error", std::int64_t{-3}},
    });
    EXPECT_EQ(value.compact(), "{\"action\":\"shunt-current\",\"error\":-3,\"fields\":[{\"name\":\"Edit1\",\"text\":\"1\"},[]],"
                               "\"line\":12,\"option\":null}");
}

TEST(JsonWriter, WritesBooleansApartFromNumbers)
{
    const batch::JsonValue value = batch::JsonValue::Array{
        batch::JsonValue::boolean(true), batch::JsonValue::boolean(false), std::int64_t{1}, std::int64_t{0}};
    EXPECT_EQ(value.compact(), "[true,false,1,0]");
}

} // namespace
