#pragma once

#include <cstdint>
#include <string>

namespace consoledouble {

// One MMBasic value: a 64-bit integer, a double-precision float or a string of bytes.
struct Value {
    enum class Type { Integer, Float, String };

    Type type = Type::Integer;
    std::int64_t integer = 0;
    double number = 0;
    std::string text;

    static Value ofInteger(std::int64_t v);
    static Value ofFloat(double v);
    static Value ofString(std::string v);

    bool isString() const { return type == Type::String; }
    // Raise "Expected a number" for a string.
    double asFloat() const;
    // A float rounds half away from zero, as the firmware's FloatToInt64 does.
    //   Value::ofFloat(2.5).asInteger() gives 3
    std::int64_t asInteger() const;
    // Raise "Expected a string" for a number.
    const std::string &asString() const;
};

} // namespace consoledouble
