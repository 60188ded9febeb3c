#include "key.h"

#include "escape_sequences.h"

namespace {

// How many bytes a UTF-8 character has, from its first byte.
std::size_t utf8_length(unsigned char first)
{
    if (first >= 0xF0 && first <= 0xF7)
        return 4;
    if (first >= 0xE0)
        return first <= 0xEF ? 3 : 1;
    if (first >= 0xC0)
        return 2;
    return 1;
}

bool is_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

bool escape_complete(const unsigned char* bytes, std::size_t size)
{
    if (size == 1)
        return false;  // a lone Escape is told by the silence after it
    switch (bytes[1]) {
    case esc::csi:
        if (size >= 3 && bytes[2] == esc::linux_function)
            return size >= 4;
        return size >= 3 && is_final(bytes[size - 1]);
    case esc::ss3:
        return size >= 3;
    default:  // Alt with a key
        return key_complete(bytes + 1, size - 1);
    }
}

} // namespace

bool key_complete(const unsigned char* bytes, std::size_t size)
{
    if (size >= max_key_bytes)
        return true;
    if (bytes[0] == static_cast<unsigned char>(esc::escape))
        return escape_complete(bytes, size);
    return size >= utf8_length(bytes[0]);
}
