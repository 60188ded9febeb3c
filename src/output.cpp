#include "output.h"

#include "stream_io.h"
#include "terminal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Sends [data, data + size) to fd or ends the program.
void send(int fd, const char* data, std::size_t size)
{
    int error = write_all(fd, data, size);
    if (error == 0)
        return;
    // Nobody is left at a terminal that hung up: the session ends, as it
    // does when the input ends.
    if (has_hung_up(fd, error))
        std::_Exit(0);
    if (error != EPIPE)
        std::fprintf(stderr, "complessi: impossibile scrivere sull'output standard: %s\n",
                     std::strerror(error));
    std::_Exit(1);
}

} // namespace

void Output::write_past_end(std::string_view text)
{
    flush();
    if (text.size() > capacity)
        send(fd_, text.data(), text.size());
    else
        write(text);
}

void Output::flush()
{
    std::size_t size = size_;
    size_ = 0;
    send(fd_, buffer_, size);
}
