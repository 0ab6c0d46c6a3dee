#pragma once

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>

namespace consoledouble {

// Bytes waiting for a non-blocking descriptor to take them.
class WriteBuffer {
public:
    void append(std::string_view bytes) { m_bytes += bytes; }
    bool pending() const { return !m_bytes.empty(); }
    void clear() { m_bytes.clear(); }

    // Writes what the descriptor takes now; false when it failed for good.
    bool flush(int fd)
    {
        while (!m_bytes.empty()) {
            const ssize_t written = ::write(fd, m_bytes.data(), m_bytes.size());
            if (written < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
            m_bytes.erase(0, static_cast<std::size_t>(written));
        }
        return true;
    }

private:
    std::string m_bytes;
};

} // namespace consoledouble
