#include "tests/support/consoledouble/expression.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/consoledouble/basicerror.h"
#include "tests/support/consoledouble/textscan.h"

namespace consoledouble {
namespace {

bool bothIntegers(const Value &a, const Value &b)
{
    return a.type == Value::Type::Integer && b.type == Value::Type::Integer;
}

// Integer arithmetic wraps around as the firmware's 64-bit arithmetic does, without the
// undefined behaviour of signed overflow in C++.
std::int64_t wrapped(std::uint64_t value) { return static_cast<std::int64_t>(value); }
std::uint64_t bits(std::int64_t value) { return static_cast<std::uint64_t>(value); }

Value truth(bool value) { return Value::ofInteger(value ? 1 : 0); }

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 99;
}

std::string hexText(std::int64_t value, std::int64_t width)
{
    if (width < 0 || width > 64)
        throw BasicError("Number out of bounds");
    std::string digits;
    std::uint64_t rest = bits(value);
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[rest % 16]);
        rest /= 16;
    } while (rest != 0);
    while (static_cast<std::int64_t>(digits.size()) < width)
        digits.insert(digits.begin(), '0');
    return digits;
}

} // namespace

Expression::Expression(std::string_view text, ExpressionEnvironment environment)
    : m_text(text), m_environment(environment)
{
}

char Expression::peek()
{
    while (m_pos < m_text.size() && m_text[m_pos] == ' ')
        ++m_pos;
    return m_pos < m_text.size() ? m_text[m_pos] : '\0';
}

bool Expression::atEnd() { return peek() == '\0'; }

void Expression::skip(char c)
{
    if (peek() != c)
        throw BasicError("Syntax");
    ++m_pos;
}

bool Expression::keyword(std::string_view word)
{
    peek();
    const std::optional<std::string_view> rest = afterKeyword(m_text.substr(m_pos), word);
    if (!rest)
        return false;
    m_pos += word.size();
    return true;
}

Value Expression::next() { return orLevel(); }

Value Expression::orLevel()
{
    Value left = andLevel();
    for (;;) {
        const bool isOr = keyword("OR");
        if (!isOr && !keyword("XOR"))
            return left;
        const Value right = andLevel();
        const std::int64_t a = left.asInteger();
        const std::int64_t b = right.asInteger();
        left = Value::ofInteger(isOr ? (a | b) : (a ^ b));
    }
}

Value Expression::andLevel()
{
    Value left = comparison();
    while (keyword("AND")) {
        const Value right = comparison();
        left = Value::ofInteger(left.asInteger() & right.asInteger());
    }
    return left;
}

Value Expression::comparison()
{
    Value left = shift();
    for (;;) {
        peek();
        const std::string_view rest = m_text.substr(m_pos);
        std::string_view op;
        for (const std::string_view candidate : {"<>", "<=", ">=", "=", "<", ">"}) {
            if (rest.substr(0, candidate.size()) == candidate) {
                op = candidate;
                break;
            }
        }
        if (op.empty())
            return left;
        m_pos += op.size();
        const Value right = shift();
        int order = 0;
        if (left.isString() || right.isString()) {
            const int compared = left.asString().compare(right.asString());
            order = compared < 0 ? -1 : (compared > 0 ? 1 : 0);
        } else if (bothIntegers(left, right)) {
            order = left.integer < right.integer ? -1 : (left.integer > right.integer ? 1 : 0);
        } else {
            const double a = left.asFloat();
            const double b = right.asFloat();
            order = a < b ? -1 : (a > b ? 1 : 0);
        }
        if (op == "=")
            left = truth(order == 0);
        else if (op == "<>")
            left = truth(order != 0);
        else if (op == "<")
            left = truth(order < 0);
        else if (op == ">")
            left = truth(order > 0);
        else if (op == "<=")
            left = truth(order <= 0);
        else
            left = truth(order >= 0);
    }
}

Value Expression::shift()
{
    Value left = sum();
    for (;;) {
        peek();
        const std::string_view rest = m_text.substr(m_pos);
        const bool leftShift = rest.substr(0, 2) == "<<";
        if (!leftShift && rest.substr(0, 2) != ">>")
            return left;
        m_pos += 2;
        const std::int64_t count = sum().asInteger();
        const std::uint64_t value = bits(left.asInteger());
        if (count < 0 || count > 63)
            left = Value::ofInteger(0);
        else
            left = Value::ofInteger(wrapped(leftShift ? value << count : value >> count));
    }
}

Value Expression::sum()
{
    Value left = product();
    for (;;) {
        const char c = peek();
        if (c != '+' && c != '-')
            return left;
        ++m_pos;
        const Value right = product();
        if (c == '+' && left.isString() && right.isString()) {
            if (left.text.size() + right.text.size() > 255)
                throw BasicError("String too long");
            left = Value::ofString(left.text + right.text);
        } else if (bothIntegers(left, right)) {
            left = Value::ofInteger(c == '+' ? wrapped(bits(left.integer) + bits(right.integer))
                                             : wrapped(bits(left.integer) - bits(right.integer)));
        } else {
            left = Value::ofFloat(c == '+' ? left.asFloat() + right.asFloat() : left.asFloat() - right.asFloat());
        }
    }
}

Value Expression::product()
{
    Value left = power();
    for (;;) {
        const char c = peek();
        const bool isMod = c != '*' && c != '/' && c != '\\' && keyword("MOD");
        if (!isMod && c != '*' && c != '/' && c != '\\')
            return left;
        if (!isMod)
            ++m_pos;
        const Value right = power();
        if (c == '*' && !isMod) {
            left = bothIntegers(left, right) ? Value::ofInteger(wrapped(bits(left.integer) * bits(right.integer)))
                                             : Value::ofFloat(left.asFloat() * right.asFloat());
        } else if (c == '/' && !isMod) {
            const double divisor = right.asFloat();
            if (divisor == 0)
                throw BasicError("Divide by zero");
            left = Value::ofFloat(left.asFloat() / divisor);
        } else {
            const std::int64_t a = left.asInteger();
            const std::int64_t b = right.asInteger();
            if (b == 0)
                throw BasicError("Divide by zero");
            if (b == -1) // the one quotient that overflows
                left = Value::ofInteger(isMod ? 0 : wrapped(0 - bits(a)));
            else
                left = Value::ofInteger(isMod ? a % b : a / b);
        }
    }
}

Value Expression::power()
{
    Value left = unary();
    while (peek() == '^') {
        ++m_pos;
        const Value right = unary();
        if (bothIntegers(left, right) && right.integer >= 0) {
            std::uint64_t result = 1;
            for (std::int64_t i = 0; i < right.integer && i < 64; ++i)
                result *= bits(left.integer);
            left = Value::ofInteger(wrapped(result));
        } else {
            left = Value::ofFloat(std::pow(left.asFloat(), right.asFloat()));
        }
    }
    return left;
}

Value Expression::unary()
{
    const char c = peek();
    if (c == '-' || c == '+') {
        ++m_pos;
        const Value operand = unary();
        operand.asFloat(); // a sign needs a number
        if (c == '+')
            return operand;
        return operand.type == Value::Type::Integer ? Value::ofInteger(wrapped(0 - bits(operand.integer)))
                                                    : Value::ofFloat(-operand.asFloat());
    }
    if (keyword("NOT"))
        return truth(unary().asFloat() == 0);
    return primary();
}

Value Expression::primary()
{
    const char c = peek();
    if (c == '(') {
        ++m_pos;
        Value inner = next();
        skip(')');
        return inner;
    }
    if (c == '"')
        return text();
    if ((c >= '0' && c <= '9') || c == '.' || c == '&')
        return number();
    if (isNameStart(c))
        return name();
    throw BasicError("Syntax");
}

Value Expression::number()
{
    if (m_text[m_pos] == '&') {
        ++m_pos;
        const char kind = m_pos < m_text.size() ? upperCase(m_text.substr(m_pos, 1))[0] : '\0';
        const int base = kind == 'H' ? 16 : (kind == 'O' ? 8 : (kind == 'B' ? 2 : 0));
        if (base == 0)
            throw BasicError("Syntax");
        ++m_pos;
        std::uint64_t value = 0;
        std::size_t digits = 0;
        while (m_pos < m_text.size() && digitValue(m_text[m_pos]) < base) {
            value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue(m_text[m_pos]));
            ++m_pos;
            ++digits;
        }
        if (digits == 0)
            throw BasicError("Syntax");
        return Value::ofInteger(wrapped(value));
    }
    const std::size_t start = m_pos;
    bool isFloat = false;
    while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
        ++m_pos;
    if (m_pos < m_text.size() && m_text[m_pos] == '.') {
        isFloat = true;
        ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            ++m_pos;
    }
    if (m_pos < m_text.size() && (m_text[m_pos] == 'E' || m_text[m_pos] == 'e')) {
        std::size_t end = m_pos + 1;
        if (end < m_text.size() && (m_text[end] == '+' || m_text[end] == '-'))
            ++end;
        if (end < m_text.size() && m_text[end] >= '0' && m_text[end] <= '9') {
            isFloat = true;
            m_pos = end;
            while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
                ++m_pos;
        }
    }
    const std::string literal(m_text.substr(start, m_pos - start));
    if (literal == ".")
        throw BasicError("Syntax");
    if (!isFloat) {
        std::uint64_t value = 0;
        bool fits = true;
        for (const char d : literal) {
            const auto digit = static_cast<std::uint64_t>(d - '0');
            if (value > (9223372036854775807u - digit) / 10)
                fits = false;
            value = value * 10 + digit;
        }
        if (fits)
            return Value::ofInteger(static_cast<std::int64_t>(value));
    }
    return Value::ofFloat(std::strtod(literal.c_str(), nullptr));
}

Value Expression::text()
{
    ++m_pos; // the opening quote
    const std::size_t end = m_text.find('"', m_pos);
    // The firmware's tokeniser closes a string left open at the end of the line.
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    Value value = Value::ofString(std::string(m_text.substr(m_pos, stop - m_pos)));
    m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
    return value;
}

VariableRef Expression::nextVariable(bool emptyBrackets)
{
    if (!isNameStart(peek()))
        throw BasicError("Invalid variable");
    VariableRef ref;
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
        ++m_pos;
    ref.name = upperCase(m_text.substr(start, m_pos - start));
    if (ref.name.size() > 31)
        throw BasicError("Variable name too long");
    if (m_pos < m_text.size()) {
        const char suffix = m_text[m_pos];
        if (suffix == '%')
            ref.suffix = Value::Type::Integer;
        else if (suffix == '!')
            ref.suffix = Value::Type::Float;
        else if (suffix == '$')
            ref.suffix = Value::Type::String;
        if (ref.suffix)
            ++m_pos;
    }
    if (m_pos < m_text.size() && m_text[m_pos] == '(') {
        ++m_pos;
        ref.brackets = true;
        if (peek() == ')') {
            if (!emptyBrackets)
                throw BasicError("Syntax");
            ++m_pos;
            return ref;
        }
        for (;;) {
            ref.subscripts.push_back(next().asInteger());
            if (peek() == ')')
                break;
            skip(',');
        }
        ++m_pos;
    }
    return ref;
}

Value Expression::name()
{
    if (keyword("MM.I2C"))
        return Value::ofInteger(m_environment.mmI2c);
    if (keyword("HEX$")) {
        skip('(');
        const std::int64_t value = next().asInteger();
        std::int64_t width = 0;
        if (peek() == ',') {
            ++m_pos;
            width = next().asInteger();
        }
        skip(')');
        return Value::ofString(hexText(value, width));
    }
    return m_environment.variables.read(nextVariable(false));
}

Value evaluate(std::string_view text, ExpressionEnvironment environment)
{
    Expression expression(text, environment);
    Value value = expression.next();
    if (!expression.atEnd())
        throw BasicError("Syntax");
    return value;
}

std::int64_t evaluateInteger(std::string_view text, ExpressionEnvironment environment)
{
    return evaluate(text, environment).asInteger();
}

std::int64_t evaluateBounded(std::string_view text, ExpressionEnvironment environment, std::int64_t least,
                             std::int64_t most)
{
    const std::int64_t value = evaluateInteger(text, environment);
    if (value < least || value > most) {
        std::string message = std::to_string(value);
        message += " is invalid (valid is ";
        message += std::to_string(least);
        message += " to ";
        message += std::to_string(most);
        message += ")";
        throw BasicError(message);
    }
    return value;
}

} // namespace consoledouble
