#include "terminal.h"

#include "output.h"

#include <algorithm>
#include <atomic>
#include <io.h>
#include <vector>
#include <windows.h>

namespace {

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// Only a console has a console mode. (_isatty also says yes for NUL and the
// other character devices, which no one types at.)
bool is_console(HANDLE handle)
{
    DWORD mode;
    return GetConsoleMode(handle, &mode) != 0;
}

// The console input mode the pause found, and whether the console is changed
// from it. The control handler runs on a thread of its own, so whichever of
// it and the pause comes first gives the mode back, once.
HANDLE waiting_input = INVALID_HANDLE_VALUE;
DWORD saved_mode = 0;
std::atomic<bool> changed{false};

void restore_console()
{
    if (changed.exchange(false))
        SetConsoleMode(waiting_input, saved_mode);
}

// Ctrl-C, Ctrl-Break, closing the window: the console is given back, and
// returning FALSE hands the event on to the default handler, which ends the
// program as it would have ended without this one.
BOOL WINAPI restore_then_pass_on(DWORD /*event*/)
{
    restore_console();
    return FALSE;
}

// Keys that only change what other keys mean; pressed alone they don't end
// the pause.
bool is_modifier_only(WORD key)
{
    switch (key) {
    case VK_SHIFT: case VK_LSHIFT: case VK_RSHIFT:
    case VK_CONTROL: case VK_LCONTROL: case VK_RCONTROL:
    case VK_MENU: case VK_LMENU: case VK_RMENU:
    case VK_CAPITAL: case VK_NUMLOCK:
        return true;
    default:
        return false;
    }
}

bool is_key_press(const INPUT_RECORD& record)
{
    return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
           !is_modifier_only(record.Event.KeyEvent.wVirtualKeyCode);
}

// Takes input events up to and including the first key press; whatever was
// typed after it stays queued.
void take_one_key_press(HANDLE input)
{
    for (;;) {
        INPUT_RECORD record;
        DWORD taken = 0;
        if (!ReadConsoleInputW(input, &record, 1, &taken) || taken == 0)
            return;
        if (is_key_press(record))
            return;
    }
}

// Events move to and from the console a bounded number at a time: a paste
// can queue far more than one console call carries.
constexpr DWORD events_per_call = 4096;

DWORD queued_events(HANDLE input)
{
    DWORD count = 0;
    return GetNumberOfConsoleInputEvents(input, &count) ? count : 0;
}

// Appends up to `count` queued events to `events`, in order. It stops short
// rather than wait when the queue runs dry.
void take_events(HANDLE input, DWORD count, std::vector<INPUT_RECORD>& events)
{
    while (count > 0) {
        DWORD wanted = std::min(count, events_per_call);
        std::size_t old_size = events.size();
        events.resize(old_size + wanted);
        DWORD taken = 0;
        if (!ReadConsoleInputW(input, events.data() + old_size, wanted, &taken))
            taken = 0;
        events.resize(old_size + taken);
        if (taken < wanted)
            return;
        count -= taken;
    }
}

// What was typed ahead of the pause (a paste, keys pressed while the program
// was busy) is input for the dialogue, not the key the pause waits for. The
// console only adds events at the end of its queue, so these are held while
// the pause waits, and once its key is taken they go back in front of
// whatever came with or after that key.
//
// An event that arrives between taking the last of those later events and
// writing everything back still ends up first. That window is a few console
// calls long: far shorter than the time between two typed keys, though a long
// paste landing on the pause's key at that very moment could lose its order.
std::vector<INPUT_RECORD> take_typed_ahead(HANDLE input)
{
    std::vector<INPUT_RECORD> events;
    take_events(input, queued_events(input), events);
    return events;
}

void give_back_typed_ahead(HANDLE input, std::vector<INPUT_RECORD>& events)
{
    if (events.empty())
        return;
    while (DWORD count = queued_events(input)) {
        std::size_t before = events.size();
        take_events(input, count, events);
        if (events.size() == before)
            break;
    }
    for (std::size_t next = 0; next < events.size();) {
        std::size_t left = events.size() - next;
        DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(left, events_per_call));
        DWORD written = 0;
        if (!WriteConsoleInputW(input, events.data() + next, wanted, &written) || written == 0)
            return;
        next += written;
    }
}

} // namespace

bool is_terminal(int fd) { return is_console(handle_of(fd)); }

bool screens_are_erased(int input_fd, int output_fd)
{
    return is_terminal(input_fd) && is_terminal(output_fd);
}

// A console that goes away (its window closed) ends the program through the
// close event's default handler before a read or a write can fail; a pipe
// whose far end closed is the end of the input or a reader gone, as on Linux.
bool has_hung_up(int /*fd*/, int /*error*/) { return false; }

void act_on_hang_up() {}

// What the command interpreter's own clear command does: blanks over the
// whole screen buffer in the current colours, cursor home. It needs no
// virtual-terminal processing, so it works on every Windows console.
void erase_screen(Output& out)
{
    out.flush();
    HANDLE console = handle_of(out.fd());
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(console, &screen))
        return;
    DWORD cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    COORD home{0, 0};
    DWORD done;
    FillConsoleOutputCharacterW(console, L' ', cells, home, &done);
    FillConsoleOutputAttribute(console, screen.wAttributes, cells, home, &done);
    SetConsoleCursorPosition(console, home);
}

void wait_for_key(int fd)
{
    HANDLE input = handle_of(fd);
    DWORD mode;
    if (!GetConsoleMode(input, &mode))
        return;
    std::vector<INPUT_RECORD> typed_ahead = take_typed_ahead(input);
    waiting_input = input;
    saved_mode = mode;
    SetConsoleCtrlHandler(restore_then_pass_on, TRUE);
    changed = true;
    // Processed input stays on, so that Ctrl-C is still Ctrl-C.
    SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    take_one_key_press(input);
    give_back_typed_ahead(input, typed_ahead);
    restore_console();
    SetConsoleCtrlHandler(restore_then_pass_on, FALSE);
}

// Both are consoles: a process has one console, whichever handles reach it.
bool same_terminal(int fd_a, int fd_b) { return is_terminal(fd_a) && is_terminal(fd_b); }

// The console edits lines itself, with its own history: the program reads
// the lines it hands over.
bool take_terminal(int /*input_fd*/, int /*output_fd*/) { return false; }

void give_terminal_back() {}

// The console edits its own lines: nothing of the program's is redrawn.
bool terminal_rewraps() { return true; }

int terminal_columns(int output_fd)
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(handle_of(output_fd), &screen))
        return 80;
    return screen.srWindow.Right - screen.srWindow.Left + 1;
}

int terminal_rows(int output_fd)
{
    CONSOLE_SCREEN_BUFFER_INFO screen;
    if (!GetConsoleScreenBufferInfo(handle_of(output_fd), &screen))
        return 24;
    return screen.srWindow.Bottom - screen.srWindow.Top + 1;
}

TerminalEvent wait_for_terminal(int /*input_fd*/, std::string& /*bytes*/, Wait /*how*/)
{
    return TerminalEvent::ended;  // never taken
}

void tell_pause(bool) {}
