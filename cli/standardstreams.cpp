#include "cli/standardstreams.h"

// Only POSIX hands a closed stream's number to the next file opened. The Windows C runtime
// marks descriptors 0 to 2 open at start-up even when no handle stands behind them, so no
// later file can take their numbers and there is nothing to keep.
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

void keepClosedStreamsFailing()
{
#ifndef _WIN32
    // open() takes the lowest free number, so each stream is taken in turn.
    constexpr struct {
        int fd;
        int wrongWay;
    } kStreams[] = {{STDIN_FILENO, O_WRONLY}, {STDOUT_FILENO, O_RDONLY}, {STDERR_FILENO, O_RDONLY}};
    for (const auto &stream : kStreams)
        if (::fcntl(stream.fd, F_GETFD) == -1)
            ::open("/dev/null", stream.wrongWay | O_CLOEXEC);
#endif
}
