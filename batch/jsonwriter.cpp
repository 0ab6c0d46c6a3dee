#include "batch/jsonwriter.h"

#include <algorithm>

namespace batch {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendEscape(std::string &out, char16_t unit)
{
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHexDigits[(unit >> shift) & 0xF];
}

void appendString(std::string &out, std::u16string_view text)
{
    out += '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80) {
            switch (unit) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\b':
                out += "\\b";
                break;
            case u'\f':
                out += "\\f";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (unit < 0x20)
                    appendEscape(out, unit);
                else
                    out += static_cast<char>(unit);
            }
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | unit >> 6);
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit < 0xD800 || unit > 0xDFFF) {
            out += static_cast<char>(0xE0 | unit >> 12);
            out += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else if (unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            const char32_t point = 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00);
            out += static_cast<char>(0xF0 | point >> 18);
            out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (point & 0x3F));
        } else {
            appendEscape(out, unit); // no UTF-8 for a lone surrogate
        }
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
