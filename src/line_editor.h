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

    // A place on the screen, rows counted from the row the line starts on.
    // A column equal to the width is the place after the last column, where
    // a terminal waits to wrap until the next character comes.
    struct Place {
        int row = 0;
        int col = 0;
    };

private:
    void press_sequence(std::string_view key);
    void insert(std::string_view text);
    void backward();
    void forward();
    void delete_forward();
    std::size_t word_start() const;
    std::size_t alphanumeric_word_start() const;
    void erase(std::size_t from, std::size_t to);
    void move_to(std::size_t cursor);
    void show(std::string text);
    Outcome finish();
    void recall(std::size_t entry);
    void place_after_prompt();
    void draw_prompt_and_line();
    int rewrapped_cursor_row(int columns) const;
    void refresh();
    void draw_from_start();
    void end_row(Place end);
    Place cursor_place() const;
    int content_rows(int columns) const;
    bool measure_prompt();
    bool fits() const;
    void note_scrolled();
    void draw_view(int top);
    int view_top() const;
    void draw_rows(int from, int to);
    void draw_tall_from_prompt(int rows_above);


    std::string prompt_;
    int columns_ = 80;
    int rows_ = 0;        // the window's height; 0 where it doesn't matter
    int view_top_ = -1;   // the row, from the prompt's first, at the window's top; -1: all shown
    int prompt_rows_ = 0;  // rows from the prompt's first to the line's first
    Place start_;         // where the line's first character goes
    int cursor_row_ = 0;  // the row the terminal's cursor is on now
    Place end_;           // where the terminal's cursor is after the line
    bool end_wrapped_ = false;  // ... moved there from the margin by the editor

    std::string line_;
    std::size_t cursor_ = 0;  // a byte offset, always between characters
    std::vector<std::string> history_;
    std::size_t browsing_ = 0;  // the history entry shown; history_.size() for the new line
    std::string draft_;         // the new line, while an older one is shown
    std::string finished_;
    std::string echo_;
};
