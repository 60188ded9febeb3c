// The terminal's control bytes, named once.
#pragma once

#include <string_view>

namespace esc {

constexpr char escape = '\x1b';
// Cursor home, erase the screen, erase the scrollback.
constexpr std::string_view clear_screen = "\x1b[H\x1b[2J\x1b[3J";
// Where output is not a terminal: the form feed a console interpreter
// writes for its clear command, which also marks each screen in a transcript.
constexpr std::string_view form_feed = "\f";

// Introducers of the multi-byte sequences that one key can send.
constexpr char csi = '[';          // ESC [ parameters final
constexpr char ss3 = 'O';          // ESC O final
constexpr char linux_function = '[';  // ESC [ [ A..E, the Linux console's F1-F5

} // namespace esc
