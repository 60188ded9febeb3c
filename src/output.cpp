#include "output.h"

#include "stream_io.h"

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
