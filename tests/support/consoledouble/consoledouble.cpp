#include "tests/support/consoledouble/consoledouble.h"

#include <algorithm>

#include "tests/support/consoledouble/numbertext.h"

namespace consoledouble {
namespace {

constexpr char kCtrlC = 0x03;
// The firmware's console receive buffer holds 255 characters; when full it drops the oldest.
constexpr std::size_t kTypeAhead = 255;
// From OPTION SYSTEM I2C to the new prompt: the Pico saves its options and starts again.
constexpr Micros kRestartTime{1000000};
// What the Pico prints when it starts (the version and years are this model's guess).
constexpr std::string_view kBanner = "\rWebMite MMBasic Version 6.00.00\r\n"
                                     "Copyright 2011-2024 Geoff Graham\r\n"
                                     "Copyright 2016-2024 Peter Mather\r\n\r\n";

} // namespace

ConsoleDouble::ConsoleDouble(const DoubleSettings &settings, Micros now)
    : m_ports(settings.bus, now), m_interpreter(m_ports), m_link(settings.link), m_time(now),
      m_programLineInterval(settings.programLineInterval), m_dropInAnswer(settings.dropInAnswer)
{
    if (settings.systemI2c)
        m_ports.configureSystem(settings.systemI2c->sda, settings.systemI2c->scl, settings.systemI2c->slow);
    if (settings.busOpen) {
        const PicoPin sda = *pinFromGp(settings.bus.chipSdaGp);
        const PicoPin scl = *pinFromGp(settings.bus.chipSclGp);
        const int channel = i2cFunction(sda)->channel;
        m_ports.setPins(channel, sda, scl);
        m_ports.open(channel, 100, 1000);
    }
    if (settings.programRunning) {
        m_state = State::RunningProgram;
        m_nextProgramLine = now + m_programLineInterval;
    }
}

void ConsoleDouble::receive(std::string_view bytes, Micros now)
{
    runUntil(now);
    if (m_state == State::Prompt)
        m_time = std::max(m_time, now);
    for (const char c : m_link.input(bytes)) {
        if (c == kCtrlC) {
            interrupt(now);
            continue;
        }
        if (m_state == State::Restarting)
            continue; // nothing listens while the Pico starts
        if (m_typedAhead.size() == kTypeAhead)
            m_typedAhead.pop_front();
        m_typedAhead.push_back(c);
        runUntil(now); // at the prompt each character is read before the next arrives
    }
}

void ConsoleDouble::interrupt(Micros now)
{
    m_typedAhead.clear();
    switch (m_state) {
    case State::Prompt:
        m_editor.clear();
        prompt(now);
        break;
    case State::RunningProgram:
        m_state = State::Prompt;
        prompt(now);
        break;
    case State::RunningLine:
        m_interpreter.abort(now);
        break;
    case State::Restarting:
        break;
    }
}

void ConsoleDouble::prompt(Micros at)
{
    m_time = std::max(m_time, at);
    if (m_output.column() > 1)
        m_output.put("\r\n", m_time);
    m_output.put("> ", m_time);
}

void ConsoleDouble::startLine(const std::string &line, Micros at)
{
    ++m_commands;
    if (m_dropInAnswer && *m_dropInAnswer == m_commands) {
        m_answerStart = m_output.written();
        m_output.startRecording();
    }
    m_interpreter.begin(line, at);
    m_state = State::RunningLine;
}

void ConsoleDouble::finishLine(Micros at)
{
    if (m_answerStart) {
        const std::string answer = m_output.stopRecording();
        const std::size_t lineEnd = std::min(answer.find("\r\n"), answer.size());
        const std::size_t cut = lineEnd == 0 ? 0 : std::max<std::size_t>(1, lineEnd / 2);
        m_link.breakAt(*m_answerStart + cut);
        m_answerStart.reset();
    }
    if (const std::optional<SystemI2c> restart = m_interpreter.takeRestart()) {
        m_restartWith = restart;
        m_restartDone = at + kRestartTime;
        m_state = State::Restarting;
        ++m_restarts;
        m_typedAhead.clear();
        return;
    }
    m_state = State::Prompt;
    prompt(at);
}

void ConsoleDouble::runUntil(Micros now)
{
    for (;;) {
        switch (m_state) {
        case State::RunningLine:
            if (!m_interpreter.advance(now, m_output))
                return;
            finishLine(m_interpreter.readyAt());
            break;
        case State::RunningProgram:
            while (m_nextProgramLine <= now) {
                ++m_programCounter;
                m_output.put(printedInteger(m_programCounter) + "\r\n", m_nextProgramLine);
                m_nextProgramLine += m_programLineInterval;
            }
            return;
        case State::Restarting:
            if (m_restartDone > now)
                return;
            m_ports.restart();
            if (m_restartWith)
                m_ports.configureSystem(m_restartWith->sda, m_restartWith->scl, m_restartWith->slow);
            m_interpreter.clearRuntime();
            m_editor.clear();
            m_time = std::max(m_time, m_restartDone);
            m_output.put(kBanner, m_time);
            m_state = State::Prompt;
            prompt(m_time);
            break;
        case State::Prompt:
            if (m_typedAhead.empty())
                return;
            const char c = m_typedAhead.front();
            m_typedAhead.pop_front();
            if (const std::optional<std::string> line = m_editor.take(static_cast<std::uint8_t>(c), m_output, m_time)) {
                if (line->empty())
                    prompt(m_time);
                else
                    startLine(*line, m_time);
            }
            break;
        }
    }
}

std::string ConsoleDouble::poll(Micros now)
{
    runUntil(now);
    m_held += m_output.take(now);
    std::size_t deliverable = m_held.size();
    if (m_answerStart) // the answer to cut waits until it is complete
        deliverable = std::min(deliverable, *m_answerStart - std::min(*m_answerStart, m_delivered));
    const std::string sent = m_link.output(std::string_view(m_held).substr(0, deliverable));
    m_delivered += deliverable;
    m_held.erase(0, deliverable);
    return sent;
}

std::optional<Micros> ConsoleDouble::nextWakeup() const
{
    std::optional<Micros> next = m_output.nextDue();
    const auto earliest = [&next](Micros at) {
        if (!next || at < *next)
            next = at;
    };
    if (m_state == State::RunningLine)
        earliest(m_interpreter.readyAt());
    if (m_state == State::RunningProgram)
        earliest(m_nextProgramLine);
    if (m_state == State::Restarting)
        earliest(m_restartDone);
    return next;
}

} // namespace consoledouble
