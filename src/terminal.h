// The terminal: the one part of the program that differs between platforms.
//
// Each platform has its own source file behind these few functions; nothing
// else in the program knows which platform it runs on.
#pragma once

class Output;

// Whether fd is an interactive terminal (a console, on Windows).
bool is_terminal(int fd);

// Whether each new screen erases the terminal: only in an interactive
// session, with both standard input and standard output at the terminal.
bool screens_are_erased(int input_fd, int output_fd);

// Erases the terminal on standard output and puts the cursor home. Output
// pending in `out` is written first where the platform needs it there.
void erase_screen(Output& out);

// Waiting for one key press at a terminal.
//
// The terminal is put in non-canonical mode without echo for the wait and
// given back exactly as it was found, whatever happens: a key, the end of
// the input, or a signal. Ctrl-C, Ctrl-\, SIGTERM and SIGHUP restore the
// terminal and then end the program as that signal does; Ctrl-Z restores it
// before the program stops and waits again after it is continued. On
// Windows the console's line input and echo are turned off instead, and
// Ctrl-C, Ctrl-Break and closing the window give the console mode back
// before the program ends as it would have.
//
// Takes one whole key press from the terminal on fd (all the bytes it sent)
// and returns; returns at once when fd is not a terminal.
void wait_for_key(int fd);
