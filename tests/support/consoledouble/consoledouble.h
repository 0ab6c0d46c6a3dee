#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/consoledouble/consoleoutput.h"
#include "tests/support/consoledouble/i2cports.h"
#include "tests/support/consoledouble/interpreter.h"
#include "tests/support/consoledouble/lineeditor.h"
#include "tests/support/consoledouble/linkfaults.h"
#include "tests/support/consoledouble/micros.h"
#include "tests/support/consoledouble/statementcontext.h"

namespace consoledouble {

struct DoubleSettings {
    BusSettings bus;
    std::optional<SystemI2c> systemI2c;   // OPTION SYSTEM I2C set before the session
    bool busOpen = false;                 // SETPIN and I2C OPEN 100, 1000 done on the chip's pins
    bool programRunning = false;          // a program runs, printing a line each interval, until Ctrl-C
    Micros programLineInterval{200000};
    LinkFaultSettings link;
    std::optional<int> dropInAnswer;      // the connection breaks halfway through the first line
                                          // of the answer to this command (1 the first typed)
};

// A Pico W running WebMite at its console prompt, with an INA226 on its I2C bus: bytes the
// host sends in, the bytes the console answers out, on a clock the caller passes in. It does
// no I/O, so a serial port, a TCP socket or a page's stand-in for Web Serial can carry it.
//
// Typed characters are echoed; CR or LF runs the line; each answer ends with a new "> "
// prompt, on a fresh line. Ctrl-C (03h) abandons the line being typed, stops a running
// program or the rest of a running line, and empties what was typed ahead. At the start
// nothing is sent: the prompt went out when the Pico started, before anyone listened.
class ConsoleDouble {
public:
    // Raises calc::ECalcError for a circuit the reading model cannot take, BasicError for a
    // system I2C on pins that cannot be one.
    ConsoleDouble(const DoubleSettings &settings, Micros now);

    void receive(std::string_view bytes, Micros now);
    // What the host has received by `now`.
    std::string poll(Micros now);
    // When poll will have more to give without more input; nothing when only input will.
    std::optional<Micros> nextWakeup() const;

    // The connection broke (a fault): the transport should close it.
    bool dropped() const { return m_link.broken(); }
    // How many restarts the Pico has begun (OPTION SYSTEM I2C); a telnet session ends at each,
    // before the start-up text.
    int restarts() const { return m_restarts; }

    I2cPorts &ports() { return m_ports; }

private:
    enum class State { Prompt, RunningLine, RunningProgram, Restarting };

    void runUntil(Micros now);
    void interrupt(Micros now);
    void prompt(Micros at);
    void startLine(const std::string &line, Micros at);
    void finishLine(Micros at);

    I2cPorts m_ports;
    Interpreter m_interpreter;
    ConsoleOutput m_output;
    LineEditor m_editor;
    LinkFaults m_link;
    std::deque<char> m_typedAhead;
    State m_state = State::Prompt;
    Micros m_time{0};
    Micros m_programLineInterval;
    Micros m_nextProgramLine{0};
    std::int64_t m_programCounter = 0;
    std::optional<SystemI2c> m_restartWith;
    Micros m_restartDone{0};
    int m_restarts = 0;
    int m_commands = 0;
    std::optional<int> m_dropInAnswer;
    std::optional<std::size_t> m_answerStart; // where the answer to cut starts in the console's output
    std::string m_held;                       // taken from the output, not yet given to the link
    std::size_t m_delivered = 0;              // the console's bytes given to the link
};

} // namespace consoledouble
