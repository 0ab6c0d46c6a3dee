#include "batch/jsonreader.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "batch/unicodetext.h"

namespace batch {

namespace {

// nlohmann/json words a fault as
//   [json.exception.parse_error.101] parse error at line 1, column 4: syntax error while
//   parsing object - unexpected ']'; expected '}'
// a fault inside a token with "; last read: '<the token>'" after it, and a number too large
// for a double as "[json.exception.out_of_range.406] number overflow parsing '1e400'". The
// fault alone is kept: the answer gives the position as an offset, and the token may hold
// bytes that are no UTF-8.
std::string faultText(std::string_view what)
{
    const auto dropThrough = [&](std::string_view mark) {
        if (const std::size_t at = what.find(mark); at != std::string_view::npos)
            what.remove_prefix(at + mark.size());
    };
    dropThrough("] ");
    dropThrough(" - ");
    return std::string(what.substr(0, what.find("; last read: '")));
}

// Collects the members of the object at the top as the parser meets them; values nested
// deeper are only passed over.
class TopObject final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit TopObject(std::size_t lineSize) : m_lineSize(lineSize) {}

    bool null() override { return member(std::nullopt); }
    bool boolean(bool) override { return member(std::nullopt); }
    bool number_integer(number_integer_t) override { return member(std::nullopt); }
    bool number_unsigned(number_unsigned_t) override { return member(std::nullopt); }
    bool number_float(number_float_t, const string_t &) override { return member(std::nullopt); }
    bool string(string_t &text) override { return member(std::move(text)); }
    bool binary(binary_t &) override { return member(std::nullopt); }

    bool start_object(std::size_t) override
    {
        if (m_depth == 0)
            m_isObject = true;
        else
            member(std::nullopt);
        ++m_depth;
        return true;
    }
    bool key(string_t &key) override
    {
        if (m_depth == 1)
            m_key = std::move(key);
        return true;
    }
    bool end_object() override
    {
        --m_depth;
        return true;
    }
    bool start_array(std::size_t) override
    {
        member(std::nullopt);
        ++m_depth;
        return true;
    }
    bool end_array() override
    {
        --m_depth;
        return true;
    }

    // `position` counts the bytes read, the one at fault included, and one more at the end.
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &error) override
    {
        m_fault = JsonFault{faultText(error.what()), std::min(position == 0 ? 0 : position - 1, m_lineSize)};
        return false;
    }

    JsonLine take()
    {
        JsonLine line;
        line.fault = std::move(m_fault);
        if (line.fault)
            return line;
        line.isObject = m_isObject;
        for (auto &[key, string] : m_members)
            line.members.push_back({utf16FromUtf8(key), string ? std::optional(utf16FromUtf8(*string)) : std::nullopt});
        return line;
    }

private:
    // A value met: a member's when it stands directly in the object at the top.
    bool member(std::optional<std::string> string)
    {
        if (m_depth == 1 && m_isObject)
            m_members[m_key] = std::move(string);
        return true;
    }

    std::size_t m_lineSize;
    std::size_t m_depth = 0; // the arrays and objects open around the parser
    bool m_isObject = false;
    std::string m_key;
    // UTF-8 keys in byte order, which is code point order; a later equal key overwrites.
    std::map<std::string, std::optional<std::string>> m_members;
    std::optional<JsonFault> m_fault;
};

} // namespace

const JsonMember *JsonLine::find(std::u16string_view key) const
{
    for (const JsonMember &member : members)
        if (member.key == key)
            return &member;
    return nullptr;
}

JsonLine readJsonLine(std::string_view line)
{
    TopObject top(line.size());
    nlohmann::json::sax_parse(line.begin(), line.end(), &top);
    return top.take();
}

} // namespace batch
