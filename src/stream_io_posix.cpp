#include "stream_io.h"

#include <cerrno>
#include <cstring>
#include <langinfo.h>
#include <libintl.h>
#include <locale.h>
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

namespace {

// The user's language for messages, from LC_MESSAGES (or LC_ALL, LANG) in
// the environment, without setting the program's own locale: that stays
// "C" throughout, so that nothing else (numbers above all) follows a locale.
// The C library's messages are converted to the character set the user's
// LC_CTYPE names, which is what their terminal shows.
locale_t messages_locale()
{
    if (locale_t characters = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
        bind_textdomain_codeset("libc", nl_langinfo_l(CODESET, characters));
        freelocale(characters);
    }
    return newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(0));
}

} // namespace

const char* error_text(int error)
{
    static const locale_t messages = messages_locale();
    return messages ? strerror_l(error, messages) : std::strerror(error);
}
