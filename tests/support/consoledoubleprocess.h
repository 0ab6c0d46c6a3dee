#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

// The console double as a program of its own, serving a pseudo-terminal or telnet, for
// velmora-cli and the chip window to talk to as they talk to a Pico; ended with the test.
class ConsoleDoubleProcess {
public:
    enum class Serves { Pty, Telnet };

    ConsoleDoubleProcess(Serves serves, const std::vector<std::string> &options)
    {
        std::string command = VELMORA_CONSOLE_DOUBLE;
        command += serves == Serves::Pty ? " --pty" : " --tcp 0";
        for (const std::string &option : options)
            command += ' ' + option;
        int out[2];
        if (::pipe(out) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // "pty PATH" or "tcp PORT", then "ready".
        FILE *lines = ::fdopen(out[0], "r");
        char line[512];
        while (std::fgets(line, sizeof line, lines)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            if (text.rfind("pty ", 0) == 0)
                m_where = {"--port", text.substr(4)};
            else if (text.rfind("tcp ", 0) == 0)
                m_where = {"--telnet", "127.0.0.1:" + text.substr(4)};
            else if (text == "ready")
                break;
        }
        m_output = lines;
    }
    ~ConsoleDoubleProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output)
            std::fclose(m_output);
    }
    ConsoleDoubleProcess(const ConsoleDoubleProcess &) = delete;
    ConsoleDoubleProcess &operator=(const ConsoleDoubleProcess &) = delete;

    // --port PATH or --telnet 127.0.0.1:PORT.
    const std::vector<std::string> &where() const { return m_where; }

private:
    pid_t m_pid = -1;
    FILE *m_output = nullptr;
    std::vector<std::string> m_where;
};
