#include "tests/support/consoledouble/program/ptyendpoint.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace consoledouble {

PtyEndpoint::PtyEndpoint()
{
    int slave = -1;
    std::array<char, 256> name{};
    if (::openpty(&m_master, &slave, name.data(), nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    // The double holds only the master: the slave is the host's, and a hang-up on the master
    // tells that nobody has it open.
    ::close(slave);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_path = name.data();
}

PtyEndpoint::~PtyEndpoint()
{
    if (m_master >= 0)
        ::close(m_master);
}

bool PtyEndpoint::connected() const
{
    pollfd check{m_master, POLLIN, 0};
    ::poll(&check, 1, 0);
    return (check.revents & POLLHUP) == 0;
}

std::string PtyEndpoint::read()
{
    std::string bytes;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(m_master, buffer.data(), buffer.size());
        if (got <= 0) // EAGAIN: nothing more; EIO: nobody holds the port
            return bytes;
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

void PtyEndpoint::send(std::string_view bytes)
{
    if (connected())
        m_out.append(bytes);
}

void PtyEndpoint::flush()
{
    if (!connected()) {
        m_out.clear();
        return;
    }
    m_out.flush(m_master);
}

} // namespace consoledouble
