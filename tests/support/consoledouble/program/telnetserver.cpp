/*
 * Serves one telnet client at a time on the loopback address over non-blocking sockets. accept()
 * takes a waiting client and queues the greeting, read() drains the socket through the codec,
 * send() queues encoded output in a write buffer and flush() writes what the socket takes.
 * closeAfterSending() marks the session to end once that buffer empties, and closeClient() resets
 * all per-client state.
 */
#include "tests/support/consoledouble/program/telnetserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace consoledouble {

TelnetServer::TelnetServer(int port)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0)
        throw std::runtime_error("socket failed");
    // SO_REUSEADDR lets a fixed port be bound again right after an earlier run closed it.
    const int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(m_listen, 1) != 0) {
        std::string message = "cannot listen on 127.0.0.1:";
        message += std::to_string(port);
        throw std::runtime_error(message);
    }
    // accept() is tried on every wake-up, so it must not wait for a client.
    ::fcntl(m_listen, F_SETFL, ::fcntl(m_listen, F_GETFL) | O_NONBLOCK);
    // getsockname reports the port the kernel chose when 0 was asked for.
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
}

TelnetServer::~TelnetServer()
{
    closeClient();
    ::close(m_listen);
}

void TelnetServer::accept()
{
    if (m_client >= 0)
        return;
    m_client = ::accept(m_listen, nullptr, nullptr);
    if (m_client < 0)
        return;
    ::fcntl(m_client, F_SETFL, ::fcntl(m_client, F_GETFL) | O_NONBLOCK);
    // A fresh codec and an emptied buffer keep the previous client's state out of the new session.
    m_codec = TelnetCodec();
    m_out.clear();
    m_out.append(TelnetCodec::greeting());
}

std::string TelnetServer::read()
{
    std::string console;
    std::array<char, 4096> buffer{};
    while (m_client >= 0) {
        const ssize_t got = ::read(m_client, buffer.data(), buffer.size());
        // Nothing more to read for now. A zero read (end of stream) or any other error closes the
        // client below.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            break;
        if (got <= 0) {
            closeClient();
            break;
        }
        // Each read stands for one received segment.
        console += m_codec.decode(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
    return console;
}

void TelnetServer::send(std::string_view console)
{
    if (m_client >= 0 && !m_closing)
        m_out.append(TelnetCodec::encode(console));
}

void TelnetServer::flush()
{
    // Closes on a write failure that will not pass, or once a closing session's buffer has
    // emptied.
    if (m_client >= 0 && (!m_out.flush(m_client) || (m_closing && !m_out.pending())))
        closeClient();
}

void TelnetServer::closeAfterSending()
{
    m_closing = true;
    flush();
}

void TelnetServer::closeClient()
{
    if (m_client >= 0)
        ::close(m_client);
    m_client = -1;
    m_out.clear();
    m_closing = false;
}

} // namespace consoledouble
