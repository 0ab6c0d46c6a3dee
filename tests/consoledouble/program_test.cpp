// console_double run as a program: a host talks to it on its pseudo-terminal and over telnet.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// The program, started with these options; what it announces ("pty PATH", "tcp PORT") by name.
class DoubleProcess {
public:
    explicit DoubleProcess(const std::vector<std::string> &options)
    {
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> words{CONSOLE_DOUBLE_PROGRAM};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            throw std::runtime_error("cannot start console_double");
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        std::string text;
        char c;
        while (text.find("ready\n") == std::string::npos && ::read(out[0], &c, 1) == 1)
            text += c;
        ::close(out[0]);
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
            const std::string line = text.substr(start, end - start);
            const std::size_t space = line.find(' ');
            if (space != std::string::npos)
                m_announced[line.substr(0, space)] = line.substr(space + 1);
        }
    }
    ~DoubleProcess()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    std::string announced(const std::string &what) { return m_announced[what]; }
    // The exit status once the program ends by itself within a few seconds; -1 if it does not.
    int exitStatus()
    {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            ::usleep(10000);
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
    std::map<std::string, std::string> m_announced;
};

// Reads from fd until the text received ends with `suffix`, the peer closes, or 5 s pass.
std::string readUntil(int fd, const std::string &suffix)
{
    std::string received;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < deadline) {
        if (received.size() >= suffix.size() && received.compare(received.size() - suffix.size(), suffix.size(), suffix) == 0)
            break;
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 100) <= 0)
            continue;
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        received.append(buffer, static_cast<std::size_t>(got));
    }
    return received;
}

// What WebMite's telnet sends for console text: a NUL after every CR.
std::string telnetText(const std::string &console)
{
    std::string sent;
    for (const char c : console) {
        sent += c;
        if (c == '\r')
            sent += '\0';
    }
    return sent;
}

// WebMite's options on connecting, and the NUL after them.
std::string telnetGreeting()
{
    return std::string("\xff\xfb\x03\xff\xfd\x03\xff\xfb\x01\xff\xfd\x22\xff\xfe\x22\0", 16);
}

void sendAll(int fd, const std::string &bytes) { ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size())); }

int openPort(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios raw{};
    ::tcgetattr(fd, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(fd, TCSANOW, &raw);
    return fd;
}

int connectTo(const std::string &port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(std::stoi(port)));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(ConsoleDoubleProgram, PseudoTerminalSessionWithTheChip)
{
    DoubleProcess program({"--pty", "--current", "10", "--bus", "12", "--shunt", "0.002"});
    const int port = openPort(program.announced("pty"));
    ASSERT_GE(port, 0);
    sendAll(port, "\r");
    EXPECT_EQ(readUntil(port, "> "), "\r\n> ");
    const struct {
        const char *line;
        const char *answer;
    } session[] = {
        {"setpin gp0,gp1,i2c", ""},
        {"i2c open 400,1000", ""},
        {"i2c write &h40,0,3,5,&h0a,&h00:? mm.i2c", " 0\r\n"}, // calibration 2560
        {"dim r%(1)", ""},
        {"i2c write &h40,0,1,4:i2c read &h40,0,2,r%():? r%(0)*256+r%(1)", " 10000\r\n"},
        {"i2c write &h40,0,1,2:i2c read &h40,0,2,r%():? (r%(0)*256+r%(1))*1.25/1000", " 12\r\n"},
    };
    for (const auto &step : session) {
        sendAll(port, std::string(step.line) + "\r");
        EXPECT_EQ(readUntil(port, "> "), std::string(step.line) + "\r\n" + step.answer + "> ") << "line=" << step.line;
        // The chip converts every 2.2 ms: a new calibration shows in the current register after that.
        ::usleep(10000);
    }
    ::close(port);
}

TEST(ConsoleDoubleProgram, TelnetSessionAndABrokenConnection)
{
    DoubleProcess program({"--tcp", "0", "--drop-in-answer", "2"});
    const int client = connectTo(program.announced("tcp"));
    ASSERT_GE(client, 0);
    const std::string greeting = telnetGreeting();
    EXPECT_EQ(readUntil(client, greeting), greeting);
    // A client's own negotiation arrives in a segment of its own and is ignored.
    sendAll(client, "\xff\xfd\x01");
    ::usleep(50000);
    sendAll(client, "? mm.i2c\r");
    EXPECT_EQ(readUntil(client, "> "), telnetText("? mm.i2c\r\n 0\r\n> "));
    sendAll(client, "? 123456\r");
    EXPECT_EQ(readUntil(client, "never"), telnetText("? 123456\r\n 12"));
    EXPECT_EQ(program.exitStatus(), 0);
    ::close(client);
}

TEST(ConsoleDoubleProgram, OptionSystemI2cEndsTheTelnetSession)
{
    DoubleProcess program({"--tcp", "0"});
    const std::string greeting = telnetGreeting();
    int client = connectTo(program.announced("tcp"));
    ASSERT_GE(client, 0);
    readUntil(client, greeting);
    sendAll(client, "option system i2c gp0,gp1\r");
    // The echo, then the session ends as the Pico restarts.
    EXPECT_EQ(readUntil(client, "never"), telnetText("option system i2c gp0,gp1\r\n"));
    ::close(client);
    ::usleep(1200000); // the restart takes a second
    client = connectTo(program.announced("tcp"));
    ASSERT_GE(client, 0);
    EXPECT_EQ(readUntil(client, greeting), greeting);
    sendAll(client, "i2c check &h40:? mm.i2c\r");
    EXPECT_EQ(readUntil(client, "> "), telnetText("i2c check &h40:? mm.i2c\r\n 0\r\n> "));
    ::close(client);
}

TEST(ConsoleDoubleProgram, BothPortsShowOneConsole)
{
    DoubleProcess program({"--pty", "--tcp", "0"});
    const int port = openPort(program.announced("pty"));
    const int client = connectTo(program.announced("tcp"));
    ASSERT_GE(client, 0);
    readUntil(client, std::string(1, '\0'));
    sendAll(port, "? 2+2\r");
    EXPECT_EQ(readUntil(port, "> "), "? 2+2\r\n 4\r\n> ");
    EXPECT_EQ(readUntil(client, "> "), telnetText("? 2+2\r\n 4\r\n> "));
    ::close(port);
    ::close(client);
}

TEST(ConsoleDoubleProgram, BaudPacing)
{
    // A line of 247 characters, its echo and its answer at 115200 baud: 10 bits a byte.
    DoubleProcess program({"--pty", "--baud", "115200"});
    const int port = openPort(program.announced("pty"));
    sendAll(port, "\r");
    readUntil(port, "> ");
    const std::string line = "? \"" + std::string(120, 'x') + "\";\"" + std::string(120, 'y') + "\"";
    const auto start = Clock::now();
    sendAll(port, line + "\r");
    const std::string answer = readUntil(port, "y\r\n> ");
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    // The echo pads the three row ends of an 80-column terminal with " \b".
    ASSERT_EQ(answer.size(), line.size() + 3 * 2 + 2 + 240 + 4);
    const auto least = std::chrono::microseconds(static_cast<long long>(answer.size()) * 10 * 1000000 / 115200);
    EXPECT_GE(elapsed.count(), least.count() * 95 / 100) << "bytes=" << answer.size();
    // Not much slower either (a line waking each millisecond sends ~11 bytes each time); the
    // bound leaves room for a busy machine.
    EXPECT_LT(elapsed.count(), least.count() * 4 + 250000) << "bytes=" << answer.size();
    ::close(port);
}

// The log a benchmark reads: what the console received and sent, in order, as escaped text
// with wall-clock times, and the moment it broke the connection.
TEST(ConsoleDoubleProgram, LogsTheTrafficWithItsTimes)
{
    const std::string path = ::testing::TempDir() + "console_double_traffic.log";
    const auto before = std::chrono::system_clock::now();
    DoubleProcess program({"--pty", "--log", path, "--drop-in-answer", "2"});
    const int port = openPort(program.announced("pty"));
    sendAll(port, "? 1+1\r");
    EXPECT_EQ(readUntil(port, "> "), "? 1+1\r\n 2\r\n> ");
    sendAll(port, "\x03");
    readUntil(port, "\r\n> ");
    sendAll(port, "? \"a\\b\"\r");
    readUntil(port, "never");
    EXPECT_EQ(program.exitStatus(), 0);
    ::close(port);
    const auto after = std::chrono::system_clock::now();

    std::ifstream log(path);
    std::string received, sent, line;
    std::vector<double> times;
    bool closedLast = false;
    while (std::getline(log, line)) {
        const std::size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << line;
        times.push_back(std::stod(line.substr(0, space)));
        const std::string event = line.substr(space + 1);
        closedLast = event == "closed";
        if (event.starts_with("< "))
            received += event.substr(2);
        else if (event.starts_with("> "))
            sent += event.substr(2);
        else
            EXPECT_TRUE(closedLast) << line;
    }
    EXPECT_EQ(received, R"(? 1+1\r\x03? "a\\b"\r)");
    // The second line's answer breaks halfway through its first line: "a" of "a\b".
    EXPECT_EQ(sent, R"(? 1+1\r\n 2\r\n> \r\n> ? "a\\b"\r\na)");
    EXPECT_TRUE(closedLast);
    ASSERT_FALSE(times.empty());
    EXPECT_TRUE(std::is_sorted(times.begin(), times.end()));
    const auto seconds = [](std::chrono::system_clock::time_point t) {
        return std::chrono::duration<double>(t.time_since_epoch()).count();
    };
    EXPECT_GE(times.front(), seconds(before) - 0.001);
    EXPECT_LE(times.back(), seconds(after) + 0.001);
}

TEST(ConsoleDoubleProgram, UsageErrors)
{
    const char *const cases[][2] = {
        {"--tcp", "70000"},
        {"--lose-output", "2"},
        {"--read-interval", "0"},
        {"--chip-pins", "gp0"},
        {"--current", "\xc3\xa9"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> words{CONSOLE_DOUBLE_PROGRAM, c[0], c[1]};
        std::vector<char *> argv;
        for (std::string &word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 2) << c[0] << ' ' << c[1];
    }
}

} // namespace
