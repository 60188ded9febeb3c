// Editing a line of input at a terminal, as shells do.
//
// The line's whole state (its text, the cursor, the lines entered before
// it) lives in one object, fed keystrokes (typed_input.h); it gives what to
// write to the terminal to show them, and the lines the user finished with
// Enter. It knows no terminal: whoever drives it reads the keys and writes
// the echo.
//
// The program's prompt is already on the screen when a line begins, and
// stays as it is: the editor draws only after it, wraps a long line as the
// terminal does, and writes the prompt again only when the screen was lost
// or the window changed width.
#pragma once

#include "typed_input.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LineEditor {
public:
    enum class Outcome {
        editing,       // the line goes on
        finished,      // Enter: finished_line() holds it
        end_of_input,  // Ctrl-D on an empty line
    };

    // Starts a line after `prompt`, the text the program has written on
    // the screen's current line, in a window `columns` wide and `rows` high
    // (0: as high as the line needs). Where the prompt and the line take
    // more rows than the window has, only the rows around the cursor are
    // shown, the window full of them.
    void begin(std::string_view prompt, int columns, int rows = 0);
    Outcome press(const Keystroke& keystroke);
    // The window is now `columns` wide: the prompt and the line are drawn
    // again to fit it, from the row the prompt starts on. `rewraps`: the
    // terminal rewraps the line the cursor is on (as tmux, VTE, kitty do),
    // which moves the cursor with its character; or it keeps that line's
    // rows as they were, cut at the new width (as xterm.js does).
    // A window that can't show the prompt and the line whole, before or
    // after, is drawn anew from its top row, whatever the terminal did.
    void resize(int columns, bool rewraps, int rows = 0);
    // The screen no longer shows the line (the program was stopped and
    // continued): draws the prompt and the line again on the current row,
    // in a window now `columns` wide.
    void redraw(int columns, int rows = 0);

    // What to write to the terminal since the last call.
    std::string take_echo();
    // The last line finished, without its line break.
    const std::string& finished_line() const { return finished_; }

    // A place on the screen, rows counted from the row the prompt starts on.
    // A column equal to the width is the place after the last column, where
    // a terminal waits to wrap until the next character comes.
    struct Place {
        int row = 0;
        int col = 0;
    };

    // Where the prompt and the line fall in the window, rows counted from
    // the prompt's first: computed once for each change, from scratch.
    struct Layout {
        // One thing written: a byte of the prompt, a character of the line
        // (a tab as the blanks to its stop), or the move from the margin to
        // the next row where the prompt or the line fills its last row.
        struct Piece {
            std::string text;
            Place after;         // where the terminal's cursor is after it
            int width = 0;       // the columns it takes
            bool blanks = false;  // a tab's blanks: one cell each
            bool wrap = false;    // the move from the margin
        };
        std::vector<Piece> pieces;
        std::size_t prompt_end = 0;    // after the prompt's last byte
        std::size_t line_first = 0;    // the line's first character
        std::size_t line_end = 0;      // after the line's last character
        std::size_t cursor_piece = 0;  // the character under the cursor
        int columns = 80;
        int rows = 0;   // the window's height; 0 where it doesn't matter
        Place start;    // where the line's first character goes
        Place end;      // where the terminal's cursor is after the line
        bool end_wrapped = false;  // ... moved there from the margin
        Place cursor;   // where the cursor goes
        int total = 1;  // the rows taken, the cursor's row after the line included
        int last = 0;   // the last row a window need show
        // The row at the window's top where the window can't show them all.
        std::optional<int> top;

        bool fits() const { return rows <= 0 || total <= rows; }
    };

private:
    // How the screen goes from the layout shown to the next.
    enum class Paint {
        from_line_start,    // the line drawn again where it starts
        from_prompt_start,  // the prompt and the line, from the prompt's first row
        from_window_top,    // the rows the window shows, from its top row
    };

    void press_sequence(std::string_view key);
    void insert(std::string_view text);
    void backward();
    void forward();
    void delete_forward();
    std::size_t word_start() const;
    std::size_t alphanumeric_word_start() const;
    void erase(std::size_t from, std::size_t to);
    void move_to(std::size_t cursor);
    Outcome finish();
    void recall(std::size_t entry);
    Layout lay_out(int columns, int rows) const;
    std::optional<int> choose_view(const Layout& now, std::optional<int> shown_top) const;
    void refresh();
    void paint(Layout now, Paint how, int rows_above = 0);
    void paint_after(Layout now, std::size_t first, Place here);
    void paint_rows(const Layout& now, std::size_t first, Place here, int from, int to);

    std::string prompt_;
    Layout shown_;  // what the screen shows; the terminal's cursor is at its cursor

    std::string line_;
    std::size_t cursor_ = 0;  // a byte offset, always between characters
    std::vector<std::string> history_;
    std::size_t browsing_ = 0;  // the history entry shown; history_.size() for the new line
    std::string draft_;         // the new line, while an older one is shown
    std::string finished_;
    std::string echo_;
};
