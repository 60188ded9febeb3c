// The shape of UTF-8 text, as the keys and lines typed at a terminal come.
#pragma once

#include <cstddef>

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

} // namespace utf8
