// The shape of UTF-8 text, as the keys and lines typed at a terminal come.
#pragma once

#include <cstddef>
#include <string_view>

namespace utf8 {

// How many bytes a character has, from its first byte; 1 for a byte that
// can't start one (a continuation byte, or one no valid text holds).
inline std::size_t length(unsigned char first)
{
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF4)
        return 4;
    return 1;
}

inline bool is_continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// How many bytes of the character that starts bytes[0, size) are there: its
// first byte and the continuation bytes after it, up to its length. Fewer
// than length(bytes[0]) when the bytes end, or a byte breaks it, before
// the character does.
inline std::size_t bytes_present(const unsigned char* bytes, std::size_t size)
{
    std::size_t wanted = length(bytes[0]) < size ? length(bytes[0]) : size;
    std::size_t present = 1;
    while (present < wanted && is_continuation(bytes[present]))
        ++present;
    return present;
}

// The code point of one whole character, its bytes as length() counts them.
inline char32_t code_point(std::string_view character)
{
    auto byte = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(character[k])); };
    switch (character.size()) {
    case 2: return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    case 4: return (byte(0) & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    default: return byte(0);
    }
}

// Whether `character`, one character as length() counts it, is a control
// character: C0 (U+0000 to U+001F), DEL, or C1 (U+0080 to U+009F). A
// terminal obeys these instead of showing them: U+009B starts a control
// sequence as ESC [ does. A lone byte 0x80 to 0x9F counts too, as a
// terminal that reads bytes of eight bits takes it for the same.
inline bool is_control(std::string_view character)
{
    char32_t c = code_point(character);
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace utf8
