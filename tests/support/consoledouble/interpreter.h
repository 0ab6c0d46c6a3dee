#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/consoledouble/consoleoutput.h"
#include "tests/support/consoledouble/i2cports.h"
#include "tests/support/consoledouble/micros.h"
#include "tests/support/consoledouble/statementcontext.h"
#include "tests/support/consoledouble/variabletable.h"

namespace consoledouble {

// The MMBasic statements a line typed at the prompt may hold, ':' between them: PRINT (or ?),
// DIM, LET (or a bare assignment), REM, SETPIN, I2C, I2C2 and OPTION SYSTEM I2C. A line runs
// statement by statement on the clock: a statement starts when the one before has taken its
// time, so a Ctrl-C in between stops the rest. An error prints "Error : " and the message (on
// a line of its own) and ends the line.
class Interpreter {
public:
    explicit Interpreter(I2cPorts &ports) : m_ports(ports) {}

    void begin(std::string_view line, Micros now);
    // Runs the statements that start by `now`; true once the line is done and its last
    // statement's time has passed.
    bool advance(Micros now, ConsoleOutput &output);
    // When the next statement starts, or the line ends.
    Micros readyAt() const { return m_clock; }
    // Ctrl-C: the statement under way finishes and the rest never run. A transfer that would
    // never end (a stuck bus with no timeout) ends at once here, where the Pico would hang.
    void abort(Micros now);

    // OPTION SYSTEM I2C asked for a restart with these settings.
    std::optional<SystemI2c> takeRestart();
    // Variables gone and MM.I2C back to 0, as after a restart.
    void clearRuntime();

private:
    void run(std::string_view statement, StatementContext &context);
    void print(std::string_view arguments, StatementContext &context);
    void dim(std::string_view arguments, StatementContext &context);
    void assign(std::string_view statement, StatementContext &context);

    I2cPorts &m_ports;
    VariableTable m_variables;
    std::int64_t m_mmI2c = 0;
    Micros m_clock{0};
    std::string m_line;
    std::deque<std::string> m_statements;
    std::optional<SystemI2c> m_restart;
};

} // namespace consoledouble
