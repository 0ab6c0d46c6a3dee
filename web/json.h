#pragma once

#include <string>
#include <string_view>

namespace web {

// Writes JSON for the page, in ASCII only: every character beyond it is a \u escape of its
// UTF-16 code unit, so a lone surrogate from a field goes over as it is and JSON.parse gives
// the page back exactly the code units calc/ wrote.
//   JsonWriter().beginObject().key("a").string(u"\u00e9").endObject().take() gives {"a":"\u00e9"}
class JsonWriter {
public:
    JsonWriter &beginObject() { return open('{'); }
    JsonWriter &endObject() { return close('}'); }
    JsonWriter &beginArray() { return open('['); }
    JsonWriter &endArray() { return close(']'); }

    JsonWriter &key(std::string_view name)
    {
        string(name);
        m_text += ':';
        m_afterKey = true;
        return *this;
    }
    JsonWriter &string(std::string_view text) { return string(std::u16string(text.begin(), text.end())); }
    JsonWriter &string(std::u16string_view text)
    {
        separate();
        m_text += '"';
        for (const char16_t c : text) {
            if (c == u'"' || c == u'\\') {
                m_text += '\\';
                m_text += static_cast<char>(c);
            } else if (c >= 0x20 && c < 0x7F) {
                m_text += static_cast<char>(c);
            } else {
                static constexpr char kHex[] = "0123456789abcdef";
                m_text += "\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    m_text += kHex[(c >> shift) & 0xF];
            }
        }
        m_text += '"';
        return *this;
    }
    JsonWriter &number(int value)
    {
        separate();
        m_text += std::to_string(value);
        return *this;
    }
    JsonWriter &boolean(bool value)
    {
        separate();
        m_text += value ? "true" : "false";
        return *this;
    }

    std::string take() { return std::move(m_text); }

private:
    JsonWriter &open(char bracket)
    {
        separate();
        m_text += bracket;
        m_first = true;
        return *this;
    }
    JsonWriter &close(char bracket)
    {
        m_text += bracket;
        m_first = false;
        return *this;
    }
    // A comma before every value but the first in its object or array, and none after a key.
    void separate()
    {
        if (m_afterKey)
            m_afterKey = false;
        else if (!m_first)
            m_text += ',';
        m_first = false;
    }

    std::string m_text;
    bool m_first = true;
    bool m_afterKey = false;
};

} // namespace web
