#include "failure.h"

#include "output.h"
#include "stream_io.h"
#include "terminal.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

void fail(std::string_view what, int error, const Output& out)
{
    give_terminal_back();
    if (!out.open_line().empty() && same_terminal(STDERR_FILENO, out.fd()))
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
