// Telling where one key press ends in the bytes a terminal sends.
//
// Arrow and function keys send escape sequences, and a letter such as "e'"
// typed as a single accented key sends two UTF-8 bytes: each is one press.
#pragma once

#include <cstddef>

// Longest key sequence taken; anything longer is cut there.
constexpr std::size_t max_key_bytes = 16;

// Whether bytes[0, size) is a whole key press; size is at least 1.
bool key_complete(const unsigned char* bytes, std::size_t size);
