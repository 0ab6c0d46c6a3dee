#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

// Why a line is not JSON, in nlohmann/json's words without its position, and the byte (counted
// from 0) where reading stopped: the line's length when the line ended too soon.
struct JsonFault {
    std::string message; // ASCII
    std::size_t offset = 0;
};

// A member of the object at the top of a line: its key and, when the value is a string, the
// string.
struct JsonMember {
    std::u16string key;
    std::optional<std::u16string> string;
};

// One line read as JSON, as far as a batch request needs it.
struct JsonLine {
    std::optional<JsonFault> fault;
    bool isObject = false; // an object at the top; not so for an array, a string or a number
    // The top object's members by key in code point order, each key once: of equal keys the
    // last one written counts. Keys and strings are exactly as written, escapes decoded.
    std::vector<JsonMember> members;

    // The member with exactly this key; nothing when there is none.
    const JsonMember *find(std::u16string_view key) const;
};

// Reads one line of JSON (RFC 8259, UTF-8, a byte order mark allowed before it) with
// nlohmann/json. Besides the grammar it refuses what UTF-16 texts cannot hold or a double
// cannot: invalid UTF-8 and an unpaired surrogate escape in a string, a number beyond the
// double's range. Any other value may stand at the top; nesting has no limit.
//   readJsonLine("{\"b\":\"1\",\"a\":2,\"b\":\"3\"}") holds a (no string) and b = "3"
//   readJsonLine("{\"a\":1") stops with "unexpected end of input; expected '}'" at offset 6
//   readJsonLine("{\"a\":1e400}") stops with "number overflow parsing '1e400'" at offset 9
JsonLine readJsonLine(std::string_view line);

} // namespace batch
