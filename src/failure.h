// Ending the program when it can't go on.
#pragma once

#include <string_view>

class Output;

// Says once, on standard error, what failed and the system's reason for it
// ("complessi: <what>: <reason>"), then ends the program with status 1. The
// terminal is given back first. When standard error writes where standard
// output does, and the output's line is open (the program was waiting
// after a prompt), the message starts on a line of its own.
[[noreturn]] void fail(std::string_view what, int error, const Output& out);

// Ends the program with `status` and nothing said: the terminal given back,
// nothing more written.
[[noreturn]] void end_quietly(int status);
