#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace batch {

// A JSON value to write: null, a boolean, an integer, a UTF-16 text, an array or an object.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Members = std::vector<std::pair<std::string, JsonValue>>; // keys are ASCII

    JsonValue() = default; // null
    JsonValue(std::int64_t number) : m_value(number) {}
    JsonValue(const char16_t *text) : m_value(std::u16string(text)) {}
    JsonValue(const std::u16string &text) : m_value(text) {}
    JsonValue(std::u16string_view text) : m_value(std::u16string(text)) {}
    JsonValue(Array array) : m_value(std::move(array)) {}

    static JsonValue object(Members members);
    static JsonValue boolean(bool value); // a factory: an integer must never turn into one

    // One line of compact JSON without a line break, as nlohmann/json's dump() writes it: an
    // object's keys in byte order, whatever order they were given in; texts in UTF-8 with only
    // the quote, the backslash and the control characters below 0x20 escaped (\b \f \n \r \t
    // by name, the others as \u00xx). A lone surrogate, which UTF-8 cannot hold (a text cut
    // inside a pair), is written as its \udxxx escape, so that a reader gets the same UTF-16
    // text.
    //   JsonValue::object({{"b", JsonValue()}, {"a", u"\u00e9\"\x01"}}) gives
    //   {"a":"é\"\u0001","b":null}
    std::string compact() const;

private:
    struct Object {
        Members members;
    };
    void write(std::string &out) const;

    std::variant<std::monostate, bool, std::int64_t, std::u16string, Array, Object> m_value;
};

} // namespace batch
