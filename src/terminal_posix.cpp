#include "terminal.h"

#include "escape_sequences.h"
#include "key.h"
#include "output.h"

#include <algorithm>
#include <atomic>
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

// The one saved copy of the terminal settings, and whether the terminal may
// be changed from it: restoring is safe to repeat. A fault's handler reads
// them at any moment, so `changed` is set only once `saved` is whole, and
// before the terminal is changed.
termios saved;
volatile sig_atomic_t changed = 0;
volatile sig_atomic_t changed_fd = -1;

// Set by the signal handler, acted on outside it.
volatile sig_atomic_t caught_signal = 0;

// Every signal whose default action ends the process, with or without a core
// dump, apart from the real-time ones, counted at run time. SIGKILL can't be
// caught. SIGTSTP, a stop, is caught too.
//
// Left alone: SIGTTIN and SIGTTOU, whose stop is how a shell keeps a pause
// it put in the background off the terminal; and the signals whose default
// is to be ignored (SIGCHLD, SIGCONT, SIGURG, SIGWINCH), which never end the
// pause.
constexpr int standard_caught_signals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE,
    SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,   SIGTERM, SIGXCPU, SIGXFSZ,
    SIGPROF, SIGSYS,  SIGTSTP, SIGVTALRM,
#ifdef SIGPOLL
    SIGPOLL,  // SIGIO on Linux; where SIGIO is ignored by default there is no SIGPOLL
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
};

// Signals that report a fault of the program itself: the instruction that
// raised one can't go on, so it can't wait to be acted on outside its
// handler. SIGABRT is here as abort() takes its default action right after
// a handler returns.
constexpr int faults[] = {SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};

template <typename Action>
void for_each_caught_signal(Action action)
{
    for (int signal : standard_caught_signals)
        action(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX && signal < NSIG; ++signal)
        action(signal);
}

bool is_fault(int signal)
{
    return std::find(std::begin(faults), std::end(faults), signal) != std::end(faults);
}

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
    changed_fd = fd;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    changed = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        changed = 0;
        return false;
    }
    return true;
}

// Async-signal-safe: a fault's handler calls it.
void restore_terminal()
{
    if (!changed)
        return;
    tcsetattr(changed_fd, TCSANOW, &saved);
    changed = 0;
}

void take_default_action(int signal)
{
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal, &default_action, nullptr);
}

void record_signal(int signal) { caught_signal = signal; }

// Gives the terminal back and takes the fault's default action as soon as the
// handler returns: the signal raised here is held back until then. A real
// fault never gets to run its instruction again; one sent with kill ends the
// program all the same.
void give_back_after_fault(int signal)
{
    restore_terminal();
    take_default_action(signal);
    raise(signal);
}

sigset_t signal_set(int signal)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    return set;
}

// While waiting, the caught signals are blocked except inside ppoll, so that
// none can slip in between a check and the wait; faults are never blocked
// (a blocked fault ends the program on the spot) and act in their handler.
class SignalGuard {
public:
    SignalGuard()
    {
        sigset_t deferred;
        sigemptyset(&deferred);
        for_each_caught_signal([&](int signal) {
            if (!is_fault(signal))
                sigaddset(&deferred, signal);
        });
        sigprocmask(SIG_BLOCK, &deferred, &wait_mask_);
        for_each_caught_signal([&](int signal) {
            sigaction(signal, nullptr, &previous_[signal]);
            // A signal the program was started to ignore stays ignored.
            if (previous_[signal].sa_handler != SIG_IGN)
                catch_signal(signal);
        });
    }
    ~SignalGuard()
    {
        for_each_caught_signal([&](int signal) { sigaction(signal, &previous_[signal], nullptr); });
        sigprocmask(SIG_SETMASK, &wait_mask_, nullptr);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    const sigset_t* wait_mask() const { return &wait_mask_; }

    static void catch_signal(int signal)
    {
        struct sigaction action {};
        if (is_fault(signal)) {
            action.sa_handler = give_back_after_fault;
            sigfillset(&action.sa_mask);
        } else {
            action.sa_handler = record_signal;
            sigemptyset(&action.sa_mask);
        }
        sigaction(signal, &action, nullptr);
    }

private:
    sigset_t wait_mask_;
    struct sigaction previous_[NSIG];
};

// Lets the signal do what it does by default, the terminal given back first:
// a stop returns here once continued; any other ends the program.
void deliver(int signal)
{
    restore_terminal();
    take_default_action(signal);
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
