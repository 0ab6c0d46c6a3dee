/*
 * Runs one typed line of MMBasic statements against a clock: begin queues the line's statements,
 * and advance pops and runs them until the queue is empty or the clock has moved past the caller's
 * now. run picks a handler by the leading keyword. print, dim and assign parse with Expression and
 * use the variable table, while I2C, SETPIN and OPTION go to runI2c, runSetpin and runOption.
 * Variables, MM.I2C and a pending restart outlive the line until clearRuntime or takeRestart
 * clears them.
 */
#include "tests/support/consoledouble/interpreter.h"

#include "tests/support/consoledouble/basicerror.h"
#include "tests/support/consoledouble/i2ccommands.h"
#include "tests/support/consoledouble/numbertext.h"
#include "tests/support/consoledouble/textscan.h"

namespace consoledouble {
namespace {

// Matches in any case after trimming. Any other word gives nullopt rather than an error, so the
// caller decides between Syntax and reading the word as a variable.
std::optional<Value::Type> typeWord(std::string_view word)
{
    const std::string upper = upperCase(trimmed(word));
    if (upper == "INTEGER")
        return Value::Type::Integer;
    if (upper == "FLOAT")
        return Value::Type::Float;
    if (upper == "STRING")
        return Value::Type::String;
    return std::nullopt;
}

} // namespace

// The clock restarts from now for each line, so the first statement is due at once, and statements
// left from an earlier line are dropped.
void Interpreter::begin(std::string_view line, Micros now)
{
    m_clock = now;
    m_statements.clear();
    for (const std::string_view statement : splitStatements(line))
        m_statements.emplace_back(statement);
}

bool Interpreter::advance(Micros now, ConsoleOutput &output)
{
    StatementContext context{m_variables, m_ports, m_mmI2c, m_clock, output, m_restart};
    // The clock is checked before each statement, so once one has taken time past now, the rest
    // wait for a later call, which is where a Ctrl-C can get in.
    while (!m_statements.empty() && m_clock <= now) {
        // Copied before pop_front destroys the queued string that run's string_view would
        // otherwise point into.
        const std::string statement = m_statements.front();
        m_statements.pop_front();
        try {
            run(statement, context);
        } catch (const BasicError &error) {
            // An error ends the whole line, and its message starts on a fresh row unless the
            // cursor is already at column 1.
            m_statements.clear();
            if (output.column() > 1)
                output.put("\r\n", m_clock);
            std::string message = "Error : ";
            message += error.what();
            message += "\r\n";
            output.put(message, m_clock);
        }
        if (m_restart) // the firmware restarts at once
            m_statements.clear();
    }
    // A line whose last statement still runs past now reports done only on a later call.
    return m_statements.empty() && m_clock <= now;
}

void Interpreter::abort(Micros now)
{
    m_statements.clear();
    // Only a clock at least half of I2cPorts::kNever ahead is pulled back to now; a statement with
    // a finite time keeps its end.
    if (m_clock - now >= I2cPorts::kNever / 2)
        m_clock = now;
}

std::optional<SystemI2c> Interpreter::takeRestart()
{
    // One-shot: a second call gives nullopt until OPTION SYSTEM I2C asks again.
    std::optional<SystemI2c> restart = m_restart;
    m_restart.reset();
    return restart;
}

void Interpreter::clearRuntime()
{
    m_variables.clear();
    m_mmI2c = 0;
    m_statements.clear();
}

void Interpreter::run(std::string_view statement, StatementContext &context)
{
    statement = trimmed(statement);
    // Empty statements and REM ones do nothing.
    if (statement.empty() || afterKeyword(statement, "REM"))
        return;
    if (statement.front() == '?')
        return print(statement.substr(1), context);
    if (const std::optional<std::string_view> rest = afterKeyword(statement, "PRINT"))
        return print(*rest, context);
    if (const std::optional<std::string_view> rest = afterKeyword(statement, "DIM"))
        return dim(*rest, context);
    if (const std::optional<std::string_view> rest = afterKeyword(statement, "LET"))
        return assign(*rest, context);
    if (const std::optional<std::string_view> rest = afterKeyword(statement, "SETPIN"))
        return runSetpin(*rest, context);
    if (const std::optional<std::string_view> rest = afterKeyword(statement, "I2C"))
        return runI2c(0, *rest, context);
    if (const std::optional<std::string_view> rest = afterKeyword(statement, "I2C2"))
        return runI2c(1, *rest, context);
    if (const std::optional<std::string_view> rest = afterKeyword(statement, "OPTION"))
        return runOption(*rest, context);
    // Text starting like a name that no keyword took is tried as an assignment without LET.
    if (isNameStart(statement.front()))
        return assign(statement, context);
    throw BasicError("Unknown command");
}

void Interpreter::print(std::string_view arguments, StatementContext &context)
{
    Expression expression(arguments, context.environment());
    std::string text;
    bool newline = true;
    while (!expression.atEnd()) {
        const char c = expression.peek();
        // Either separator right before the end keeps the line open, so ? "a"; prints a with no CR
        // LF. Example: ? 1;2 prints " 1 2" and CR LF.
        if (c == ',' || c == ';') {
            expression.skip(c);
            if (c == ',')
                text += '\t';
            newline = false;
            continue;
        }
        const Value value = expression.next();
        if (value.isString())
            text += value.text;
        else if (value.type == Value::Type::Integer)
            text += printedInteger(value.integer);
        else
            text += printedFloat(value.number);
        newline = true;
    }
    if (newline)
        text += "\r\n";
    context.output.put(text, context.clock);
}

void Interpreter::dim(std::string_view arguments, StatementContext &context)
{
    std::optional<Value::Type> type;
    if (const std::optional<std::string_view> rest = afterKeyword(arguments, "AS")) {
        // DIM AS INTEGER a(1), b
        const std::size_t space = rest->find(' ');
        type = typeWord(rest->substr(0, space));
        // A type word with no name after it raises Syntax.
        if (!type || space == std::string_view::npos)
            throw BasicError("Syntax");
        arguments = rest->substr(space);
    } else {
        // Also DIM INTEGER a: the first word is the type only when it is a type word, otherwise it
        // stays the first variable.
        const std::string_view first = trimmed(arguments).substr(0, trimmed(arguments).find(' '));
        if ((type = typeWord(first)))
            arguments = trimmed(arguments).substr(first.size());
    }
    // DIM a(1), b AS INTEGER
    const std::string upper = upperCase(arguments);
    const std::size_t as = upper.rfind(" AS ");
    const std::size_t close = upper.rfind(')');
    // The last " AS " counts only after the last ')', so in DIM a(1) AS FLOAT it applies; a type
    // given both before and after raises Syntax.
    if (as != std::string::npos && (close == std::string::npos || as > close)) {
        if (type)
            throw BasicError("Syntax");
        type = typeWord(arguments.substr(as + 4));
        if (!type)
            throw BasicError("Syntax");
        arguments = arguments.substr(0, as);
    }
    // Each item must be exactly one variable reference; without a type word, nullopt is passed on.
    for (const std::string_view item : splitArguments(arguments)) {
        Expression expression(item, context.environment());
        const VariableRef ref = expression.nextVariable(false);
        if (!expression.atEnd())
            throw BasicError("Syntax");
        context.variables.declare(ref, type);
    }
}

void Interpreter::assign(std::string_view statement, StatementContext &context)
{
    Expression expression(statement, context.environment());
    const VariableRef ref = expression.nextVariable(false);
    // A name with no '=' is no assignment, so it reports Unknown command, while text left after
    // the value is Syntax.
    if (expression.peek() != '=')
        throw BasicError("Unknown command");
    expression.skip('=');
    const Value value = expression.next();
    if (!expression.atEnd())
        throw BasicError("Syntax");
    context.variables.write(ref, value);
}

} // namespace consoledouble
