#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/support/consoledouble/value.h"
#include "tests/support/consoledouble/variabletable.h"

namespace consoledouble {

// What an expression can read besides its literals.
struct ExpressionEnvironment {
    VariableTable &variables;
    std::int64_t mmI2c; // MM.I2C: the status of the last I2C transfer
};

// MMBasic expressions over one statement's text: decimal, &H, &O and &B numbers (integers
// unless written with a point or an exponent), "strings", variables and array elements,
// MM.I2C and HEX$(); the operators ^, * / \ MOD, + -, << >>, comparisons, AND, OR, XOR and
// NOT, with integer arithmetic where both sides are integers and / giving a float.
class Expression {
public:
    Expression(std::string_view text, ExpressionEnvironment environment);

    // One expression from the current place; raises "Syntax" and the operators' errors.
    Value next();
    // A variable reference from the current place (for DIM, assignments and I2C buffers);
    // `emptyBrackets` allows a() for a whole array.
    VariableRef nextVariable(bool emptyBrackets);

    bool atEnd();
    // The next character, spaces skipped; 0 at the end.
    char peek();
    void skip(char c);
    std::size_t position() const { return m_pos; }

private:
    Value orLevel();
    Value andLevel();
    Value comparison();
    Value shift();
    Value sum();
    Value product();
    Value power();
    Value unary();
    Value primary();
    Value number();
    Value text();
    Value name();
    bool keyword(std::string_view word);

    std::string_view m_text;
    std::size_t m_pos = 0;
    ExpressionEnvironment m_environment;
};

// A whole text as one expression; raises "Syntax" for text left over.
Value evaluate(std::string_view text, ExpressionEnvironment environment);
std::int64_t evaluateInteger(std::string_view text, ExpressionEnvironment environment);
// The firmware's getint: raises "300 is invalid (valid is 1 to 256)" for a value out of range.
std::int64_t evaluateBounded(std::string_view text, ExpressionEnvironment environment, std::int64_t least,
                             std::int64_t most);

} // namespace consoledouble
