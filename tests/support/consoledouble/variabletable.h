#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/consoledouble/value.h"

namespace consoledouble {

// A variable as written in a statement: its name in upper case without the type suffix
// (MMBasic compares names so), the suffix if any, and the subscripts.
struct VariableRef {
    std::string name;
    std::optional<Value::Type> suffix; // %, ! or $
    bool brackets = false;             // a(...) or a()
    std::vector<std::int64_t> subscripts; // empty with brackets: a() names the whole array
};

// MMBasic's variables at the prompt, after the firmware's findvar: a plain variable comes into
// being as 0 (or "") when first used, as a float unless its suffix says otherwise; an array
// must be declared with DIM first; subscripts start at 0 (OPTION BASE 0).
class VariableTable {
public:
    // DIM: `type` is the type a DIM INTEGER / DIM ... AS INTEGER gives, which then holds for the
    // name without a suffix too. Raises "A already declared", "Dimensions".
    void declare(const VariableRef &ref, std::optional<Value::Type> type);

    // Raises "A is not declared" for an array never declared, "Index out of bounds",
    // "Array dimensions" for a subscript count that does not fit.
    Value read(const VariableRef &ref);
    void write(const VariableRef &ref, const Value &value);

    // The elements that an I2C transfer sends from or reads into: an array named with empty
    // brackets, from its first element, or with subscripts, from that element on; or a plain
    // variable (one element).
    struct Cells {
        Value::Type type;
        bool array;
        std::vector<Value> *values;
        std::size_t first;
    };
    // An array that was never declared is not found: nothing.
    std::optional<Cells> cells(const VariableRef &ref);

    void clear() { m_variables.clear(); }

private:
    struct Variable {
        Value::Type type;
        bool implied = false; // the type came from DIM ... AS, not from a suffix
        std::vector<std::int64_t> dimensions; // upper bounds; empty for a plain variable
        std::vector<Value> values;
    };
    Variable &find(const VariableRef &ref, bool create);
    static std::size_t cellIndex(const Variable &variable, const VariableRef &ref);

    std::map<std::string, Variable> m_variables;
};

} // namespace consoledouble
