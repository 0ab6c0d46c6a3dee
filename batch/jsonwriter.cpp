#include "batch/jsonwriter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "batch/unicodetext.h"

namespace batch {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-8 between quotes, escaped by nlohmann/json.
void appendEscaped(std::string &out, std::string utf8)
{
    const std::string quoted = nlohmann::json(std::move(utf8)).dump();
    out.append(quoted, 1, quoted.size() - 2);
}

void appendString(std::string &out, std::u16string_view text)
{
    out += '"';
    std::string run; // UTF-8 since the last lone surrogate
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(run, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendEscaped(out, std::move(run));
            run.clear();
            constexpr char kHexDigits[] = "0123456789abcdef";
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(unit >> shift) & 0xF];
        } else {
            appendUtf8(run, unit);
        }
    }
    appendEscaped(out, std::move(run));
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
