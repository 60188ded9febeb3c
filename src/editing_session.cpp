#include "editing_session.h"

#include "output.h"
#include "terminal.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

bool EditingSession::start() { return take_terminal(input_fd_, out_.fd()); }

long EditingSession::read(char* data, std::size_t size)
{
    if (handed_ < line_.size())
        return deliver(data, size);
    editor_.begin(out_.open_line(), terminal_columns(out_.fd()), terminal_rows(out_.fd()));
    for (;;) {
        while (std::optional<Keystroke> keystroke = typed_.take()) {
            LineEditor::Outcome outcome = editor_.press(*keystroke);
            if (outcome == LineEditor::Outcome::editing)
                continue;
            show_echo();
            if (outcome == LineEditor::Outcome::end_of_input)
                return 0;
            line_ = editor_.finished_line();
            line_ += '\n';
            handed_ = 0;
            return deliver(data, size);
        }
        show_echo();
        wait(typed_.key_pending() ? Wait::key_gap : Wait::forever);
        if (ended_) {
            errno = error_;
            return error_ != 0 ? -1 : 0;
        }
    }
}

bool EditingSession::wait_for_key()
{
    // What arrived before the pause's prompt shows is typed-ahead input, a
    // key cut short included: only keys pressed once it is on the screen
    // answer it.
    TerminalEvent event;
    do
        event = wait(Wait::no_time, false);
    while (event != TerminalEvent::silence && !ended_);
    while (typed_.key_pending() && !ended_)
        wait(Wait::key_gap, false);
    std::uint64_t mark = typed_.arrived();
    out_.flush();
    // Drawn again after a stop: the prompt, with nothing after it.
    editor_.begin(out_.open_line(), terminal_columns(out_.fd()), terminal_rows(out_.fd()));
    show_echo();
    while (!ended_ && !typed_.take_key_from(mark))
        wait(typed_.key_pending() ? Wait::key_gap : Wait::forever);
    return !ended_;
}

TerminalEvent EditingSession::wait(Wait how, bool drawn)
{
    if (ended_)
        return TerminalEvent::ended;
    std::string bytes;
    TerminalEvent event = wait_for_terminal(input_fd_, bytes, how);
    switch (event) {
    case TerminalEvent::bytes: typed_.add(bytes); break;
    case TerminalEvent::silence:
        if (how == Wait::key_gap)
            typed_.end_pending_key();
        break;
    case TerminalEvent::resized:
        if (drawn)
            editor_.resize(terminal_columns(out_.fd()), terminal_rewraps(), terminal_rows(out_.fd()));
        break;
    case TerminalEvent::continued:
        if (drawn)
            editor_.redraw(terminal_columns(out_.fd()), terminal_rows(out_.fd()));
        break;
    case TerminalEvent::failed: error_ = errno; [[fallthrough]];
    case TerminalEvent::ended: ended_ = true; break;
    }
    show_echo();
    return event;
}

void EditingSession::show_echo()
{
    std::string echo = editor_.take_echo();
    if (echo.empty())
        return;
    out_.write(echo);
    out_.flush();
}

long EditingSession::deliver(char* data, std::size_t size)
{
    std::size_t n = std::min(size, line_.size() - handed_);
    std::memcpy(data, line_.data() + handed_, n);
    handed_ += n;
    return static_cast<long>(n);
}
