#include "stream_io.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

// The runtime opens the standard streams in text mode unless the program
// was linked to open them in binary (binmode.o, _fmode): the program's
// line breaks are CR LF however it was linked.
struct TextStreams {
    TextStreams()
    {
        for (int fd = 0; fd <= 2; ++fd)
            _setmode(fd, _O_TEXT);
    }
} text_streams;

// The runtime's calls take an unsigned int count.
constexpr std::size_t largest_call = 1u << 30;

// A pipe whose reader went away fails with one of these system errors, which
// the runtime turns into assorted error numbers.
bool reader_went_away(unsigned long system_error)
{
    return system_error == ERROR_NO_DATA || system_error == ERROR_BROKEN_PIPE;
}

} // namespace

long read_some(int fd, char* data, std::size_t size)
{
    for (;;) {
        int n = _read(fd, data, static_cast<unsigned>(std::min(size, largest_call)));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

int write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        int n = _write(fd, data, static_cast<unsigned>(std::min(size, largest_call)));
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0) {
            return reader_went_away(_doserrno) ? EPIPE : errno;
        } else {
            return EIO;
        }
    }
    return 0;
}

const char* error_text(int error) { return std::strerror(error); }
