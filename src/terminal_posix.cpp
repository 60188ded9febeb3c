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
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/stat.h>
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
// Where bracketed paste was turned on, or -1.
volatile sig_atomic_t paste_fd = -1;

// Set by the signal handler, acted on outside it: a flag for each signal,
// so that none is lost when several arrive in one wait.
volatile sig_atomic_t caught[NSIG] = {};

// Every signal whose default action ends the process, with or without a core
// dump, apart from the real-time ones, counted at run time. SIGKILL can't be
// caught. SIGTSTP, a stop, is caught too.
//
// Left alone: SIGTTIN and SIGTTOU, whose stop is how a shell keeps a pause
// it put in the background off the terminal; and the signals whose default
// is to be ignored (SIGCHLD, SIGURG), which never end the pause. SIGCONT,
// also ignored by default, is caught apart: after any stop the terminal is
// taken again.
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

// Silence this long after an Escape makes it the Escape key: a sequence
// would have gone on by then.
constexpr timespec key_gap{0, 100'000'000};

// What a pause turns off: lines, and the echo of the key.
constexpr tcflag_t key_mode = ICANON | ECHO;
// What the line editor turns off besides: the terminal's own Ctrl-V and
// Ctrl-O, so that those keys reach the editor like any other.
constexpr tcflag_t editing_mode = ICANON | ECHO | IEXTEN;

// Whether fd is a terminal whose foreground is another process group: a
// shell's, that put the program in the background. The terminal is theirs:
// changing its settings would stop the program (SIGTTOU) or upset the shell's
// own line editing. Async-signal-safe.
bool in_background(int fd)
{
    pid_t foreground = tcgetpgrp(fd);
    return foreground != -1 && foreground != getpgrp();
}

bool enter_raw_mode(int fd, tcflag_t off)
{
    // Still changed after a stop nobody could catch (SIGSTOP): the shell has
    // set its own settings since, but those found at the start are the ones
    // to give back.
    if (!changed && tcgetattr(fd, &saved) != 0)
        return false;
    termios raw = saved;
    raw.c_lflag &= ~off;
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
    if (!changed || in_background(changed_fd))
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

void record_signal(int signal) { caught[signal] = 1; }

// Which caught signal is acted on first: one that ends the program, then a
// stop, then going on after a stop, then a resize. A program killed while
// stopped (bash's `kill %1` sends SIGTERM, then SIGCONT) ends at once.
int urgency(int signal)
{
    switch (signal) {
    case SIGTSTP: return 1;
    case SIGCONT: return 2;
    case SIGWINCH: return 3;
    default: return 0;
    }
}

// The signal caught since the last look, if any, the most urgent first.
int take_caught_signal()
{
    int found = 0;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (caught[signal] && (found == 0 || urgency(signal) < urgency(found)))
            found = signal;
    }
    if (found)
        caught[found] = 0;
    return found;
}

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
//
// The line editor also hears of a resized window (SIGWINCH), which it
// redraws for; both hear of going on after a stop (SIGCONT).
class SignalGuard {
public:
    explicit SignalGuard(bool catch_resize = false) : catch_resize_(catch_resize)
    {
        sigemptyset(&deferred_);
        for_each_signal([&](int signal) {
            if (!is_fault(signal))
                sigaddset(&deferred_, signal);
        });
        sigprocmask(SIG_BLOCK, &deferred_, &wait_mask_);
        for_each_signal([&](int signal) {
            sigaction(signal, nullptr, &previous_[signal]);
            // A signal the program was started to ignore stays ignored.
            if (previous_[signal].sa_handler != SIG_IGN)
                catch_signal(signal);
        });
    }
    ~SignalGuard()
    {
        for_each_signal([&](int signal) { sigaction(signal, &previous_[signal], nullptr); });
        sigprocmask(SIG_SETMASK, &wait_mask_, nullptr);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    const sigset_t* wait_mask() const { return &wait_mask_; }

    // Takes the signals that arrived while blocked, as caught, without
    // waiting.
    void collect_pending() const
    {
        constexpr timespec no_wait{0, 0};
        int signal;
        while ((signal = sigtimedwait(&deferred_, nullptr, &no_wait)) > 0)
            caught[signal] = 1;
    }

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
    template <typename Action>
    void for_each_signal(Action action)
    {
        for_each_caught_signal(action);
        action(SIGCONT);
        if (catch_resize_)
            action(SIGWINCH);
    }

    bool catch_resize_;
    sigset_t deferred_;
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

// Going on after a stop (Ctrl-Z's, or a SIGSTOP nobody could catch).
// Returns once the program is the terminal's foreground job, so that taking
// the terminal back can't stop it again: a job continued in the background
// (`bg`, or a `kill` at a stopped job) waits for the SIGCONT that `fg` sends
// once it has handed the terminal over. Any signal that ends the program,
// sent while it was stopped, ends it first.
void wait_for_foreground(int fd, const SignalGuard& signals)
{
    for (;;) {
        signals.collect_pending();
        while (int signal = take_caught_signal())
            if (signal != SIGCONT && signal != SIGWINCH)
                deliver(signal);  // comes back only after another stop
        if (!in_background(fd))
            return;
        sigsuspend(signals.wait_mask());
    }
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

void act_on_hang_up()
{
    struct sigaction now {};
    if (sigaction(SIGHUP, nullptr, &now) == 0 && now.sa_handler != SIG_IGN)
        deliver(SIGHUP);  // never returns: nothing stops on SIGHUP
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
        if (!changed && !enter_raw_mode(fd, key_mode))
            return;
        pollfd ready{fd, POLLIN, 0};
        const timespec* gap = ended_by_silence(key, size) ? &key_gap : nullptr;
        int polled = ppoll(&ready, 1, gap, signals.wait_mask());
        if (int signal = take_caught_signal()) {
            if (signal != SIGCONT)
                deliver(signal);  // comes back only after a stop
            wait_for_foreground(fd, signals);
            if (!enter_raw_mode(fd, key_mode))
                return;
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
    if (!enter_raw_mode(session.input_fd, editing_mode))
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
    session.signals.emplace(true);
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
        pollfd ready{input_fd, POLLIN, 0};
        int polled = ppoll(&ready, 1, timeout, session.signals->wait_mask());
        if (int signal = take_caught_signal()) {
            if (signal == SIGWINCH)
                return TerminalEvent::resized;
            if (signal != SIGCONT)
                deliver(signal);  // comes back only after a stop
            wait_for_foreground(input_fd, *session.signals);
            take_session_terminal();
            return TerminalEvent::continued;
        }
        if (polled == 0)
            return TerminalEvent::silence;
        if (polled < 0) {
            if (errno == EINTR)
                continue;
            return TerminalEvent::failed;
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
