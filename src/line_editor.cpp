#include "line_editor.h"

#include "character_width.h"
#include "escape_sequences.h"
#include "utf8.h"

#include <algorithm>
#include <iterator>

namespace {

using Place = LineEditor::Place;

constexpr int tab_width = 8;

// The bytes of the character at `at`: a whole UTF-8 character, or one byte
// of anything else, so that any bytes at all can be edited.
std::size_t character_length(std::string_view text, std::size_t at)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + at;
    std::size_t length = utf8::length(bytes[0]);
    return utf8::bytes_present(bytes, text.size() - at) == length ? length : 1;
}

std::size_t previous_character(std::string_view text, std::size_t at)
{
    for (std::size_t length = 4; length > 1; --length)
        if (at >= length && character_length(text, at - length) == length)
            return at - length;
    return at - 1;
}

int columns_taken(std::string_view character) { return character_width(utf8::code_point(character)); }

// Where the terminal's cursor goes when `text` is written at `at`: a
// character that doesn't fit in the row goes to the start of the next.
// Appends what to write for it to `shown`, when given: tabs become blanks
// to the next tab stop, so that the line's look doesn't depend on how the
// terminal treats a tab near its margin. Appends the width of each thing
// drawn to `cells`, when given: a blank is one.
Place draw(std::string_view text, Place at, int columns, std::string* shown, std::vector<int>* cells = nullptr)
{
    for (std::size_t k = 0; k < text.size();) {
        std::size_t length = character_length(text, k);
        std::string_view character = text.substr(k, length);
        k += length;
        if (character == "\t") {
            if (at.col >= columns)
                at = {at.row + 1, 0};
            int blanks = tab_width - at.col % tab_width;
            blanks = std::min(blanks, columns - at.col);
            at.col += blanks;
            if (shown)
                shown->append(static_cast<std::size_t>(blanks), ' ');
            if (cells)
                cells->insert(cells->end(), static_cast<std::size_t>(blanks), 1);
            continue;
        }
        int width = columns_taken(character);
        if (at.col + width > columns)
            at = {at.row + 1, 0};
        at.col += width;
        if (shown)
            shown->append(character);
        if (cells && width > 0)
            cells->push_back(width);
    }
    return at;
}

// Where the program's prompt leaves the cursor: its tabs are the
// terminal's own, which stop at the last column.
Place prompt_end(std::string_view prompt, int columns, std::vector<int>* cells = nullptr)
{
    Place at;
    for (char c : prompt) {
        if (c == '\t') {
            if (at.col < columns) {
                int stop = std::min((at.col / tab_width + 1) * tab_width, columns - 1);
                if (cells)
                    cells->insert(cells->end(), static_cast<std::size_t>(std::max(stop - at.col, 0)), 1);
                at.col = stop;
            }
        } else if (static_cast<unsigned char>(c) >= 0x20) {
            at = draw(std::string_view{&c, 1}, at, columns, nullptr, cells);
        }
    }
    return at;
}

// Where a terminal that rewraps puts cells drawn one after the other, in
// rows `columns` wide: the row of the cell after them, `next` columns wide,
// which starts a row of its own where it doesn't fit.
int rewrapped_row(const std::vector<int>& cells, int next, int columns)
{
    int row = 0, col = 0;
    for (int width : cells) {
        if (col + width > columns) {
            ++row;
            col = 0;
        }
        col += width;
    }
    return col + next > columns ? row + 1 : row;
}

void move_up(std::string& echo, int rows)
{
    if (rows <= 0)
        return;
    echo += esc::control_sequence;
    echo += std::to_string(rows);
    echo += esc::cursor_up;
}

void move_to_column(std::string& echo, int col)
{
    echo += '\r';
    if (col <= 0)
        return;
    echo += esc::control_sequence;
    echo += std::to_string(col);
    echo += esc::cursor_forward;
}

bool is_one_of(std::string_view key, const auto& sequences)
{
    return std::find(std::begin(sequences), std::end(sequences), key) != std::end(sequences);
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Letters and digits, as readline's words are made of: any character beyond
// ASCII counts as a letter, each of its bytes.
bool is_word_byte(char c)
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
           (byte >= 'A' && byte <= 'Z');
}

namespace ctrl {
constexpr char a = 0x01, b = 0x02, d = 0x04, e = 0x05, f = 0x06, h = 0x08, k = 0x0B,
               n = 0x0E, p = 0x10, u = 0x15, w = 0x17;
constexpr char backspace = 0x7F;  // what the Backspace key sends
} // namespace ctrl

} // namespace

void LineEditor::begin(std::string_view prompt, int columns, int rows)
{
    prompt_ = prompt;
    columns_ = columns > 0 ? columns : 80;
    rows_ = std::max(rows, 0);
    view_top_ = -1;
    line_.clear();
    cursor_ = 0;
    browsing_ = history_.size();
    draft_.clear();
    place_after_prompt();
}

// A prompt that fills its last row leaves the terminal waiting at the
// margin: moving to the next row makes every later move exact.
void LineEditor::place_after_prompt()
{
    end_wrapped_ = measure_prompt();
    if (end_wrapped_)
        echo_ += esc::wrap_at_margin;
    end_ = start_;
    cursor_row_ = 0;
}

// Where the line starts at this width; true where the prompt fills its
// last row.
bool LineEditor::measure_prompt()
{
    Place end = prompt_end(prompt_, columns_);
    bool wrapped = end.col >= columns_;
    prompt_rows_ = end.row + (wrapped ? 1 : 0);
    start_ = {0, wrapped ? 0 : end.col};
    return wrapped;
}

LineEditor::Outcome LineEditor::press(const Keystroke& keystroke)
{
    std::string_view key = keystroke.bytes;
    if (keystroke.kind == Keystroke::Kind::pasted) {
        bool line_ends = key.ends_with('\n');
        insert(line_ends ? key.substr(0, key.size() - 1) : key);
        return line_ends ? finish() : Outcome::editing;
    }
    if (key.size() > 1 && key[0] == esc::escape) {
        press_sequence(key);
        return Outcome::editing;
    }
    if (key.size() > 1) {
        if (!utf8::is_control(key))
            insert(key);  // a character of several bytes; a C1 control does nothing
        return Outcome::editing;
    }
    switch (key[0]) {
    case '\r': case '\n': return finish();
    case ctrl::d:
        if (line_.empty())
            return Outcome::end_of_input;
        delete_forward();
        break;
    case ctrl::backspace: case ctrl::h:
        if (cursor_ > 0)
            erase(previous_character(line_, cursor_), cursor_);
        break;
    case ctrl::a: move_to(0); break;
    case ctrl::e: move_to(line_.size()); break;
    case ctrl::b: backward(); break;
    case ctrl::f: forward(); break;
    case ctrl::k: erase(cursor_, line_.size()); break;
    case ctrl::u: erase(0, cursor_); break;
    case ctrl::w: erase(word_start(), cursor_); break;
    case ctrl::p: recall(browsing_ - 1); break;
    case ctrl::n: recall(browsing_ + 1); break;
    default:
        if (key[0] == '\t' || !utf8::is_control(key))
            insert(key);
        break;  // any other control key does nothing
    }
    return Outcome::editing;
}

// Any key not named here (a function key, Alt with another key, a lone
// Escape) does nothing.
void LineEditor::press_sequence(std::string_view key)
{
    if (is_one_of(key, esc::key::left))
        backward();
    else if (is_one_of(key, esc::key::right))
        forward();
    else if (is_one_of(key, esc::key::home))
        move_to(0);
    else if (is_one_of(key, esc::key::end))
        move_to(line_.size());
    else if (is_one_of(key, esc::key::up))
        recall(browsing_ - 1);
    else if (is_one_of(key, esc::key::down))
        recall(browsing_ + 1);
    else if (is_one_of(key, esc::key::del))
        delete_forward();
    else if (is_one_of(key, esc::key::erase_word))
        erase(alphanumeric_word_start(), cursor_);
}

void LineEditor::backward()
{
    if (cursor_ > 0)
        move_to(previous_character(line_, cursor_));
}

void LineEditor::forward()
{
    if (cursor_ < line_.size())
        move_to(cursor_ + character_length(line_, cursor_));
}

void LineEditor::delete_forward()
{
    if (cursor_ < line_.size())
        erase(cursor_, cursor_ + character_length(line_, cursor_));
}

// The blanks before the cursor and the word before them.
std::size_t LineEditor::word_start() const
{
    std::size_t from = cursor_;
    while (from > 0 && is_blank(line_[from - 1]))
        --from;
    while (from > 0 && !is_blank(line_[from - 1]))
        --from;
    return from;
}

// Alt+Backspace's word, as readline's backward-kill-word: what is neither a
// letter nor a digit before the cursor, and the letters and digits before
// that. Where Ctrl-W erases "2.5e3", it erases "5e3" of it, then "2.".
std::size_t LineEditor::alphanumeric_word_start() const
{
    std::size_t from = cursor_;
    while (from > 0 && !is_word_byte(line_[from - 1]))
        --from;
    while (from > 0 && is_word_byte(line_[from - 1]))
        --from;
    return from;
}

void LineEditor::insert(std::string_view text)
{
    if (text.empty())
        return;
    if (cursor_ < line_.size()) {
        line_.insert(cursor_, text);
        cursor_ += text.size();
        refresh();
        return;
    }
    // At the end of the line, the usual case while typing or pasting: only
    // the new text is written.
    line_ += text;
    cursor_ = line_.size();
    end_row(draw(text, end_, columns_, &echo_));
    cursor_row_ = end_.row;
    note_scrolled();
}

void LineEditor::erase(std::size_t from, std::size_t to)
{
    if (from == to)
        return;
    line_.erase(from, to - from);
    cursor_ = from;
    refresh();
}

void LineEditor::move_to(std::size_t cursor)
{
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    refresh();
}

void LineEditor::recall(std::size_t entry)
{
    if (entry > history_.size() || entry == browsing_)
        return;  // before the first entry (size_t wraps), or after the new line
    if (browsing_ == history_.size())
        draft_ = line_;
    browsing_ = entry;
    line_ = entry == history_.size() ? draft_ : history_[entry];
    cursor_ = line_.size();
    refresh();
}

LineEditor::Outcome LineEditor::finish()
{
    move_to(line_.size());
    if (!end_wrapped_)
        echo_ += esc::new_row;
    finished_ = std::move(line_);
    line_.clear();
    cursor_ = 0;
    if (!finished_.empty() && (history_.empty() || history_.back() != finished_))
        history_.push_back(finished_);
    browsing_ = history_.size();
    return Outcome::finished;
}

void LineEditor::resize(int columns, bool rewraps, int rows)
{
    if (columns <= 0)
        return;
    rows = std::max(rows, 0);
    // Where the prompt starts, counted from the cursor's row: as drawn, where
    // the terminal kept the rows as they were; where a terminal that
    // rewraps has moved the cursor with its character, as drawn at the new
    // width.
    int rows_above = rewraps ? rewrapped_cursor_row(columns) : prompt_rows_ + cursor_row_;
    bool whole = rows <= 0 || (content_rows(columns) <= rows && rows_above < rows);
    if (view_top_ < 0 && whole) {
        rows_ = rows;
        if (columns == columns_)
            return;
        columns_ = columns;
        move_up(echo_, rows_above);
        draw_prompt_and_line();
        return;
    }
    bool was_whole = view_top_ < 0;
    if (was_whole && rows_above < rows) {
        // The prompt's first row is still in the window.
        columns_ = columns;
        rows_ = rows;
        measure_prompt();
        draw_tall_from_prompt(rows_above);
        return;
    }
    // The prompt's first row is above the window, where no move reaches:
    // the window's top row is the one place known. A window that grew has
    // brought rows back from the scrollback, the program's among them:
    // they go back there before the window is drawn over.
    if (!was_whole && (columns > columns_ || rows > rows_)) {
        echo_ += esc::control_sequence;
        echo_ += std::to_string(std::max(rows, 1));
        echo_ += esc::row_down_final;
        for (int k = 0; k < rows; ++k)
            echo_ += esc::new_row;
    }
    columns_ = columns;
    rows_ = rows;
    measure_prompt();
    draw_view(view_top());
}

void LineEditor::redraw(int columns, int rows)
{
    if (columns > 0)
        columns_ = columns;
    rows_ = std::max(rows, 0);
    view_top_ = -1;
    if (fits()) {
        draw_prompt_and_line();
        return;
    }
    echo_ += '\r';
    echo_ += esc::erase_below;
    measure_prompt();
    int top = view_top();
    draw_rows(0, top + rows_);
    view_top_ = top;
}

// The row the cursor is on, counted from the prompt's first row, once a
// terminal has rewrapped what the editor drew, cell by cell, to `columns`.
int LineEditor::rewrapped_cursor_row(int columns) const
{
    std::vector<int> cells;
    prompt_end(prompt_, columns_, &cells);
    std::string_view line = line_;
    draw(line.substr(0, cursor_), start_, columns_, nullptr, &cells);
    // What the cursor is on: a character, or a blank; a terminal that
    // rewraps keeps the cursor on a cell of its own.
    int next = 1;
    if (cursor_ < line.size()) {
        std::string_view character = line.substr(cursor_, character_length(line, cursor_));
        next = character == "\t" ? 1 : columns_taken(character);
    }
    return rewrapped_row(cells, next, columns);
}

// From the start of the row the prompt starts on: all of it is drawn anew,
// whatever the terminal made of what was there.
void LineEditor::draw_prompt_and_line()
{
    echo_ += '\r';
    echo_ += esc::erase_below;
    echo_ += prompt_;
    place_after_prompt();
    draw_from_start();
}

std::string LineEditor::take_echo()
{
    std::string echo = std::move(echo_);
    echo_.clear();
    return echo;
}

// Draws the whole line again from its start and puts the cursor back.
void LineEditor::refresh()
{
    if (view_top_ >= 0) {
        draw_view(view_top());
        return;
    }
    if (!fits()) {
        draw_tall_from_prompt(prompt_rows_ + cursor_row_);
        return;
    }
    move_up(echo_, cursor_row_);
    move_to_column(echo_, start_.col);
    echo_ += esc::erase_below;
    draw_from_start();
}

// Draws the line where the terminal's cursor is, at the line's start, and
// puts the cursor in its place.
void LineEditor::draw_from_start()
{
    end_row(draw(line_, start_, columns_, &echo_));
    Place cursor = cursor_place();
    if (cursor.row != end_.row || cursor.col != end_.col) {
        move_up(echo_, end_.row - cursor.row);
        move_to_column(echo_, cursor.col);
    }
    cursor_row_ = cursor.row;
}

// The terminal's cursor is at `end`, after the line. At the margin it waits
// there to wrap; the editor moves it to the next row so that it is where
// the next character goes.
void LineEditor::end_row(Place end)
{
    end_wrapped_ = end.col >= columns_;
    if (end_wrapped_) {
        echo_ += esc::wrap_at_margin;
        end = {end.row + 1, 0};
    }
    end_ = end;
}

LineEditor::Place LineEditor::cursor_place() const
{
    std::string_view line = line_;
    Place at = draw(line.substr(0, cursor_), start_, columns_, nullptr);
    if (cursor_ < line.size()) {
        // The character under the cursor may not fit in the row: it starts the next.
        Place next = draw(line.substr(cursor_, character_length(line, cursor_)), at, columns_, nullptr);
        if (next.row > at.row && at.col > 0)
            return {at.row + 1, 0};
    }
    return at.col >= columns_ ? Place{at.row + 1, 0} : at;
}

// The rows the prompt and the line take at `columns`, the row the cursor
// goes to after a line that fills its last row included.
int LineEditor::content_rows(int columns) const
{
    Place prompt = prompt_end(prompt_, columns);
    bool wrapped = prompt.col >= columns;
    Place start{0, wrapped ? 0 : prompt.col};
    Place end = draw(line_, start, columns, nullptr);
    int prompt_rows = prompt.row + (wrapped ? 1 : 0);
    return prompt_rows + end.row + (end.col >= columns ? 1 : 0) + 1;
}

bool LineEditor::fits() const { return rows_ <= 0 || content_rows(columns_) <= rows_; }

// Typing at the end of a line too tall for the window scrolls it: the
// window then ends with the line's last row.
void LineEditor::note_scrolled()
{
    if (fits())
        return;
    int bottom = content_rows(columns_) - rows_;
    view_top_ = view_top_ < 0 ? bottom : std::max(view_top_, bottom);
}

// The row to show at the window's top, counted from the prompt's first:
// the one shown now where the cursor's row stays in the window, the least
// move that keeps it there otherwise; never beyond the last row, nor the
// empty one after a line that fills its last row but where the cursor is.
int LineEditor::view_top() const
{
    int total = content_rows(columns_);
    if (rows_ <= 0 || total <= rows_)
        return 0;
    int cursor = prompt_rows_ + cursor_place().row;
    if (cursor_ < line_.size() && draw(line_, start_, columns_, nullptr).col >= columns_)
        --total;
    int top = view_top_ >= 0 ? view_top_ : total - rows_;
    top = std::clamp(top, cursor - rows_ + 1, cursor);
    return std::clamp(top, 0, total - rows_);
}

// From the window's top row, which no scrolling moves: the rows from `top`
// that fill the window, or all of them where they fit now.
void LineEditor::draw_view(int top)
{
    // Erasing the whole window from its top row is taken by tmux for a
    // clear, which keeps a copy of the window in the scrollback each time:
    // the rows below the top one first, then that one.
    if (rows_ != 1) {
        echo_ += esc::window_top;
        echo_ += esc::row_down;
        echo_ += esc::erase_below;
    }
    echo_ += esc::window_top;
    echo_ += esc::erase_right;
    if (fits()) {
        draw_rows(0, content_rows(columns_));
        view_top_ = -1;
        return;
    }
    draw_rows(top, top + rows_);
    view_top_ = top;
}

// Writes what the prompt and the line show on rows `from` to `to` (not
// included), counted from the prompt's first row, starting at the first
// column of the row where `from` goes; then puts the cursor in its place.
// Nothing is written past the last of them, so that the terminal doesn't
// scroll.
void LineEditor::draw_rows(int from, int to)
{
    auto shown = [&](int row) { return row >= from && row < to; };
    Place here{from, 0};
    for (std::size_t k = 0; k < prompt_.size(); ++k) {
        Place after = prompt_end(std::string_view{prompt_}.substr(0, k + 1), columns_);
        if (shown(after.row)) {
            echo_ += prompt_[k];
            here = after;
        }
    }
    if (start_.col == 0 && prompt_rows_ > 0 && shown(prompt_rows_ - 1) && shown(prompt_rows_)) {
        echo_ += esc::wrap_at_margin;  // the prompt fills its last row
        here = {prompt_rows_, 0};
    }
    std::string_view line = line_;
    Place at = start_;
    for (std::size_t k = 0; k < line.size();) {
        std::size_t length = character_length(line, k);
        std::string text;
        Place next = draw(line.substr(k, length), at, columns_, &text);
        k += length;
        if (shown(prompt_rows_ + next.row)) {
            echo_ += text;
            here = {prompt_rows_ + next.row, next.col};
        }
        at = next;
    }
    end_wrapped_ = at.col >= columns_;
    end_ = end_wrapped_ ? Place{at.row + 1, 0} : at;
    if (end_wrapped_ && shown(prompt_rows_ + at.row) && shown(prompt_rows_ + end_.row)) {
        echo_ += esc::wrap_at_margin;
        here = {prompt_rows_ + end_.row, 0};
    }
    Place cursor = cursor_place();
    int cursor_row = prompt_rows_ + cursor.row;
    if (here.row != cursor_row || here.col != cursor.col) {
        move_up(echo_, here.row - cursor_row);
        move_to_column(echo_, cursor.col);
    }
    cursor_row_ = cursor.row;
}

// Shown whole on the screen, but too tall once drawn: from the prompt's
// first row, `rows_above` the cursor's, its rows go up into the scrollback
// as the terminal scrolls, as they would while typing, until the window
// shows the rows around the cursor.
void LineEditor::draw_tall_from_prompt(int rows_above)
{
    move_up(echo_, rows_above);
    echo_ += '\r';
    echo_ += esc::erase_below;
    int top = view_top();
    draw_rows(0, top + rows_);
    view_top_ = top;
}
