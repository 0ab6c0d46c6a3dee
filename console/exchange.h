#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/consolestream.h"
#include "console/result.h"

namespace console {

// One exchange at the WebMite's prompt and the times its parts must come by. A command line
// is typed without its carriage return, which follows only once the Pico has echoed the line
// whole (what it echoes is what it holds, so a line the wire garbled is erased with
// backspaces instead of run: Ctrl-C would stop a program that printed a "> " of its own); its
// output is collected up to the next prompt. A key alone (a carriage return to find the
// prompt, Ctrl-C) waits only for the next prompt.
class Exchange {
public:
    struct Limits {
        // For the echo, and for a key's prompt.
        Millis answer = 1000;
        // Added while the line runs: each byte that comes starts the wait again.
        Millis transfer = 1000;
    };
    enum class State {
        Typing,   // the line is typed, its echo not yet whole
        Running,  // entered; the output comes until the prompt
        Answered, // the prompt came back
        Garbled,  // the echo is not the line typed
    };

    static Exchange command(std::string line, Millis now, Limits limits);
    static Exchange key(char key, Millis now, Limits limits);

    // The bytes that start it: the line without its carriage return, or the key.
    std::string start() const;
    // A console event, and then, once a read's events are taken, the bytes to send: the
    // carriage return when the echo so far is the whole line, backspaces that erase it when it
    // went astray.
    void take(const ConsoleEvent &event, Millis now);
    std::string afterRead(std::optional<std::string_view> echoSoFar, bool anyBytes, Millis now);
    // Backspaces enough to erase the line from the editor, whatever the wire made of it.
    std::string erasure() const;

    State state() const { return m_state; }
    bool isKey() const { return m_key.has_value(); }
    const std::string &line() const { return m_line; }
    const std::vector<std::string> &output() const { return m_output; }
    Millis deadline() const { return m_deadline; }
    // A key's exchange: the last text seen before the prompt, the sign of a running program.
    const std::string &lastText() const { return m_lastText; }
    // Garbled: the echo as it came, or as far as it came, and whether the line ran (a line
    // break from the wire ended it) or was erased.
    const std::string &echo() const { return m_echo; }
    bool ran() const { return m_ran; }
    // Whether the line's echo was whole (and so the line ran) when the time ran out.
    bool echoed() const { return m_echoed; }

private:
    Exchange(std::string line, std::optional<char> key, Millis now, Limits limits);
    void garbled(std::string_view echo, bool ran);

    std::string m_line;
    std::optional<char> m_key;
    Limits m_limits;
    State m_state = State::Typing;
    bool m_echoed = false;
    bool m_ran = false;
    std::vector<std::string> m_output;
    std::string m_lastText;
    std::string m_echo;
    Millis m_deadline = 0;
};

} // namespace console
