// The terminal: the one part of the program that differs between platforms.
//
// Each platform has its own source file behind these few functions; nothing
// else in the program knows which platform it runs on.
#pragma once

class Output;

// Whether fd is an interactive terminal (a console, on Windows).
bool is_terminal(int fd);

// Whether each new screen erases the terminal: only in an interactive
// session, with both standard input and standard output at the terminal,
// and only on a terminal that understands how to erase it. Otherwise each
// screen starts with a form feed.
bool screens_are_erased(int input_fd, int output_fd);

// Whether a read or write on fd that failed with `error` (the errno it left)
// failed because fd is a terminal whose far end has gone: its window
// closed, its connection dropped. A terminal that hung up has no more input
// to give and nobody to show output to: the session is over, which is no
// error.
bool has_hung_up(int fd, int error);

// Erases the terminal on standard output and puts the cursor home. Output
// pending in `out` is written first where the platform needs it there.
void erase_screen(Output& out);

// Waiting for one key press at a terminal.
//
// The terminal is put in non-canonical mode without echo for the wait and
// given back exactly as it was found, whatever happens: a key, the end of
// the input, or a signal. Every signal that would end the program (Ctrl-C,
// Ctrl-\, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, the real-time ones, a fault...)
// restores the terminal and then ends the program as that signal does;
// Ctrl-Z restores it before the program stops and waits again after it is
// continued. Signals ignored at start stay ignored. On Windows the console's
// line input and echo are turned off instead, and Ctrl-C, Ctrl-Break and
// closing the window give the console mode back before the program ends as
// it would have.
//
// Takes one whole key press from the terminal on fd (all the bytes it sent)
// and returns; returns at once when fd is not a terminal.
void wait_for_key(int fd);
