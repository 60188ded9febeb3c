// Ending the program when it can't go on.
#pragma once

#include <string_view>

// Says once, on standard error, what failed and the system's reason for it
// ("complessi: <what>: <reason>"), then ends the program with status 1. The
// terminal is given back first. When standard error writes where standard
// output (`output_fd`) does, and `open_line`, the text on the output's
// current line, is not empty (the program was waiting after a prompt), the
// message starts on a line of its own.
[[noreturn]] void fail(std::string_view what, int error, int output_fd, std::string_view open_line);

// Ends the program with `status` and nothing said: the terminal given back,
// nothing more written.
[[noreturn]] void end_quietly(int status);
