#include "screen.h"

#include "character_width.h"
#include "utf8.h"

#include <algorithm>

namespace {

std::size_t utf8_length(unsigned char first)
{
    return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
}

} // namespace

namespace {

// As the terminals the editor counts for draw it (character_width.h); a
// mark drawn over the character before it is left out.
int width_of(std::string_view character)
{
    return character_width(utf8::code_point(character));
}

} // namespace

Screen::Row& Screen::at(int r)
{
    if (static_cast<int>(rows_.size()) <= r)
        rows_.resize(static_cast<std::size_t>(r) + 1);
    Row& row = rows_[static_cast<std::size_t>(r)];
    if (static_cast<int>(row.cells.size()) < columns_)
        row.cells.resize(static_cast<std::size_t>(columns_), " ");
    return row;
}

void Screen::write(std::string_view bytes)
{
    for (std::size_t k = 0; k < bytes.size();) {
        char c = bytes[k];
        if (c == '\r') {
            col_ = 0;
            pending_ = false;
            ++k;
        } else if (c == '\n') {
            down_a_row();
            col_ = 0;
            pending_ = false;
            ++k;
        } else if (c == '\t') {
            if (!pending_)
                col_ = std::min((col_ / 8 + 1) * 8, columns_ - 1);
            ++k;
        } else if (c == '\x1b' && k + 1 < bytes.size() && bytes[k + 1] == '[') {
            std::size_t end = k + 2;
            while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E))
                ++end;
            if (end == bytes.size()) {
                not_understood_ += bytes.substr(k);
                return;
            }
            control_sequence(bytes.substr(k + 2, end - k - 2), bytes[end]);
            k = end + 1;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            not_understood_ += c;
            ++k;
        } else {
            std::size_t length = std::min(utf8_length(static_cast<unsigned char>(c)), bytes.size() - k);
            std::string_view character = bytes.substr(k, length);
            put(character, width_of(character));
            k += length;
        }
    }
}

void Screen::put(std::string_view character, int width)
{
    if (pending_ || col_ + width > columns_) {
        at(row_).wrapped = true;
        at(row_).padded = !pending_ && col_ < columns_;
        down_a_row();
        col_ = 0;
        pending_ = false;
    }
    Row& row = at(row_);
    row.cells[static_cast<std::size_t>(col_)] = character;
    if (width == 2)
        row.cells[static_cast<std::size_t>(col_) + 1] = "";
    col_ += width;
    row.used = std::max(row.used, col_);
    if (col_ >= columns_) {
        col_ = columns_ - 1;
        pending_ = true;
    }
}

void Screen::control_sequence(std::string_view parameters, char final)
{
    int n = parameters.empty() ? 1 : std::stoi(std::string{parameters});
    pending_ = false;
    switch (final) {
    case 'A': row_ = std::max(top_, row_ - n); break;
    case 'B': row_ = height_ > 0 ? std::min(row_ + n, top_ + height_ - 1) : row_ + n; break;
    case 'K':
        if (parameters.empty()) {
            Row& row = at(row_);
            std::fill(row.cells.begin() + col_, row.cells.end(), " ");
            row.wrapped = false;
            row.used = std::min(row.used, col_);
            break;
        }
        not_understood_ += "\x1b[" + std::string{parameters} + final;
        break;
    case 'H':
        if (!parameters.empty())
            not_understood_ += "\x1b[" + std::string{parameters} + final;
        row_ = top_;
        col_ = 0;
        break;
    case 'C': col_ = std::min(columns_ - 1, col_ + n); break;
    case 'J':
        if (parameters.empty()) {
            Row& row = at(row_);
            std::fill(row.cells.begin() + col_, row.cells.end(), " ");
            row.wrapped = false;
            row.used = std::min(row.used, col_);
            if (static_cast<int>(rows_.size()) > row_ + 1)
                rows_.resize(static_cast<std::size_t>(row_) + 1);
            break;
        }
        [[fallthrough]];
    default:
        not_understood_ += "\x1b[" + std::string{parameters} + final;
    }
}

void Screen::resize(int columns, Reflow reflow)
{
    at(row_);  // the cursor's row, though nothing was written there yet
    // Each line the screen wrapped is one text; the cursor keeps its place in it.
    std::vector<Row> rewrapped;
    int cursor_row = 0, cursor_col = 0;
    for (std::size_t r = 0; r < rows_.size();) {
        std::size_t first_row = r;
        std::vector<std::string> text;
        int cursor_at = -1;
        for (;; ++r) {
            if (static_cast<int>(r) == row_)
                cursor_at = static_cast<int>(text.size()) + col_ + (pending_ ? 1 : 0);
            const Row& row = rows_[r];
            bool last = !row.wrapped || r + 1 == rows_.size();
            // A wrapped row whole, but for the blank a wide character left;
            // the last one as far as it was written.
            auto end = last ? row.cells.begin() + std::min(row.used, static_cast<int>(row.cells.size()))
                            : row.cells.end() - (row.padded ? 1 : 0);
            text.insert(text.end(), row.cells.begin(), end);
            if (last)
                break;
        }
        ++r;
        if (reflow == Reflow::but_the_cursor_line && cursor_at >= 0) {
            // Its rows as they were, each cut or widened to the new width.
            for (std::size_t k = first_row; k < r; ++k) {
                Row row = rows_[k];
                row.cells.resize(static_cast<std::size_t>(columns), " ");
                row.used = std::min(row.used, columns);
                if (row.cells.back().empty())
                    row.cells.back() = " ";  // half of a wide character cut
                if (static_cast<int>(k) == row_) {
                    cursor_row = static_cast<int>(rewrapped.size());
                    cursor_col = std::min(col_ + (pending_ ? 1 : 0), columns - 1);
                }
                rewrapped.push_back(row);
            }
            continue;
        }
        // The cursor keeps a cell of its own.
        if (cursor_at >= 0 && static_cast<int>(text.size()) <= cursor_at)
            text.resize(static_cast<std::size_t>(cursor_at) + 1, " ");
        // Cell by cell into rows of the new width, a wide character whole:
        // where it doesn't fit, the row's last cell is left blank.
        rewrapped.push_back({});
        int col = 0;
        for (std::size_t k = 0; k <= text.size(); ++k) {
            bool wide = k + 1 < text.size() && text[k + 1].empty();
            if (k < text.size() && col + (wide ? 2 : 1) > columns) {
                rewrapped.back().used = col;
                rewrapped.back().cells.resize(static_cast<std::size_t>(columns), " ");
                rewrapped.back().wrapped = true;
                rewrapped.back().padded = col < columns;
                rewrapped.push_back({});
                col = 0;
            }
            if (static_cast<int>(k) == cursor_at) {
                cursor_row = static_cast<int>(rewrapped.size()) - 1;
                cursor_col = std::min(col, columns - 1);
            }
            if (k == text.size())
                break;
            rewrapped.back().cells.push_back(text[k]);
            ++col;
            if (wide) {
                rewrapped.back().cells.push_back("");
                ++col;
                ++k;
            }
        }
        rewrapped.back().used = col;
        rewrapped.back().cells.resize(static_cast<std::size_t>(columns), " ");
    }
    rows_ = std::move(rewrapped);
    columns_ = columns;
    row_ = cursor_row;
    col_ = cursor_col;
    pending_ = false;
    keep_cursor_in_window();
}

void Screen::resize_height(int height)
{
    height_ = height;
    keep_cursor_in_window();
}

// Below the window's bottom row, the window scrolls.
void Screen::down_a_row()
{
    ++row_;
    if (height_ > 0 && row_ >= top_ + height_)
        top_ = row_ - height_ + 1;
}

// The window ends with the last row, or as near as the cursor lets it.
void Screen::keep_cursor_in_window()
{
    if (height_ <= 0)
        return;
    int last = std::max(last_row(), row_);
    top_ = std::max(0, last - height_ + 1);
    if (row_ < top_)
        top_ = row_;
}

std::string Screen::row(int r) const
{
    if (r >= static_cast<int>(rows_.size()))
        return "";
    std::string text;
    for (const std::string& cell : rows_[static_cast<std::size_t>(r)].cells)
        text += cell;
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string Screen::rows_from(int r) const
{
    std::string text;
    for (; r < static_cast<int>(rows_.size()); ++r) {
        const Row& row = rows_[static_cast<std::size_t>(r)];
        if (!row.wrapped)
            return text + this->row(r);
        for (const std::string& cell : row.cells)
            text += cell;
    }
    return text;
}

std::vector<Screen::Cell> Screen::cells_from(int r, int c) const
{
    std::vector<Cell> cells;
    for (; r < static_cast<int>(rows_.size()); ++r, c = 0) {
        const Row& row = rows_[static_cast<std::size_t>(r)];
        for (; c < static_cast<int>(row.cells.size()); ++c)
            cells.push_back({r, c, row.cells[static_cast<std::size_t>(c)]});
    }
    return cells;
}
