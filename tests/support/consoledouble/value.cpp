#include "tests/support/consoledouble/value.h"

#include <utility>

#include "tests/support/consoledouble/basicerror.h"

namespace consoledouble {
namespace {

// Beyond these a double does not convert to a 64-bit integer.
constexpr double kIntegerLimit = 9223372036854775807.0;

} // namespace

Value Value::ofInteger(std::int64_t v)
{
    Value value;
    value.integer = v;
    return value;
}

Value Value::ofFloat(double v)
{
    Value value;
    value.type = Type::Float;
    value.number = v;
    return value;
}

Value Value::ofString(std::string v)
{
    Value value;
    value.type = Type::String;
    value.text = std::move(v);
    return value;
}

double Value::asFloat() const
{
    if (type == Type::String)
        throw BasicError("Expected a number");
    return type == Type::Integer ? static_cast<double>(integer) : number;
}

std::int64_t Value::asInteger() const
{
    if (type == Type::String)
        throw BasicError("Expected a number");
    if (type == Type::Integer)
        return integer;
    if (!(number > -kIntegerLimit && number < kIntegerLimit))
        throw BasicError("Number too large");
    return static_cast<std::int64_t>(number >= 0 ? number + 0.5 : number - 0.5);
}

const std::string &Value::asString() const
{
    if (type != Type::String)
        throw BasicError("Expected a string");
    return text;
}

} // namespace consoledouble
