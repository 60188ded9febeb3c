// Telling where one key press ends in the bytes a terminal sends.
//
// Arrow and function keys send escape sequences, and a letter such as "e'"
// typed as a single accented key sends two UTF-8 bytes: each is one press.
#pragma once

#include <cstddef>

// Longest key sequence taken; anything longer is cut there.
constexpr std::size_t max_key_bytes = 16;

// How many of bytes[0, size) the first key press takes, or 0 when that can't
// be told yet: more bytes may follow, or the silence after them decides (a
// lone Escape). A sequence broken by a byte that can't belong to it ends
// before that byte.
std::size_t key_length(const unsigned char* bytes, std::size_t size);

// Whether bytes[0, size), a key press not yet whole, is one that only the
// silence after it can end: Escapes alone, as the Escape key sends (Alt with
// Escape too). Any other key cut short ends where its own bytes say, however
// long the rest takes to come: a slow link can split an arrow's sequence or
// a paste's marker anywhere, and a timer would cut it in two.
bool ended_by_silence(const unsigned char* bytes, std::size_t size);

// Whether bytes[0, size) holds a whole key press; size is at least 1.
inline bool key_complete(const unsigned char* bytes, std::size_t size)
{
    return key_length(bytes, size) != 0;
}
