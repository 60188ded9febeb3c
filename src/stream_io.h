// Reading and writing the standard streams' descriptors: the system calls,
// and what each platform does around them.
//
// Each platform has its own source file behind these two functions. On
// Windows the streams are text streams, as everywhere on that platform: a
// line feed is written as CR LF, CR LF is read as a line feed, and Ctrl-Z
// ends the input.
#pragma once

#include <cstddef>

// Reads up to `size` bytes from fd, waiting until some arrive. Returns how
// many, 0 at the end of the input, or -1 with errno set when fd can't be read.
long read_some(int fd, char* data, std::size_t size);

// Writes all of [data, data + size) to fd. Returns 0, or the error number of
// the write that failed; a reader that went away is EPIPE.
int write_all(int fd, const char* data, std::size_t size);

// The system's description of an error number, in the user's language where
// the system has one (on Linux, as LC_MESSAGES asks).
const char* error_text(int error);
