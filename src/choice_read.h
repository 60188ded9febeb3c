// Reading the menu choice: the first character after white space.
//
// A character typed at the console can be several bytes (UTF-8): when the
// byte taken starts such a sequence, its continuation bytes are taken too, so
// that one key gives one choice. The rest of the line stays in the input.
#pragma once

class Input;

// The first byte of the character, or Input::end when the input ends first.
int read_choice(Input& in);
