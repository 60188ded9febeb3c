#include "failure.h"

#include "stream_io.h"
#include "terminal.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void fail(std::string_view what, int error, int output_fd, std::string_view open_line)
{
    give_terminal_back();
    if (!open_line.empty() && same_terminal(STDERR_FILENO, output_fd))
        std::fputs("\n", stderr);
    std::fprintf(stderr, "complessi: %.*s: %s\n", static_cast<int>(what.size()), what.data(),
                 error_text(error));
    std::_Exit(1);
}

void end_quietly(int status)
{
    give_terminal_back();
    std::_Exit(status);
}
