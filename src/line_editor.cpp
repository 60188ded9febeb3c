#include "line_editor.h"

#include "character_width.h"
#include "escape_sequences.h"
#include "utf8.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

using Place = LineEditor::Place;
using Layout = LineEditor::Layout;
using Piece = Layout::Piece;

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

// Where the terminal's cursor goes when `character` is written at `at`: a
// character that doesn't fit in the row goes to the start of the next.
// Sets what to write for it, its width and its place after: a tab becomes
// blanks to the next tab stop, so that the line's look doesn't depend on
// how the terminal treats a tab near its margin.
void place_character(std::string_view character, Place at, int columns, Piece& piece)
{
    if (character == "\t") {
        if (at.col >= columns)
            at = {at.row + 1, 0};
        int blanks = std::min(tab_width - at.col % tab_width, columns - at.col);
        piece.text.assign(static_cast<std::size_t>(blanks), ' ');
        piece.width = blanks;
        piece.blanks = true;
        piece.after = {at.row, at.col + blanks};
        return;
    }
    int width = columns_taken(character);
    if (at.col + width > columns)
        at = {at.row + 1, 0};
    piece.text = character;
    piece.width = std::max(width, 0);
    piece.after = {at.row, at.col + width};
}

// A byte of the program's prompt: its tabs are the terminal's own, which
// stop at the last column; other control bytes take no room.
void place_prompt_byte(char c, Place at, int columns, Piece& piece)
{
    piece.after = at;
    if (c == '\t') {
        if (at.col < columns) {
            int stop = std::min((at.col / tab_width + 1) * tab_width, columns - 1);
            piece.width = std::max(stop - at.col, 0);
            piece.blanks = true;
            piece.after.col = stop;
        }
    } else if (static_cast<unsigned char>(c) >= 0x20) {
        place_character(std::string_view{&c, 1}, at, columns, piece);
    }
    piece.text.assign(1, c);
}

// The move from the margin, where the terminal waits to wrap, to the next
// row: made where the prompt or the line fills its last row, so that every
// later move is exact.
Piece wrap_from(Place at)
{
    Piece piece;
    piece.text = esc::wrap_at_margin;
    piece.after = {at.row + 1, 0};
    piece.wrap = true;
    return piece;
}

// Where a terminal that rewraps puts cells drawn one after the other, in
// rows `columns` wide: the row of the cell after them, `next` columns wide,
// which starts a row of its own where it doesn't fit.
int rewrapped_row(const std::vector<Piece>& pieces, std::size_t count, int next, int columns)
{
    int row = 0, col = 0;
    auto cell = [&](int width) {
        if (col + width > columns) {
            ++row;
            col = 0;
        }
        col += width;
    };
    for (std::size_t k = 0; k < count; ++k) {
        if (pieces[k].blanks)
            for (int n = 0; n < pieces[k].width; ++n)
                cell(1);
        else if (pieces[k].width > 0)
            cell(pieces[k].width);
    }
    return col + next > columns ? row + 1 : row;
}

// The row the cursor is on, counted from the prompt's first row, once a
// terminal has rewrapped what was drawn as `shown`, cell by cell, to
// `columns`. What the cursor is on, a character or a blank, keeps a cell of
// its own.
int rewrapped_cursor_row(const Layout& shown, int columns)
{
    int next = 1;
    if (shown.cursor_piece < shown.line_end) {
        const Piece& under = shown.pieces[shown.cursor_piece];
        next = under.blanks ? 1 : under.width;
    }
    return rewrapped_row(shown.pieces, shown.cursor_piece, next, columns);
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
    line_.clear();
    cursor_ = 0;
    browsing_ = history_.size();
    draft_.clear();
    // The prompt is on the screen: only the move from its margin, where it
    // fills its last row, is missing.
    shown_.top.reset();
    Layout now = lay_out(columns > 0 ? columns : 80, std::max(rows, 0));
    std::size_t first = now.prompt_end;
    Place here = first > 0 ? now.pieces[first - 1].after : Place{};
    paint_after(std::move(now), first, here);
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
    std::size_t characters_before = shown_.line_end - shown_.line_first;
    line_ += text;
    cursor_ = line_.size();
    Layout now = lay_out(shown_.columns, shown_.rows);
    std::size_t first = now.line_first + characters_before;
    Place here = shown_.end;
    paint_after(std::move(now), first, here);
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
    if (!shown_.end_wrapped)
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
    int rows_above = rewraps ? rewrapped_cursor_row(shown_, columns) : shown_.cursor.row;
    Layout now = lay_out(columns, rows);
    bool was_whole = !shown_.top;
    if (was_whole && (rows == 0 || (now.total <= rows && rows_above < rows))) {
        if (columns == shown_.columns)
            shown_ = std::move(now);  // the rows as they were
        else
            paint(std::move(now), Paint::from_prompt_start, rows_above);
        return;
    }
    if (was_whole && rows_above < rows) {
        // The prompt's first row is still in the window.
        now.top = choose_view(now, std::nullopt);
        paint(std::move(now), Paint::from_prompt_start, rows_above);
        return;
    }
    // The prompt's first row is above the window, where no move reaches:
    // the window's top row is the one place known. A window that grew has
    // brought rows back from the scrollback, the program's among them:
    // they go back there before the window is drawn over.
    if (!was_whole && (columns > shown_.columns || rows > shown_.rows)) {
        echo_ += esc::control_sequence;
        echo_ += std::to_string(std::max(rows, 1));
        echo_ += esc::row_down_final;
        for (int k = 0; k < rows; ++k)
            echo_ += esc::new_row;
    }
    now.top = choose_view(now, shown_.top);
    paint(std::move(now), Paint::from_window_top);
}

void LineEditor::redraw(int columns, int rows)
{
    Layout now = lay_out(columns > 0 ? columns : shown_.columns, std::max(rows, 0));
    now.top = choose_view(now, std::nullopt);
    paint(std::move(now), Paint::from_prompt_start);
}

std::string LineEditor::take_echo()
{
    std::string echo = std::move(echo_);
    echo_.clear();
    return echo;
}

// Where each byte of the prompt and each character of the line falls, at
// this width and height, and the window's top as shown until now.
LineEditor::Layout LineEditor::lay_out(int columns, int rows) const
{
    Layout now;
    now.columns = columns;
    now.rows = rows;
    now.top = shown_.top;
    Place at;
    for (char c : prompt_) {
        Piece piece;
        place_prompt_byte(c, at, columns, piece);
        at = piece.after;
        now.pieces.push_back(std::move(piece));
    }
    now.prompt_end = now.pieces.size();
    bool prompt_wrapped = at.col >= columns;
    if (prompt_wrapped) {
        now.pieces.push_back(wrap_from(at));
        at = now.pieces.back().after;
    }
    now.start = at;
    now.line_first = now.pieces.size();
    now.cursor_piece = now.line_first;
    std::string_view line = line_;
    for (std::size_t k = 0; k < line.size();) {
        if (k < cursor_)
            now.cursor_piece = now.pieces.size() + 1;
        std::size_t length = character_length(line, k);
        Piece piece;
        place_character(line.substr(k, length), at, columns, piece);
        k += length;
        at = piece.after;
        now.pieces.push_back(std::move(piece));
    }
    now.line_end = now.pieces.size();
    // An empty line ends where the prompt does, moved from its margin too.
    now.end_wrapped = line.empty() ? prompt_wrapped : at.col >= columns;
    if (!line.empty() && now.end_wrapped) {
        now.pieces.push_back(wrap_from(at));
        at = now.pieces.back().after;
    }
    now.end = at;
    now.total = at.row + 1;
    // The cursor: on the character under it, which starts the next row
    // where it doesn't fit in this one; after the line, where it ends.
    Place before = now.cursor_piece > now.line_first ? now.pieces[now.cursor_piece - 1].after : now.start;
    if (now.cursor_piece == now.line_end)
        now.cursor = now.end;
    else if (now.pieces[now.cursor_piece].after.row > before.row && before.col > 0)
        now.cursor = {before.row + 1, 0};
    else
        now.cursor = before.col >= columns ? Place{before.row + 1, 0} : before;
    // The empty row after a line that fills its last is shown only with the cursor on it.
    now.last = now.total - 1 - (now.end_wrapped && !line.empty() && now.cursor_piece < now.line_end ? 1 : 0);
    return now;
}

// The row to show at the window's top, where the window can't show them
// all: the one shown now where the cursor's row stays in the window, the
// least move that keeps it there otherwise; never beyond the last row.
std::optional<int> LineEditor::choose_view(const Layout& now, std::optional<int> shown_top) const
{
    if (now.fits())
        return std::nullopt;
    int top = shown_top ? *shown_top : now.last + 1 - now.rows;
    top = std::clamp(top, now.cursor.row - now.rows + 1, now.cursor.row);
    return std::clamp(top, 0, std::max(now.last + 1 - now.rows, 0));
}

// Lays the line out again after a change and shows it.
void LineEditor::refresh()
{
    Layout now = lay_out(shown_.columns, shown_.rows);
    now.top = choose_view(now, shown_.top);
    if (shown_.top)
        paint(std::move(now), Paint::from_window_top);
    else if (now.top)
        paint(std::move(now), Paint::from_prompt_start, shown_.cursor.row);
    else
        paint(std::move(now), Paint::from_line_start);
}

// From the screen as `shown_` to the screen as `now`. From the prompt's
// first row, `rows_above` the cursor's, the rows that go up into the
// scrollback as the terminal scrolls do so as they would while typing,
// until the window shows the rows around the cursor.
void LineEditor::paint(Layout now, Paint how, int rows_above)
{
    switch (how) {
    case Paint::from_line_start:
        move_up(echo_, shown_.cursor.row - shown_.start.row);
        move_to_column(echo_, now.start.col);
        echo_ += esc::erase_below;
        paint_rows(now, now.line_first, now.start, 0, std::numeric_limits<int>::max());
        break;
    case Paint::from_prompt_start:
        move_up(echo_, rows_above);
        echo_ += '\r';
        echo_ += esc::erase_below;
        paint_rows(now, 0, {}, 0, now.top ? *now.top + now.rows : now.total);
        break;
    case Paint::from_window_top: {
        // Erasing the whole window from its top row is taken by tmux for a
        // clear, which keeps a copy of the window in the scrollback each
        // time: the rows below the top one first, then that one.
        if (now.rows != 1) {
            echo_ += esc::window_top;
            echo_ += esc::row_down;
            echo_ += esc::erase_below;
        }
        echo_ += esc::window_top;
        echo_ += esc::erase_right;
        int top = now.top.value_or(0);
        paint_rows(now, 0, {top, 0}, top, now.top ? top + now.rows : now.total);
        break;
    }
    }
    shown_ = std::move(now);
}

// Writes what follows piece `first`, the terminal's cursor `here`, after
// it: typing at the end of the line. A line too tall for the window
// scrolls it as it grows: the window then ends with the line's last row.
void LineEditor::paint_after(Layout now, std::size_t first, Place here)
{
    paint_rows(now, first, here, 0, std::numeric_limits<int>::max());
    if (!now.fits()) {
        int bottom = now.total - now.rows;
        now.top = now.top ? std::max(*now.top, bottom) : bottom;
    }
    shown_ = std::move(now);
}

// Writes the pieces from `first` on that fall on rows `from` to `to` (not
// included), the terminal's cursor `here`; then puts the cursor in its
// place. Nothing is written past the last of them, so that the terminal
// doesn't scroll.
void LineEditor::paint_rows(const Layout& now, std::size_t first, Place here, int from, int to)
{
    auto shown = [&](int row) { return row >= from && row < to; };
    for (std::size_t k = first; k < now.pieces.size(); ++k) {
        const Piece& piece = now.pieces[k];
        if (shown(piece.after.row) && (!piece.wrap || shown(piece.after.row - 1))) {
            echo_ += piece.text;
            here = piece.after;
        }
    }
    if (here.row != now.cursor.row || here.col != now.cursor.col) {
        move_up(echo_, here.row - now.cursor.row);
        move_to_column(echo_, now.cursor.col);
    }
}
