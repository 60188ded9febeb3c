#include "terminal.h"

#include "escape_sequences.h"
#include "key.h"
#include "output.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <poll.h>
#include <string_view>
#include <termios.h>
#include <unistd.h>

namespace {

// The one saved copy of the terminal settings, and whether the terminal is
// changed from it: restoring is safe to repeat.
termios saved;
bool changed = false;
int changed_fd = -1;

// Set by the signal handler, acted on outside it.
volatile sig_atomic_t caught_signal = 0;

constexpr int handled_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP};

// The rest of a key's bytes arrive together; silence this long ends the key
// (a lone Escape, or a sequence cut short).
constexpr timespec key_gap{0, 100'000'000};

bool enter_key_mode(int fd)
{
    if (tcgetattr(fd, &saved) != 0)
        return false;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &raw) != 0)
        return false;
    changed = true;
    changed_fd = fd;
    return true;
}

void restore_terminal()
{
    if (!changed)
        return;
    tcsetattr(changed_fd, TCSANOW, &saved);
    changed = false;
}

void record_signal(int signal) { caught_signal = signal; }

sigset_t signal_set(int signal)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return set;
}

// While waiting, the handled signals are blocked except inside ppoll, so that
// none can slip in between a check and the wait.
class SignalGuard {
public:
    SignalGuard()
    {
        sigset_t all;
        sigemptyset(&all);
        for (int signal : handled_signals)
            sigaddset(&all, signal);
        sigprocmask(SIG_BLOCK, &all, &wait_mask_);
        for (std::size_t k = 0; k < std::size(handled_signals); ++k) {
            sigaction(handled_signals[k], nullptr, &previous_[k]);
            // A signal the program was started to ignore stays ignored.
            if (previous_[k].sa_handler != SIG_IGN)
                catch_signal(handled_signals[k]);
        }
    }
    ~SignalGuard()
    {
        for (std::size_t k = 0; k < std::size(handled_signals); ++k)
            sigaction(handled_signals[k], &previous_[k], nullptr);
        sigprocmask(SIG_SETMASK, &wait_mask_, nullptr);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    const sigset_t* wait_mask() const { return &wait_mask_; }

    static void catch_signal(int signal)
    {
        struct sigaction action {};
        action.sa_handler = record_signal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }

private:
    sigset_t wait_mask_;
    struct sigaction previous_[std::size(handled_signals)];
};

// Lets the signal do what it does by default, the terminal given back first:
// a stop returns here once continued; any other ends the program.
void deliver(int signal)
{
    restore_terminal();
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal, &default_action, nullptr);
    raise(signal);
    sigset_t set = signal_set(signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    // Continued after a stop.
    sigprocmask(SIG_BLOCK, &set, nullptr);
    SignalGuard::catch_signal(signal);
}

struct RestoreOnExit {
    ~RestoreOnExit() { restore_terminal(); }
};

} // namespace

bool is_terminal(int fd) { return isatty(fd) == 1; }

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
    SignalGuard signals;
    RestoreOnExit restore;
    unsigned char key[max_key_bytes];
    std::size_t size = 0;
    for (;;) {
        if (!changed && !enter_key_mode(fd))
            return;
        pollfd ready{fd, POLLIN, 0};
        int polled = ppoll(&ready, 1, size == 0 ? nullptr : &key_gap, signals.wait_mask());
        if (int signal = caught_signal) {
            caught_signal = 0;
            deliver(signal);
            continue;
        }
        if (polled == 0)
            return;  // the key ended with silence
        if (polled < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        ssize_t got = read(fd, key + size, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;  // the terminal is gone
        if (key_complete(key, ++size))
            return;
    }
}
