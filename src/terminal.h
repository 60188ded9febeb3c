// Waiting for one key press at a terminal.
//
// The terminal is put in non-canonical mode without echo for the wait and
// given back exactly as it was found, whatever happens: a key, the end of
// the input, or a signal. Ctrl-C, Ctrl-\, SIGTERM and SIGHUP restore the
// terminal and then end the program as that signal does; Ctrl-Z restores it
// before the program stops and waits again after it is continued.
#pragma once

// Takes one whole key press from the terminal on fd (all the bytes it sent)
// and returns; returns at once when fd is not a terminal.
void wait_for_key(int fd);
