#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

// Why a text is no JSON, as the reader names it in "not JSON: <text> at offset <n>".
enum class JsonError {
    None,
    UnterminatedObject,
    MissingNameSeparator,
    UnterminatedArray,
    MissingValueSeparator,
    IllegalValue,
    TerminationByNumber,
    IllegalNumber,
    IllegalEscapeSequence,
    IllegalUtf8String,
    UnterminatedString,
    MissingObject,
    DeepNesting,
    GarbageAtEnd,
};

// "illegal value", "unterminated string", ...
std::string_view jsonErrorText(JsonError error);

// One member of a JSON object: its key and, when the value is a string, the string. Texts
// are UTF-16, lone surrogates from \u escapes included. A string written without escapes
// loses a byte order mark at its start (U+FEFF), as the earlier reader's strings did.
struct JsonMember {
    std::u16string key;
    // The key as it sorts and is looked up: as written, byte order mark included. One written
    // with an escape sorts by UTF-16 code units against other such keys, one written without
    // by code points. The order of a request's keys decides which fault of a line is named
    // first, so it is kept exactly.
    std::u16string storedKey;
    bool keyEscaped = false;
    std::optional<std::u16string> string;
};

// An object's members in key order, each key once (the last of equal keys wins).
class JsonObject {
public:
    JsonObject() = default;
    explicit JsonObject(std::vector<JsonMember> members);

    const std::vector<JsonMember> &members() const { return m_members; }
    // The member with this key; nothing when it has none. Found by binary search in the
    // members' order, as batch mode always looked keys up: where that order is not strict
    // (escaped keys beyond U+FFFF among keys from U+E000 to U+FFFF written without escapes),
    // a key that is there may not be found.
    const JsonMember *find(std::u16string_view key) const;

private:
    std::vector<JsonMember> m_members;
};

struct JsonDocument {
    JsonError error = JsonError::None;
    std::size_t offset = 0; // the byte at which reading stopped, when there is an error
    bool isObject = false;  // an object at the top; else an array, or nothing on an error
    JsonObject object;
};

// Reads one JSON text (an object or an array at the top, UTF-8, optionally after a byte order
// mark). Velmora-cli's batch mode read its lines with Qt's QJsonDocument until the protocol
// moved out of Qt; scripts see the same answers, so the faults, their offsets, the values it
// accepts and the order and lookup of an object's keys are exactly what that reader gave:
//   readJson("{\"a\":\"b\"}") holds the member a with the string "b"
//   readJson("{\"a\":1") stops with TerminationByNumber at offset 6
//   readJson("{\"a\":\"b\"") stops with UnterminatedString at offset 8: a string must not
//     end the text
//   readJson("{\"a\":1e400}") stops with IllegalNumber at offset 10: a number must be finite
//     as a double, and not a nonzero number that rounds to 0.
JsonDocument readJson(std::string_view text);

} // namespace batch
