#include "batch/jsonwriter.h"

#include <algorithm>

#include "batch/unicodetext.h"

namespace batch {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUnitEscape(std::string &out, char16_t unit)
{
    constexpr char kHexDigits[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHexDigits[(unit >> shift) & 0xF];
}

// JSON's escapes where JSON needs them, UTF-8 elsewhere: the bytes nlohmann/json's dump()
// writes. Called once a text, dump() made the WebAssembly build's answers take half as long
// again, where every call that may throw passes through JavaScript.
void appendCodePoint(std::string &out, char32_t point)
{
    switch (point) {
    case U'"':
        out += "\\\"";
        return;
    case U'\\':
        out += "\\\\";
        return;
    case U'\b':
        out += "\\b";
        return;
    case U'\f':
        out += "\\f";
        return;
    case U'\n':
        out += "\\n";
        return;
    case U'\r':
        out += "\\r";
        return;
    case U'\t':
        out += "\\t";
        return;
    }
    if (point < 0x20)
        appendUnitEscape(out, static_cast<char16_t>(point));
    else
        appendUtf8(out, point);
}

void appendString(std::string &out, std::u16string_view text)
{
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1]))
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
            appendUnitEscape(out, unit); // no UTF-8 can hold it
        else
            appendCodePoint(out, unit);
    }
    out += '"';
}

} // namespace

JsonValue JsonValue::object(Members members)
{
    std::stable_sort(members.begin(), members.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    JsonValue value;
    value.m_value = Object{std::move(members)};
    return value;
}

JsonValue JsonValue::boolean(bool value)
{
    JsonValue json;
    json.m_value = value;
    return json;
}

std::string JsonValue::compact() const
{
    std::string out;
    write(out);
    return out;
}

void JsonValue::write(std::string &out) const
{
    if (std::holds_alternative<std::monostate>(m_value)) {
        out += "null";
    } else if (const auto *flag = std::get_if<bool>(&m_value)) {
        out += *flag ? "true" : "false";
    } else if (const auto *number = std::get_if<std::int64_t>(&m_value)) {
        out += std::to_string(*number);
    } else if (const auto *text = std::get_if<std::u16string>(&m_value)) {
        appendString(out, *text);
    } else if (const auto *array = std::get_if<Array>(&m_value)) {
        out += '[';
        for (std::size_t i = 0; i < array->size(); ++i) {
            if (i > 0)
                out += ',';
            (*array)[i].write(out);
        }
        out += ']';
    } else {
        const Members &members = std::get<Object>(m_value).members;
        out += '{';
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0)
                out += ',';
            appendString(out, std::u16string(members[i].first.begin(), members[i].first.end()));
            out += ':';
            members[i].second.write(out);
        }
        out += '}';
    }
}

} // namespace batch
