// A terminal screen, as far as the line editor draws on it: printable text
// (UTF-8, wide characters taking two cells), tabs, carriage return, line
// feed (with the carriage return a terminal's output processing adds), and
// the cursor moves and erase the editor writes. Text written in the last
// column leaves the cursor there until the next character wraps it, as
// xterm does. A resize rewraps the lines the screen wrapped itself, as tmux
// and most terminals do; or all of them but the one the cursor is on, whose
// rows stay as they were, cut or widened, as xterm.js does. Anything else it
// is sent is recorded as not understood.
//
// A screen may have a window of a few rows: the rows above it are the
// scrollback, which a line feed at its bottom row pushes a row into; the
// cursor moves only within it, and ESC [ H goes to its top row. On a
// resize the window keeps the cursor, and ends with the last row where it
// can.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Screen {
public:
    // `height`: the window's rows; 0 for a window as high as what it shows.
    explicit Screen(int columns, int height = 0) : columns_(columns), height_(height) {}

    enum class Reflow {
        all,                 // every line rewrapped, the cursor moved with its character
        but_the_cursor_line  // the rows of the cursor's line kept; the cursor kept in the window
    };

    void write(std::string_view bytes);
    void resize(int columns, Reflow reflow = Reflow::all);
    void resize_height(int height);
    // The row at the window's top; 0 when the window has no height.
    int top() const { return top_; }
    int height() const { return height_; }
    int last_row() const { return static_cast<int>(rows_.size()) - 1; }

    // The text of row r, cells joined, blanks at its end left out.
    std::string row(int r) const;
    // Rows r and on, joined as one line where the screen wrapped them.
    std::string rows_from(int r) const;
    // Every cell from (r, c) to the end of the screen, in order.
    struct Cell {
        int row, col;
        std::string text;  // " " when blank, "" for the right half of a wide character
    };
    std::vector<Cell> cells_from(int r, int c) const;
    int columns() const { return columns_; }
    int cursor_row() const { return row_; }
    int cursor_col() const { return col_; }
    // The cursor waits in the last column for the next character to wrap.
    bool wrap_pending() const { return pending_; }
    // What the screen was sent and doesn't understand, for a test to show.
    const std::string& not_understood() const { return not_understood_; }

private:
    struct Row {
        std::vector<std::string> cells;  // "" for the right half of a wide character
        bool wrapped = false;            // continues on the next row
        bool padded = false;  // its last cell was left blank: a wide character didn't fit there
        int used = 0;         // cells up to the last one written, as tmux counts them
    };
    void put(std::string_view character, int width);
    void control_sequence(std::string_view parameters, char final);
    Row& at(int r);
    void down_a_row();
    void keep_cursor_in_window();

    int columns_;
    int height_;
    int top_ = 0;
    std::vector<Row> rows_;
    int row_ = 0;
    int col_ = 0;
    bool pending_ = false;
    std::string not_understood_;
};
