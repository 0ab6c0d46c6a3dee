// console_double: the console double served on a pseudo-terminal and/or over telnet on
// 127.0.0.1, for tests of the programs that talk to a WebMite console. See programUsage().
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <vector>

#include "calc/number/errors.h"
#include "tests/support/consoledouble/basicerror.h"
#include "tests/support/consoledouble/consoledouble.h"
#include "tests/support/consoledouble/program/outputpacer.h"
#include "tests/support/consoledouble/program/programoptions.h"
#include "tests/support/consoledouble/program/ptyendpoint.h"
#include "tests/support/consoledouble/program/telnetserver.h"
#include "tests/support/consoledouble/program/trafficlog.h"

namespace {

using consoledouble::Micros;

// A host that closed the pseudo-terminal cannot be waited for with poll (the hang-up stays
// set), so the double looks again this often.
constexpr Micros kHangUpRecheck{20000};

Micros clockNow()
{
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<Micros>(std::chrono::steady_clock::now() - start);
}

// Written whole under a temporary name first, so a test that polls for the file never reads
// half of it.
void writeFile(const std::string &path, const std::string &text)
{
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << text << '\n';
    }
    std::rename(temporary.c_str(), path.c_str());
}

int serve(const consoledouble::ProgramOptions &options)
{
    consoledouble::ConsoleDouble console(options.settings, clockNow());
    std::unique_ptr<consoledouble::PtyEndpoint> pty;
    std::unique_ptr<consoledouble::TelnetServer> telnet;
    std::unique_ptr<consoledouble::TrafficLog> log;
    if (options.logFile)
        log = std::make_unique<consoledouble::TrafficLog>(*options.logFile);
    const auto receive = [&](const std::string &typed, Micros at) {
        if (typed.empty())
            return;
        if (log)
            log->received(typed);
        console.receive(typed, at);
    };
    if (options.pty) {
        pty = std::make_unique<consoledouble::PtyEndpoint>();
        std::cout << "pty " << pty->path() << '\n';
        if (options.ptyPathFile)
            writeFile(*options.ptyPathFile, pty->path());
    }
    if (options.tcpPort) {
        telnet = std::make_unique<consoledouble::TelnetServer>(*options.tcpPort);
        std::cout << "tcp " << telnet->port() << '\n';
        if (options.tcpPortFile)
            writeFile(*options.tcpPortFile, std::to_string(telnet->port()));
    }
    std::cout << "ready" << std::endl;

    consoledouble::OutputPacer pacer(options.baud, clockNow());
    // A Pico busy between its polls of the network reads whatever arrived meanwhile at once.
    std::optional<Micros> readInterval;
    if (options.readIntervalMs)
        readInterval = Micros(*options.readIntervalMs * 1000);
    Micros nextRead = clockNow();
    int restartsSeen = 0;
    bool endTelnetSession = false;
    for (;;) {
        Micros now = clockNow();
        const short readable = !readInterval || now >= nextRead ? POLLIN : 0;
        std::vector<pollfd> fds;
        const bool ptyConnected = pty && pty->connected();
        if (ptyConnected)
            fds.push_back({pty->fd(), static_cast<short>(readable | (pty->pending() ? POLLOUT : 0)), 0});
        if (telnet && telnet->clientFd() < 0)
            fds.push_back({telnet->listenFd(), POLLIN, 0});
        if (telnet && telnet->clientFd() >= 0)
            fds.push_back({telnet->clientFd(), static_cast<short>(readable | (telnet->pending() ? POLLOUT : 0)), 0});

        std::optional<Micros> wake = console.nextWakeup();
        if (!readable)
            wake = wake ? std::min(*wake, nextRead) : nextRead;
        if (const std::optional<Micros> paced = pacer.nextRelease())
            wake = wake ? std::min(*wake, *paced) : *paced;
        if (pty && !ptyConnected)
            wake = wake ? std::min(*wake, now + kHangUpRecheck) : now + kHangUpRecheck;
        int timeout = -1;
        if (wake) // rounded up, so the double never wakes just too early and spins
            timeout = static_cast<int>(std::max<std::int64_t>(0, (*wake - now).count() + 999) / 1000);
        ::poll(fds.data(), fds.size(), timeout);

        now = clockNow();
        if (telnet && telnet->clientFd() < 0)
            telnet->accept();
        if (!readInterval || now >= nextRead) {
            if (pty)
                receive(pty->read(), now);
            if (telnet)
                receive(telnet->read(), now);
            if (readInterval)
                nextRead = now + *readInterval;
        }

        pacer.add(console.poll(now), now);
        const std::string sent = pacer.release(now);
        if (log)
            log->sent(sent);
        if (pty) {
            pty->send(sent);
            pty->flush();
        }
        if (telnet) {
            telnet->send(sent);
            telnet->flush();
        }
        if (console.dropped() && !pacer.nextRelease()) {
            // A broken connection: what was sent before the break still goes, then the ports close.
            if (telnet)
                telnet->closeClient();
            if (log)
                log->closed();
            return 0;
        }
        if (console.restarts() != restartsSeen) {
            restartsSeen = console.restarts();
            endTelnetSession = telnet != nullptr;
        }
        if (endTelnetSession && !pacer.nextRelease()) {
            // The Pico starts again: its telnet session ends once the echo has gone out.
            telnet->closeAfterSending();
            endTelnetSession = false;
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    ::signal(SIGPIPE, SIG_IGN);
    consoledouble::ProgramOptions options;
    try {
        options = consoledouble::parseProgramOptions(argc, argv);
    } catch (const consoledouble::UsageError &error) {
        std::cerr << "console_double: " << error.what() << '\n' << consoledouble::programUsage();
        return 2;
    }
    if (options.help) {
        std::cout << consoledouble::programUsage();
        return 0;
    }
    try {
        return serve(options);
    } catch (const calc::ECalcError &error) {
        std::cerr << "console_double: the circuit: " << error.what() << '\n';
    } catch (const consoledouble::BasicError &error) {
        std::cerr << "console_double: " << error.what() << '\n';
    } catch (const std::exception &error) {
        std::cerr << "console_double: " << error.what() << '\n';
    }
    return 1;
}
