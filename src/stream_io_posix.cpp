#include "stream_io.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// A descriptor left non-blocking by whoever started us is waited on here
// instead of being taken for broken.
void wait_until_ready(int fd, short events)
{
    pollfd p{fd, events, 0};
    ::poll(&p, 1, -1);
}

bool would_block(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

} // namespace

long read_some(int fd, char* data, std::size_t size)
{
    for (;;) {
        ssize_t n = ::read(fd, data, size);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno == EINTR)
            continue;
        if (would_block(errno)) {
            wait_until_ready(fd, POLLIN);
            continue;
        }
        return -1;
    }
}

int write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && would_block(errno)) {
            wait_until_ready(fd, POLLOUT);
        } else {
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}
