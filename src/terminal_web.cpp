// The terminal in a browser page: a terminal widget on the page, whose host
// script hands the program key bytes and shows what it writes. Under node,
// which runs the tests, there is no terminal: the streams are files or pipes.
// See web/host.md for what a host gives.
//
// The host plays the part a terminal's line discipline plays elsewhere: it
// turns Ctrl-C into an interrupt, which ends the program here as the signal
// would, the terminal given back first.
#include "terminal.h"

#include "escape_sequences.h"
#include "key.h"
#include "output.h"

#include <cstdlib>
#include <emscripten.h>

namespace {

EM_JS(bool, host_is_terminal, (int fd), { return !!Module.host.isTerminal(fd); });

// What a wait on the terminal brought: bytes copied into `data` (at most
// `size`), or one of these.
constexpr long silence = 0;
constexpr long ended = -1;
constexpr long interrupted = -2;

// `timeout` in milliseconds, negative for none.
EM_ASYNC_JS(long, host_wait, (int fd, char* data, std::size_t size, int timeout), {
    const got = await Module.host.wait(fd, size, timeout);
    switch (got) {
    case "silence": return 0;
    case "ended": return -1;
    case "interrupted": return -2;
    }
    HEAPU8.set(got, data);
    return got.length;
});

// The rest of a key's bytes arrive together; silence this long ends the key
// (a lone Escape, or a sequence cut short).
constexpr int key_gap_ms = 100;

// An interrupt ends the program as an uncaught SIGINT would: the status a
// shell reports for it.
[[noreturn]] void end_as_interrupted() { std::_Exit(128 + 2); }

} // namespace

bool is_terminal(int fd) { return host_is_terminal(fd); }

bool screens_are_erased(int input_fd, int output_fd)
{
    return is_terminal(input_fd) && is_terminal(output_fd);
}

// The page's terminal never goes away while the program runs; closing the
// page ends everything at once.
bool has_hung_up(int, int) { return false; }

void erase_screen(Output& out) { out.write(esc::clear_screen); }

void wait_for_key(int fd)
{
    if (!is_terminal(fd))
        return;
    char key[max_key_bytes];
    std::size_t size = 0;
    for (;;) {
        // One byte at a time: whatever came after the key stays with the host.
        long got = host_wait(fd, key + size, 1, size == 0 ? -1 : key_gap_ms);
        if (got == interrupted)
            end_as_interrupted();
        if (got == silence || got == ended)
            return;
        if (key_complete(reinterpret_cast<unsigned char*>(key), ++size))
            return;
    }
}
