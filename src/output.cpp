#include "output.h"

#include "terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail_writing(int fd, int error)
{
    // Nobody is left at a terminal that hung up: the session ends, as it
    // does when the input ends.
    errno = error;
    if (has_hung_up(fd))
        std::_Exit(0);
    if (error != EPIPE)
        std::fprintf(stderr, "complessi: impossibile scrivere sull'output standard: %s\n",
                     std::strerror(error));
    std::_Exit(1);
}

// Writes all of [data, data + size), through short writes, interrupted calls
// and a descriptor that was left non-blocking by whoever started us.
void write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, -1);
        } else {
            fail_writing(fd, n < 0 ? errno : EIO);
        }
    }
}

} // namespace

void Output::write_past_end(std::string_view text)
{
    flush();
    if (text.size() > capacity)
        write_all(fd_, text.data(), text.size());
    else
        write(text);
}

void Output::flush()
{
    std::size_t size = size_;
    size_ = 0;
    write_all(fd_, buffer_, size);
}
