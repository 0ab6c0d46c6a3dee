/*
 * Parses the argument text of the SETPIN, I2C/I2C2 and OPTION SYSTEM I2C statements and turns it
 * into calls on the context's I2cPorts, raising a BasicError at the first check that fails. runI2c
 * demands both pins of the channel before looking at the keyword, then dispatches OPEN, CLOSE,
 * WRITE, READ or CHECK. WRITE and READ check the channel is open, evaluate address, option and
 * count, then resolve their data or buffer through the VariableTable's cells. Every completed
 * transfer goes through finish, which sets MM.I2C and advances the shared clock. runOption changes
 * no port; it leaves its request in context.restartWith.
 */
#include "tests/support/consoledouble/i2ccommands.h"

#include <vector>

#include "tests/support/consoledouble/basicerror.h"
#include "tests/support/consoledouble/textscan.h"

namespace consoledouble {
namespace {

// A WRITE sends at most 256 bytes; a string holds 255.
constexpr std::int64_t kLongestWrite = 256;
constexpr std::size_t kLongestString = 255;

// MM.I2C and the clock after a transfer.
void finish(const Transfer &transfer, StatementContext &context)
{
    // MM.I2C is set for failures too (1 or 2), so the program can read the outcome after the
    // statement.
    context.mmI2c = transfer.status;
    // The clock moves by the bus time; a stuck bus with timeout 0 adds I2cPorts::kNever.
    context.clock += transfer.duration;
}

// Exactly one variable reference, empty brackets allowed; trailing text such as "buf(), 2" raises
// "Invalid variable".
VariableRef variableIn(std::string_view text, StatementContext &context)
{
    Expression expression(text, context.environment());
    VariableRef ref = expression.nextVariable(true);
    if (!expression.atEnd())
        throw BasicError("Invalid variable");
    return ref;
}

// arguments[0..2] are address, option and count, so data starts at index 3.
std::vector<std::uint8_t> bytesToSend(const std::vector<std::string_view> &arguments, std::int64_t count,
                                      StatementContext &context)
{
    std::vector<std::uint8_t> bytes;
    // Count 1 or more than four arguments means inline expressions: "&H40, 0, 3, 1, 2, 3" has six
    // arguments and count 3 = 6 - 3. With exactly four arguments and count 1, the fourth is
    // evaluated as an expression, not looked up as a variable.
    if (count == 1 || arguments.size() > 4) { // the data as expressions
        if (static_cast<std::size_t>(count) != arguments.size() - 3)
            throw BasicError("Incorrect argument count");
        for (std::size_t i = 3; i < arguments.size(); ++i)
            bytes.push_back(static_cast<std::uint8_t>(evaluateInteger(arguments[i], context.environment()) & 0xFF));
        return bytes;
    }
    // An array with empty brackets or a string variable.
    const std::optional<VariableTable::Cells> cells = context.variables.cells(variableIn(arguments[3], context));
    if (!cells)
        throw BasicError("Invalid variable");
    const std::vector<Value> &values = *cells->values;
    // A plain string may be shorter than count; the missing bytes go out as zero, so s$ = "AB"
    // with count 4 sends 65, 66, 0, 0.
    if (cells->type == Value::Type::String && !cells->array) {
        if (count > static_cast<std::int64_t>(kLongestString))
            throw BasicError("Number out of bounds");
        const std::string &text = values[0].text;
        for (std::int64_t i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            bytes.push_back(index < text.size() ? static_cast<std::uint8_t>(text[index]) : 0);
        }
        return bytes;
    }
    // What is left must be a numeric array; string arrays and numeric scalars are refused.
    if (cells->type == Value::Type::String || !cells->array)
        throw BasicError("Invalid variable");
    // The run starts at cells->first; from first 8 in ten cells, count 3 needs 11 and raises
    // "Insufficient data".
    if (cells->first + static_cast<std::size_t>(count) > values.size())
        throw BasicError("Insufficient data");
    for (std::int64_t i = 0; i < count; ++i) {
        const Value &value = values[cells->first + static_cast<std::size_t>(i)];
        // The firmware casts each element to int: a float's fraction is dropped.
        const std::int64_t whole = value.type == Value::Type::Float ? static_cast<std::int64_t>(value.number)
                                                                    : value.integer;
        // A float truncates toward zero before masking: 2.9 sends 2, -1.5 sends 255.
        bytes.push_back(static_cast<std::uint8_t>(whole & 0xFF));
    }
    return bytes;
}

void write(int channel, const std::vector<std::string_view> &arguments, StatementContext &context)
{
    // Address, option, count and at least one data argument.
    if (arguments.size() < 4)
        throw BasicError("Invalid syntax");
    // The open check comes before any expression is evaluated, so "I2C not open" wins over a bad
    // argument.
    context.ports.requireOpen(channel);
    const ExpressionEnvironment environment = context.environment();
    const std::int64_t address = evaluateInteger(arguments[0], environment);
    const std::int64_t option = evaluateInteger(arguments[1], environment);
    if (option < 0 || option > 3)
        throw BasicError("Number out of bounds");
    // Option is checked before count; a count outside 1 to 256 gets evaluateBounded's message.
    const std::int64_t count = evaluateBounded(arguments[2], environment, 1, kLongestWrite);
    const std::vector<std::uint8_t> bytes = bytesToSend(arguments, count, context);
    finish(context.ports.write(channel, address, bytes, context.clock), context);
}

void read(int channel, const std::vector<std::string_view> &arguments, StatementContext &context)
{
    // READ takes exactly four arguments.
    if (arguments.size() != 4)
        throw BasicError("Invalid syntax");
    context.ports.requireOpen(channel);
    const ExpressionEnvironment environment = context.environment();
    const std::int64_t address = evaluateInteger(arguments[0], environment);
    // Option is evaluated only for its 0 to 1 range; its value is not used.
    evaluateBounded(arguments[1], environment, 0, 1);
    // Count has no upper bound here except for a string buffer.
    const std::int64_t count = evaluateInteger(arguments[2], environment);
    if (count < 1)
        throw BasicError("Number out of bounds");
    const VariableRef ref = variableIn(arguments[3], context);
    const std::optional<VariableTable::Cells> cells = context.variables.cells(ref);
    if (!cells) {
        // The name as the reference holds it, giving e.g. "buf is not declared".
        std::string message = ref.name;
        message += " is not declared";
        throw BasicError(message);
    }
    const auto length = static_cast<std::size_t>(count);
    if (cells->type == Value::Type::String) {
        if (count > static_cast<std::int64_t>(kLongestString))
            throw BasicError("Number out of bounds");
        if (cells->array)
            throw BasicError("Invalid variable");
    } else if (!cells->array && count != 1) {
        throw BasicError("Invalid variable");
    } else if (cells->array && cells->first + length > cells->values->size()) {
        throw BasicError("Insufficient space in array");
    }
    // The ports return `length` bytes even when the transfer fails (zeros then), so the loop below
    // never runs past received.
    const Transfer transfer = context.ports.read(channel, address, length, context.clock);
    std::vector<Value> &values = *cells->values;
    if (cells->type == Value::Type::String) {
        // The string's length is count, zero bytes included.
        values[cells->first] = Value::ofString(std::string(transfer.received.begin(), transfer.received.end()));
    } else {
        for (std::size_t i = 0; i < length; ++i) {
            const std::uint8_t byte = transfer.received[i];
            // Each byte 0 to 255 is stored as an integer or float to match the element's type.
            values[cells->first + i] = cells->type == Value::Type::Integer ? Value::ofInteger(byte) : Value::ofFloat(byte);
        }
    }
    finish(transfer, context);
}

} // namespace

void runSetpin(std::string_view text, StatementContext &context)
{
    const std::vector<std::string_view> arguments = splitArguments(text);
    const ExpressionEnvironment environment = context.environment();
    // "pin, OFF" is tried before the three-argument form.
    if (arguments.size() == 2 && upperCase(arguments[1]) == "OFF") {
        context.ports.freePin(pinFromArgument(arguments[0], environment));
        return;
    }
    if (arguments.size() != 3)
        throw BasicError("Syntax");
    // The first pin is parsed before the mode is checked, so a bad pin is reported ahead of a bad
    // mode.
    const PicoPin first = pinFromArgument(arguments[0], environment);
    const std::string mode = upperCase(arguments[2]);
    if (mode != "I2C" && mode != "I2C2")
        throw BasicError("Syntax");
    const PicoPin second = pinFromArgument(arguments[1], environment);
    // Channel 0 for I2C, 1 for I2C2; setPins works out which pin is SDA.
    context.ports.setPins(mode == "I2C" ? 0 : 1, first, second);
}

void runI2c(int channel, std::string_view text, StatementContext &context)
{
    // Checked before the keyword, so even an unknown command on a channel without pins reports
    // "Pin not set".
    context.ports.requirePins(channel);
    if (const std::optional<std::string_view> rest = afterKeyword(text, "OPEN")) {
        const std::vector<std::string_view> arguments = splitArguments(*rest);
        if (arguments.size() != 2)
            throw BasicError("Invalid syntax");
        // Both values are evaluated before open validates either.
        const std::int64_t speed = evaluateInteger(arguments[0], context.environment());
        const std::int64_t timeout = evaluateInteger(arguments[1], context.environment());
        context.ports.open(channel, speed, timeout);
    } else if (afterKeyword(text, "CLOSE")) {
        context.ports.close(channel);
    } else if (const std::optional<std::string_view> rest = afterKeyword(text, "WRITE")) {
        write(channel, splitArguments(*rest), context);
    } else if (const std::optional<std::string_view> rest = afterKeyword(text, "READ")) {
        read(channel, splitArguments(*rest), context);
    } else if (const std::optional<std::string_view> rest = afterKeyword(text, "CHECK")) {
        const std::vector<std::string_view> arguments = splitArguments(*rest);
        // The open check precedes the argument check; arguments after the first are ignored.
        context.ports.requireOpen(channel);
        if (arguments.empty())
            throw BasicError("Syntax");
        const std::int64_t address = evaluateInteger(arguments[0], context.environment());
        finish(context.ports.check(channel, address, context.clock), context);
    } else {
        throw BasicError("Unknown command");
    }
}

void runOption(std::string_view text, StatementContext &context)
{
    const std::optional<std::string_view> rest = afterKeyword(text, "SYSTEM");
    const std::optional<std::string_view> i2c = rest ? afterKeyword(*rest, "I2C") : std::nullopt;
    if (!i2c)
        throw BasicError("Invalid option");
    const std::vector<std::string_view> arguments = splitArguments(*i2c);
    if (arguments.size() < 2 || arguments.size() > 3)
        throw BasicError("Syntax");
    // Only one system channel may exist; this is checked before any pin is parsed.
    if (context.ports.hasSystemChannel())
        throw BasicError("I2C already configured");
    const PicoPin sda = pinFromArgument(arguments[0], context.environment());
    // pinConfigured also counts pins SETPIN gave to a closed channel.
    if (context.ports.pinConfigured(sda))
        throw BasicError(pinName(sda) + " is in use");
    const PicoPin scl = pinFromArgument(arguments[1], context.environment());
    if (context.ports.pinConfigured(scl))
        throw BasicError(pinName(scl) + " is in use");
    context.ports.validateSystemPins(sda, scl);
    bool slow = false;
    if (arguments.size() == 3) {
        const std::string speed = upperCase(arguments[2]);
        if (speed != "SLOW" && speed != "FAST")
            throw BasicError("Syntax");
        slow = speed == "SLOW";
    }
    // The ports stay untouched; only the request is recorded.
    context.restartWith = SystemI2c{sda, scl, slow};
}

} // namespace consoledouble
