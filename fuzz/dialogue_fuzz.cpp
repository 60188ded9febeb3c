// libFuzzer target: the whole dialogue, menu to exit, on arbitrary bytes.
//
// The input is what a script would pipe in; the bytes before the first NUL,
// if there is one, are the value of PRINTF_EXPONENT_DIGITS. Each run must
// end (E or the end of the input) without a sanitizer report, and its
// output must stay proportional to its input: one input byte can call up a
// whole screen (an invalid choice and the menu again), and no more.
//
// The program is compiled into this file so that each run can start it
// afresh: its main becomes complessi_main, and its exit(0) a throw that
// brings control back here.

#include "arithmetic.h"
#include "choice_read.h"
#include "console.h"
#include "input.h"
#include "number_read.h"
#include "number_text.h"
#include "output.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {
struct ProgramEnd {
    int status;
};
} // namespace

#define main complessi_main
#define exit(status) throw ProgramEnd{status}
#include "../src/main.cpp"
#undef exit
#undef main

namespace {

// Bytes of output one input byte may cause, at most: a screen and a half.
constexpr std::size_t output_per_input_byte = 512;
constexpr std::size_t output_without_input = 4096;

void start_afresh()
{
    scelta = 0;
    a1 = b1 = a2 = b2 = 0;
    piu = meno = per = quoz = i = 0;
    in.reset();  // made again by the program's main
}

int file_with(const std::uint8_t* data, std::size_t size)
{
    int fd = memfd_create("complessi-fuzz", 0);
    for (std::size_t done = 0; done < size;) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    if (nul) {
        std::string setting(data, nul);
        setenv("PRINTF_EXPONENT_DIGITS", setting.c_str(), 1);
        size -= static_cast<std::size_t>(nul + 1 - data);
        data = nul + 1;
    } else {
        unsetenv("PRINTF_EXPONENT_DIGITS");
    }

    int input = file_with(data, size);
    int output = memfd_create("complessi-fuzz-output", 0);
    int saved_in = dup(STDIN_FILENO);
    int saved_out = dup(STDOUT_FILENO);
    dup2(input, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);

    start_afresh();
    int status = -1;
    try {
        complessi_main();
    } catch (const ProgramEnd& end) {
        status = end.status;
    }

    dup2(saved_in, STDIN_FILENO);
    dup2(saved_out, STDOUT_FILENO);
    close(saved_in);
    close(saved_out);
    auto written = static_cast<std::size_t>(lseek(output, 0, SEEK_END));
    close(input);
    close(output);

    if (status != 0) {
        std::fprintf(stderr, "the program ended with status %d\n", status);
        std::abort();
    }
    if (written > output_per_input_byte * size + output_without_input) {
        std::fprintf(stderr, "%zu bytes of output for %zu bytes of input\n", written, size);
        std::abort();
    }
    return 0;
}
