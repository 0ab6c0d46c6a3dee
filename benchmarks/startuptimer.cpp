// Starts Qt Widgets programs again and again, in turn, with the first paint probe preloaded,
// and reports for each the medians of: the time from starting it to its first painted window,
// the CPU time it had used by then, and its peak and present resident memory at that moment.
// Every program is compared with the first one named.
//   startup_timer --probe libfirstpaintprobe.so --runs 30 bare_window velmora

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A program that has not painted by then is taken to hang.
constexpr int kPaintTimeoutMs = 120'000;

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    double peakMiB = 0;
    double residentMiB = 0;
    std::string census;
};

struct Program {
    std::string path;
    std::vector<Sample> samples;
};

[[noreturn]] void fail(const std::string &message)
{
    std::fprintf(stderr, "startup_timer: %s\n", message.c_str());
    std::exit(1);
}

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

std::string readLine(int fd, const std::string &program)
{
    std::string line;
    const long long deadline = monotonicNs() + kPaintTimeoutMs * 1'000'000LL;
    char buffer[4096];
    for (;;) {
        const long long leftMs = (deadline - monotonicNs()) / 1'000'000;
        if (leftMs <= 0)
            fail(program + " showed no painted window in time");
        pollfd wait{fd, POLLIN, 0};
        if (poll(&wait, 1, int(leftMs)) < 0 && errno != EINTR)
            fail("poll: " + std::string(std::strerror(errno)));
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return line;
        line.append(buffer, size_t(got));
    }
}

Sample runOnce(const std::string &program, const std::string &probe)
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        fail("pipe: " + std::string(std::strerror(errno)));
    const long long started = monotonicNs();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork: " + std::string(std::strerror(errno)));
    if (pid == 0) {
        // The write end keeps its number but must survive exec.
        fcntl(channel[1], F_SETFD, 0);
        setenv("FIRST_PAINT_PROBE_FD", std::to_string(channel[1]).c_str(), 1);
        setenv("LD_PRELOAD", probe.c_str(), 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        std::fprintf(stderr, "startup_timer: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        _exit(127);
    }
    close(channel[1]);
    const std::string line = readLine(channel[0], program);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0)
        fail("wait: " + std::string(std::strerror(errno)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.empty())
        fail(program + " ended without reporting its first paint (status " + std::to_string(status) + ")");

    std::istringstream fields(line);
    long long paintedNs = 0, cpuNs = 0, peakKiB = 0, residentKiB = 0;
    fields >> paintedNs >> cpuNs >> peakKiB >> residentKiB;
    Sample sample;
    sample.wallMs = double(paintedNs - started) / 1e6;
    sample.cpuMs = double(cpuNs) / 1e6;
    sample.peakMiB = double(peakKiB) / 1024;
    sample.residentMiB = double(residentKiB) / 1024;
    std::getline(fields, sample.census);
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<double> valuesOf(const Program &program, double Sample::*field)
{
    std::vector<double> values;
    for (const Sample &sample : program.samples)
        values.push_back(sample.*field);
    return values;
}

std::string baseName(const std::string &path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// Returns whether every program had the same widgets as the first.
bool printSummary(const std::vector<Program> &programs, int runs)
{
    using Statistic = double (*)(std::vector<double>);
    const Statistic fastest = [](std::vector<double> values) { return *std::min_element(values.begin(), values.end()); };
    struct Measure {
        const char *title;
        double Sample::*field;
        Statistic statistic;
    };
    const Measure measures[] = {
        {"first paint, ms", &Sample::wallMs, median},
        {"  fastest, ms", &Sample::wallMs, fastest},
        {"CPU time by then, ms", &Sample::cpuMs, median},
        {"peak resident, MiB", &Sample::peakMiB, median},
        {"resident then, MiB", &Sample::residentMiB, median},
    };
    std::printf("median of %d runs each, started in turn\n%-22s", runs, "");
    for (const Program &program : programs)
        std::printf("%14s", baseName(program.path).c_str());
    for (size_t i = 1; i < programs.size(); ++i)
        std::printf("%14s", ("ratio " + std::to_string(i + 1) + "/1").c_str());
    std::printf("\n");
    for (const Measure &measure : measures) {
        std::printf("%-22s", measure.title);
        for (const Program &program : programs)
            std::printf("%14.2f", measure.statistic(valuesOf(program, measure.field)));
        const double first = measure.statistic(valuesOf(programs.front(), measure.field));
        for (size_t i = 1; i < programs.size(); ++i)
            std::printf("%14.3f", measure.statistic(valuesOf(programs[i], measure.field)) / first);
        std::printf("\n");
    }
    std::printf("widgets alive at first paint:\n");
    bool sameKinds = true;
    for (const Program &program : programs) {
        std::printf("  %s:%s\n", baseName(program.path).c_str(), program.samples.front().census.c_str());
        sameKinds = sameKinds && program.samples.front().census == programs.front().samples.front().census;
    }
    std::printf(sameKinds ? "the same widgets in each\n" : "WIDGETS DIFFER: the comparison is not like for like\n");
    return sameKinds;
}

} // namespace

int main(int argc, char *argv[])
{
    std::string probe;
    int runs = 20;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--probe" && i + 1 < argc)
            probe = argv[++i];
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else
            programs.push_back({arg, {}});
    }
    if (probe.empty() || programs.empty() || runs < 1)
        fail("usage: startup_timer --probe libfirstpaintprobe.so [--runs N] PROGRAM...");
    if (char *resolved = realpath(probe.c_str(), nullptr)) {
        probe = resolved;
        std::free(resolved);
    }

    // In turn, and each round in the opposite order to the last, so a burst of load elsewhere
    // on the machine falls on every program alike.
    const bool showProgress = isatty(STDERR_FILENO);
    for (int round = 0; round < runs; ++round) {
        for (size_t k = 0; k < programs.size(); ++k) {
            Program &program = programs[round % 2 ? programs.size() - 1 - k : k];
            program.samples.push_back(runOnce(program.path, probe));
        }
        if (showProgress)
            std::fprintf(stderr, "\rround %d of %d", round + 1, runs);
    }
    if (showProgress)
        std::fprintf(stderr, "\n");
    return printSummary(programs, runs) ? 0 : 1;
}
