#include "tests/support/consoledouble/variabletable.h"

#include "tests/support/consoledouble/basicerror.h"

namespace consoledouble {
namespace {

// The firmware's MAXDIM.
constexpr std::size_t kMostDimensions = 5;
// The Pico's memory holds no more elements than this (100000 integers are 800 KB).
constexpr std::int64_t kLargestArray = 100000;
// A variable without a suffix or a DIM ... AS is a float (DefaultType).
constexpr Value::Type kDefaultType = Value::Type::Float;

Value zeroOf(Value::Type type)
{
    switch (type) {
    case Value::Type::Integer:
        return Value::ofInteger(0);
    case Value::Type::Float:
        return Value::ofFloat(0);
    case Value::Type::String:
        break;
    }
    return Value::ofString("");
}

std::string named(const VariableRef &ref, const char *what)
{
    std::string message = ref.name;
    message += what;
    return message;
}

// A value stored into a variable of this type, converted as an assignment converts it.
Value converted(const Value &value, Value::Type type)
{
    switch (type) {
    case Value::Type::Integer:
        return Value::ofInteger(value.asInteger());
    case Value::Type::Float:
        return Value::ofFloat(value.asFloat());
    case Value::Type::String:
        break;
    }
    return Value::ofString(value.asString());
}

} // namespace

void VariableTable::declare(const VariableRef &ref, std::optional<Value::Type> type)
{
    if (m_variables.count(ref.name) != 0)
        throw BasicError(named(ref, " already declared"));
    if (ref.suffix && type && *ref.suffix != *type)
        throw BasicError("Conflicting variable type");
    if (ref.subscripts.size() > kMostDimensions || (ref.brackets && ref.subscripts.empty()))
        throw BasicError("Dimensions");
    Variable variable;
    variable.type = ref.suffix ? *ref.suffix : type.value_or(kDefaultType);
    variable.implied = !ref.suffix && type;
    std::size_t count = 1;
    for (const std::int64_t upper : ref.subscripts) {
        // an array holds at least two elements
        if (upper <= 0 || upper > kLargestArray)
            throw BasicError("Dimensions");
        variable.dimensions.push_back(upper);
        count *= static_cast<std::size_t>(upper) + 1;
        if (count > static_cast<std::size_t>(kLargestArray)) // checked at each step, so the product cannot wrap around
            throw BasicError("Not enough memory");
    }
    variable.values.assign(count, zeroOf(variable.type));
    m_variables.emplace(ref.name, std::move(variable));
}

VariableTable::Variable &VariableTable::find(const VariableRef &ref, bool create)
{
    auto it = m_variables.find(ref.name);
    if (it == m_variables.end()) {
        if (ref.brackets || !create)
            throw BasicError(named(ref, " is not declared"));
        Variable variable;
        variable.type = ref.suffix.value_or(kDefaultType);
        variable.values.push_back(zeroOf(variable.type));
        it = m_variables.emplace(ref.name, std::move(variable)).first;
    }
    Variable &variable = it->second;
    if (ref.brackets != !variable.dimensions.empty())
        throw BasicError("Array dimensions");
    // A name without a suffix means the default type or the type DIM ... AS gave it.
    const bool typeFits = ref.suffix ? *ref.suffix == variable.type : (variable.implied || variable.type == kDefaultType);
    if (!typeFits)
        throw BasicError(named(ref, " already declared"));
    return variable;
}

std::size_t VariableTable::cellIndex(const Variable &variable, const VariableRef &ref)
{
    if (variable.dimensions.empty())
        return 0;
    if (ref.subscripts.size() != variable.dimensions.size())
        throw BasicError("Array dimensions");
    std::size_t index = 0;
    std::size_t stride = 1;
    for (std::size_t i = 0; i < ref.subscripts.size(); ++i) {
        const std::int64_t subscript = ref.subscripts[i];
        if (subscript < 0 || subscript > variable.dimensions[i])
            throw BasicError("Index out of bounds");
        // the first subscript varies fastest, as in the firmware's layout
        index += static_cast<std::size_t>(subscript) * stride;
        stride *= static_cast<std::size_t>(variable.dimensions[i]) + 1;
    }
    return index;
}

Value VariableTable::read(const VariableRef &ref)
{
    Variable &variable = find(ref, true);
    return variable.values[cellIndex(variable, ref)];
}

void VariableTable::write(const VariableRef &ref, const Value &value)
{
    Variable &variable = find(ref, true);
    Value stored = converted(value, variable.type);
    if (stored.isString() && stored.text.size() > 255)
        throw BasicError("String too long");
    variable.values[cellIndex(variable, ref)] = std::move(stored);
}

std::optional<VariableTable::Cells> VariableTable::cells(const VariableRef &ref)
{
    if (ref.brackets && m_variables.count(ref.name) == 0)
        return std::nullopt;
    Variable &variable = find(ref, true);
    const std::size_t first = ref.subscripts.empty() ? 0 : cellIndex(variable, ref);
    return Cells{variable.type, !variable.dimensions.empty(), &variable.values, first};
}

} // namespace consoledouble
