// The terminal in a browser page: a terminal widget on the page, whose host
// script hands the program key bytes and shows what it writes. Under node,
// which runs the tests, there is no terminal: the streams are files or pipes.
// See web/host.md for what a host gives.
//
// The page's terminal is always raw: the program's line editor does all the
// echo and editing. The host plays the part a terminal's driver plays
// elsewhere: it turns Ctrl-C into an interrupt, which ends the program here
// as the signal does, the terminal given back first.
#include "terminal.h"

#include "escape_sequences.h"
#include "key.h"
#include "output.h"
#include "stream_io.h"

#include <cstdlib>
#include <emscripten.h>

namespace {

EM_JS(bool, host_is_terminal, (int fd), { return !!Module.host.isTerminal(fd); });

EM_JS(int, host_columns, (), { return Module.host.columns(); });
// A host that doesn't tell its height: a terminal's usual 24 rows.
EM_JS(int, host_rows, (), { return Module.host.rows ? Module.host.rows() : 24; });

// Optional: node's host has nothing to send but keys.
EM_JS(void, host_pause, (bool waiting), {
    if (Module.host.pause)
        Module.host.pause(waiting);
});

// What a wait on the terminal brought: bytes copied into `data` (at most
// `size`), or one of these.
constexpr long silence = 0;
constexpr long ended = -1;
constexpr long interrupted = -2;
constexpr long resized = -3;

// `timeout` in milliseconds, negative for none.
EM_ASYNC_JS(long, host_wait, (int fd, char* data, std::size_t size, int timeout), {
    const got = await Module.host.wait(fd, size, timeout);
    switch (got) {
    case "silence": return 0;
    case "ended": return -1;
    case "interrupted": return -2;
    case "resized": return -3;
    }
    HEAPU8.set(got, data);
    return got.length;
});

// The rest of a key's bytes arrive together; silence this long ends the key
// (a lone Escape, or a sequence cut short).
constexpr int key_gap_ms = 100;

// Where bracketed paste was turned on, or -1: the terminal is taken.
int taken_output = -1;

// An interrupt ends the program as an uncaught SIGINT does, the terminal
// given back first; the status is the one a shell reports for it.
[[noreturn]] void end_as_interrupted()
{
    give_terminal_back();
    std::_Exit(128 + 2);
}

} // namespace

bool is_terminal(int fd) { return host_is_terminal(fd); }

bool screens_are_erased(int input_fd, int output_fd)
{
    return is_terminal(input_fd) && is_terminal(output_fd);
}

// The page's terminal never goes away while the program runs; closing the
// page ends everything at once.
bool has_hung_up(int, int) { return false; }
void act_on_hang_up() {}

void erase_screen(Output& out) { out.write(esc::clear_screen); }

void wait_for_key(int fd)
{
    if (!is_terminal(fd))
        return;
    char key[max_key_bytes];
    std::size_t size = 0;
    for (;;) {
        // One byte at a time: whatever came after the key stays with the host.
        long got = host_wait(fd, key + size, 1,
                             ended_by_silence(reinterpret_cast<unsigned char*>(key), size) ? key_gap_ms : -1);
        if (got == interrupted)
            end_as_interrupted();
        if (got == resized)
            continue;
        if (got == silence || got == ended)
            return;
        if (key_complete(reinterpret_cast<unsigned char*>(key), ++size))
            return;
    }
}

// The page's terminal: standard input, output and error are all one.
bool same_terminal(int fd_a, int fd_b) { return is_terminal(fd_a) && is_terminal(fd_b); }

bool take_terminal(int input_fd, int output_fd)
{
    if (!is_terminal(input_fd))
        return false;
    if (taken_output < 0 && write_all(output_fd, esc::bracketed_paste_on.data(),
                                      esc::bracketed_paste_on.size()) == 0) {
        taken_output = output_fd;
        static const int given_back_at_exit = std::atexit(give_terminal_back);
        (void)given_back_at_exit;
    }
    return true;
}

void give_terminal_back()
{
    if (taken_output < 0)
        return;
    int output = taken_output;
    taken_output = -1;
    write_all(output, esc::bracketed_paste_off.data(), esc::bracketed_paste_off.size());
}

int terminal_columns(int) { return host_columns(); }
int terminal_rows(int) { return host_rows(); }

void tell_pause(bool waiting) { host_pause(waiting); }

// xterm.js leaves the rows of the cursor's line as they were (its
// reflowCursorLine option, off by default): the program redraws them.
bool terminal_rewraps() { return false; }

TerminalEvent wait_for_terminal(int input_fd, std::string& bytes, Wait how)
{
    char chunk[4096];
    int timeout = how == Wait::forever ? -1 : how == Wait::key_gap ? key_gap_ms : 0;
    long got = host_wait(input_fd, chunk, sizeof chunk, timeout);
    switch (got) {
    case silence: return TerminalEvent::silence;
    case ended: return TerminalEvent::ended;
    case resized: return TerminalEvent::resized;
    case interrupted: end_as_interrupted();
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
    return TerminalEvent::bytes;
}
