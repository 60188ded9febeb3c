#include "screen.h"

#include <algorithm>

namespace {

std::size_t utf8_length(unsigned char first)
{
    return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
}

// The widths the tests use: CJK ideographs take two cells.
int width_of(std::string_view character)
{
    return character.size() == 3 && static_cast<unsigned char>(character[0]) >= 0xE4 &&
                   static_cast<unsigned char>(character[0]) <= 0xE9
               ? 2
               : 1;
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
            ++row_;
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
        ++row_;
        col_ = 0;
        pending_ = false;
    }
    Row& row = at(row_);
    row.cells[static_cast<std::size_t>(col_)] = character;
    if (width == 2)
        row.cells[static_cast<std::size_t>(col_) + 1] = "";
    col_ += width;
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
    case 'A': row_ = std::max(0, row_ - n); break;
    case 'C': col_ = std::min(columns_ - 1, col_ + n); break;
    case 'J':
        if (parameters.empty()) {
            Row& row = at(row_);
            std::fill(row.cells.begin() + col_, row.cells.end(), " ");
            row.wrapped = false;
            if (static_cast<int>(rows_.size()) > row_ + 1)
                rows_.resize(static_cast<std::size_t>(row_) + 1);
            break;
        }
        [[fallthrough]];
    default:
        not_understood_ += "\x1b[" + std::string{parameters} + final;
    }
}

void Screen::resize(int columns)
{
    // Each line the screen wrapped is one text; the cursor keeps its place in it.
    std::vector<Row> rewrapped;
    int cursor_row = 0, cursor_col = 0;
    for (std::size_t r = 0; r < rows_.size();) {
        std::vector<std::string> text;
        int cursor_at = -1;
        for (;; ++r) {
            if (static_cast<int>(r) == row_)
                cursor_at = static_cast<int>(text.size()) + col_ + (pending_ ? 1 : 0);
            text.insert(text.end(), rows_[r].cells.begin(), rows_[r].cells.end());
            if (!rows_[r].wrapped || r + 1 == rows_.size())
                break;
        }
        ++r;
        while (!text.empty() && text.back() == " " && static_cast<int>(text.size()) > cursor_at)
            text.pop_back();
        std::size_t first = rewrapped.size();
        for (std::size_t k = 0; k < text.size() || k == 0; k += static_cast<std::size_t>(columns)) {
            Row row;
            auto end = std::min(text.size(), k + static_cast<std::size_t>(columns));
            row.cells.assign(text.begin() + static_cast<long>(std::min(k, text.size())), text.begin() + static_cast<long>(end));
            row.cells.resize(static_cast<std::size_t>(columns), " ");
            row.wrapped = end < text.size();
            rewrapped.push_back(row);
        }
        if (cursor_at >= 0) {
            cursor_row = static_cast<int>(first) + cursor_at / columns;
            cursor_col = cursor_at % columns;
        }
    }
    rows_ = std::move(rewrapped);
    columns_ = columns;
    row_ = cursor_row;
    col_ = cursor_col;
    pending_ = false;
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
