#include "terminal.h"

#include "escape_sequences.h"
#include "key.h"
#include "output.h"
#include "signals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The one saved copy of the terminal settings, and whether raw mode is on,
// changed from them: restoring is safe to repeat. A fault's handler reads
// them at any moment, so `raw_mode_on` is set only once `saved` is whole,
// and before the terminal is changed.
termios saved;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t raw_mode_fd = -1;
// Where bracketed paste was turned on, or -1.
volatile sig_atomic_t paste_fd = -1;

// Silence this long after an Escape makes it the Escape key: a sequence
// would have gone on by then.
constexpr timespec key_gap{0, 100'000'000};

// What a pause turns off: lines, and the echo of the key.
constexpr tcflag_t turned_off_for_a_key = ICANON | ECHO;
// What the line editor turns off besides: the terminal's own Ctrl-V and
// Ctrl-O, so that those keys reach the editor like any other.
constexpr tcflag_t turned_off_for_editing = ICANON | ECHO | IEXTEN;

bool enter_raw_mode(int fd, tcflag_t off)
{
    // Still on after a stop nobody could catch (SIGSTOP): the shell has
    // set its own settings since, but those found at the start are the ones
    // to give back.
    if (!raw_mode_on && tcgetattr(fd, &saved) != 0)
        return false;
    termios raw = saved;
    raw.c_lflag &= ~off;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw_mode_fd = fd;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    raw_mode_on = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        raw_mode_on = 0;
        return false;
    }
    return true;
}

void turn_paste_on(int fd)
{
    paste_fd = fd;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ssize_t written = write(fd, esc::bracketed_paste_on.data(), esc::bracketed_paste_on.size());
    (void)written;  // a terminal that can't be written to is the output's to report
}

// Async-signal-safe: a fault's handler calls it.
void restore_terminal()
{
    if (paste_fd >= 0 && !in_background(paste_fd)) {
        ssize_t written = write(paste_fd, esc::bracketed_paste_off.data(), esc::bracketed_paste_off.size());
        (void)written;
        paste_fd = -1;
    }
    if (!raw_mode_on || in_background(raw_mode_fd))
        return;
    tcsetattr(raw_mode_fd, TCSANOW, &saved);
    raw_mode_on = 0;
}

struct RestoreOnExit {
    ~RestoreOnExit() { restore_terminal(); }
};

} // namespace

bool is_terminal(int fd) { return isatty(fd) == 1; }

// A terminal that hung up fails the read that was waiting with EIO, and
// every later one returns 0; writes fail with EIO. poll tells it from other
// errors, which must still be reported.
bool has_hung_up(int fd, int error)
{
    if (error != EIO)
        return false;
    pollfd state{fd, 0, 0};
    return ::poll(&state, 1, 0) == 1 && (state.revents & POLLHUP);
}

void act_on_hang_up() { end_by_signal_unless_ignored(SIGHUP); }

namespace {

// Emacs' shell buffer and many IDE consoles say TERM=dumb, or set no TERM at
// all: they show escape sequences as garbage.
bool understands_escape_sequences(const char* term)
{
    return term != nullptr && *term != '\0' && std::string_view{term} != "dumb";
}

} // namespace

// A pipe feeding a terminal doesn't wait at the pauses: erasing there would
// wipe each result, and the user's scrollback, before anyone could read it.
bool screens_are_erased(int input_fd, int output_fd)
{
    return is_terminal(input_fd) && is_terminal(output_fd) &&
           understands_escape_sequences(std::getenv("TERM"));
}

void erase_screen(Output& out) { out.write(esc::clear_screen); }

void wait_for_key(int fd)
{
    if (!is_terminal(fd))
        return;
    SignalGuard signals{restore_terminal};
    RestoreOnExit restore;
    unsigned char key[max_key_bytes];
    std::size_t size = 0;
    for (;;) {
        if (!raw_mode_on && !enter_raw_mode(fd, turned_off_for_a_key))
            return;
        const timespec* gap = ended_by_silence(key, size) ? &key_gap : nullptr;
        switch (wait_for_input(fd, gap, signals)) {
        case Waited::input: break;
        case Waited::resized: continue;
        case Waited::continued:
            if (!enter_raw_mode(fd, turned_off_for_a_key))
                return;
            continue;
        case Waited::silence: return;  // the key ended with silence
        case Waited::failed: return;
        }
        ssize_t got = read(fd, key + size, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // Raw, a terminal's read gives 0 only once it has hung up.
        if (got == 0 || (got < 0 && has_hung_up(fd, errno)))
            act_on_hang_up();
        if (got <= 0)
            return;  // the terminal is gone
        if (key_complete(key, ++size))
            return;
    }
}

bool same_terminal(int fd_a, int fd_b)
{
    struct stat a, b;
    return is_terminal(fd_a) && is_terminal(fd_b) && fstat(fd_a, &a) == 0 &&
           fstat(fd_b, &b) == 0 && a.st_rdev == b.st_rdev;
}

namespace {

// The interactive session's terminal, once taken.
struct Session {
    int input_fd = -1;
    int output_fd = -1;
    std::optional<SignalGuard> signals;
};
Session session;

bool take_session_terminal()
{
    if (!enter_raw_mode(session.input_fd, turned_off_for_editing))
        return false;
    turn_paste_on(session.output_fd);
    return true;
}

constexpr timespec no_time{0, 0};

} // namespace

bool take_terminal(int input_fd, int output_fd)
{
    if (!is_terminal(input_fd))
        return false;
    session.input_fd = input_fd;
    session.output_fd = output_fd;
    session.signals.emplace(restore_terminal, true);
    if (!take_session_terminal()) {
        session.signals.reset();
        return false;
    }
    static const int given_back_at_exit = std::atexit(give_terminal_back);
    (void)given_back_at_exit;
    return true;
}

void give_terminal_back() { restore_terminal(); }

int terminal_columns(int output_fd)
{
    winsize size{};
    if (ioctl(output_fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return 80;
    return size.ws_col;
}

int terminal_rows(int output_fd)
{
    winsize size{};
    if (ioctl(output_fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0)
        return 24;
    return size.ws_row;
}

// Terminal emulators rewrap, as tmux does; xterm itself rewraps nothing,
// and a line drawn there after a narrowing may show twice.
bool terminal_rewraps() { return true; }

TerminalEvent wait_for_terminal(int input_fd, std::string& bytes, Wait how)
{
    const timespec* timeout = how == Wait::forever ? nullptr : how == Wait::key_gap ? &key_gap : &no_time;
    for (;;) {
        switch (wait_for_input(input_fd, timeout, *session.signals)) {
        case Waited::input: break;
        case Waited::resized: return TerminalEvent::resized;
        case Waited::continued:
            take_session_terminal();
            return TerminalEvent::continued;
        case Waited::silence: return TerminalEvent::silence;
        case Waited::failed: return TerminalEvent::failed;
        }
        char chunk[4096];
        ssize_t got = read(input_fd, chunk, sizeof chunk);
        if (got > 0) {
            bytes.append(chunk, static_cast<std::size_t>(got));
            return TerminalEvent::bytes;
        }
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        // Raw, a terminal's read gives 0 only once it has hung up.
        if (got == 0 || has_hung_up(input_fd, errno)) {
            act_on_hang_up();
            return TerminalEvent::ended;
        }
        return TerminalEvent::failed;
    }
}

void tell_pause(bool) {}
