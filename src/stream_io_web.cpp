// The standard streams in a browser page or under node: the program runs in
// WebAssembly, with no system calls, and its host (the page's terminal, or
// node's own files) carries the bytes. See web/host.md for what a host gives.
//
// A read that has to wait suspends the program (Asyncify) until the host has
// something: the page never blocks.
#include "stream_io.h"

#include <cerrno>
#include <cstring>
#include <emscripten.h>

namespace {

// Copies up to `size` bytes into `data`; returns how many, 0 at the end of
// the input, or minus the error number.
EM_ASYNC_JS(long, host_read, (int fd, char* data, std::size_t size), {
    const got = await Module.host.read(fd, size);
    if (typeof got === "string")
        return -ERRNO_CODES[got] || -ERRNO_CODES.EIO;
    HEAPU8.set(got, data);
    return got.length;
});

// Returns 0, or the error number of the failed write.
EM_JS(int, host_write, (int fd, const char* data, std::size_t size), {
    // The host may keep the bytes after the program has moved on: a copy.
    const failed = Module.host.write(fd, HEAPU8.slice(data, data + size));
    return failed ? ERRNO_CODES[failed] || ERRNO_CODES.EIO : 0;
});

} // namespace

long read_some(int fd, char* data, std::size_t size)
{
    long n = host_read(fd, data, size);
    if (n >= 0)
        return n;
    errno = static_cast<int>(-n);
    return -1;
}

int write_all(int fd, const char* data, std::size_t size)
{
    return size == 0 ? 0 : host_write(fd, data, size);
}

// The web's C library knows its messages in English only.
const char* error_text(int error) { return std::strerror(error); }
