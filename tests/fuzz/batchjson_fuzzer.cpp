// The batch protocol's JSON reader and writer on any input. Read as a line, the input is
// either refused with a fault in plain ASCII at an offset within the line, and nothing else,
// or read with the top object's keys each once and in code point order, every key finding its
// own member; written back with the writer, what was read reads back the same. Read as UTF-16
// code units, the input is also a text, which the writer writes as nlohmann/json's dump() does,
// reading back as the same text, or, when it holds a lone surrogate, as its escape.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "batch/jsonreader.h"
#include "batch/jsonwriter.h"
#include "batch/unicodetext.h"
#include "tests/fuzz/invariant.h"

namespace {

std::u16string subject(std::string_view bytes)
{
    return {bytes.begin(), bytes.end()};
}

bool isPlainAscii(std::string_view text)
{
    for (const char c : text)
        if (c < 0x20 || c > 0x7E)
            return false;
    return !text.empty();
}

// A text's code points as UTF-8 (a lone surrogate as its own value): its bytes sort as its code
// points do.
std::string utf8Of(std::u16string_view key)
{
    std::string utf8;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char16_t unit = key[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < key.size())
            batch::appendUtf8(utf8, 0x10000 + ((unit - 0xD800) << 10) + (key[++i] - 0xDC00));
        else
            batch::appendUtf8(utf8, unit);
    }
    return utf8;
}

// The members written back as one object: each string as a string, any other value as null.
std::string writtenBack(const batch::JsonLine &line)
{
    std::string text = "{";
    for (const batch::JsonMember &member : line.members) {
        if (text.size() > 1)
            text += ',';
        text += batch::JsonValue(member.key).compact();
        text += ':';
        text += member.string ? batch::JsonValue(*member.string).compact() : batch::JsonValue().compact();
    }
    return text + '}';
}

void checkReader(std::string_view text)
{
    const batch::JsonLine line = batch::readJsonLine(text);
    if (line.fault) {
        require(isPlainAscii(line.fault->message), "a fault is named in plain ASCII", subject(text));
        require(line.fault->offset <= text.size(), "a fault lies within the line", subject(text));
        require(!line.isObject && line.members.empty(), "a refused line holds nothing", subject(text));
        return;
    }
    require(line.isObject || line.members.empty(), "only an object has members", subject(text));
    for (std::size_t i = 0; i < line.members.size(); ++i) {
        const batch::JsonMember &member = line.members[i];
        require(i == 0 || utf8Of(line.members[i - 1].key) < utf8Of(member.key),
                "keys once each, in code point order", subject(text));
        require(line.find(member.key) == &member, "a key finds its own member", subject(text));
    }
    if (!line.isObject)
        return;
    const batch::JsonLine again = batch::readJsonLine(writtenBack(line));
    require(!again.fault && again.isObject && again.members.size() == line.members.size(),
            "what was read, written back, reads back", subject(text));
    for (std::size_t i = 0; i < line.members.size(); ++i)
        require(again.members[i].key == line.members[i].key && again.members[i].string == line.members[i].string,
                "what was read, written back, reads back the same", subject(text));
}

void checkWriter(std::string_view bytes)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) | static_cast<std::uint8_t>(bytes[i + 1]) << 8);
    bool loneSurrogate = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
        const bool low = text[i] >= 0xDC00 && text[i] <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        else if (high || low)
            loneSurrogate = true;
    }
    const std::string written = batch::JsonValue::object({{"t", text}}).compact();
    const batch::JsonLine read = batch::readJsonLine(written);
    if (loneSurrogate) {
        require(read.fault && read.fault->message.find("surrogate") != std::string::npos,
                "a lone surrogate is written as its escape", text);
        return;
    }
    require(!read.fault && read.members.size() == 1 && read.members[0].string == text,
            "a text is written as JSON that reads back the same", text);
    require(batch::JsonValue(text).compact() == nlohmann::json(utf8Of(text)).dump(),
            "a text is written as nlohmann/json writes it", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    checkReader(bytes);
    checkWriter(bytes);
    return 0;
}
