// An interactive session at a terminal, read through the program's own line
// editor.
//
// The terminal is taken for the whole session (terminal.h). The keys that
// arrive are told apart (typed_input.h) and queued; the dialogue's reads
// get the lines the user finishes in the editor (line_editor.h), and the
// pause takes one key press. Whatever was typed or pasted ahead stays queued
// for the lines that follow, shown on them as it is taken: a paste is input
// for the dialogue a line at a time, as if piped, and never a key for a
// pause.
#pragma once

#include "input.h"
#include "line_editor.h"
#include "terminal.h"
#include "typed_input.h"

#include <cstddef>
#include <string>

class Output;

class EditingSession final : public InputSource {
public:
    EditingSession(int input_fd, Output& out) : input_fd_(input_fd), out_(out) {}
    EditingSession(const EditingSession&) = delete;
    EditingSession& operator=(const EditingSession&) = delete;

    // Takes the terminal; false where the program doesn't edit lines itself.
    bool start();

    // Puts up to `size` bytes of the next line the user finishes, with its
    // line break, into `data` (a line longer than that comes in several
    // reads). Returns how many; 0 at the end of the input; -1, errno set,
    // when the terminal can't be read.
    long read(char* data, std::size_t size) override;

    // Shows the prompt written so far and waits for one key press made
    // after that, and takes it whole. Keys that were waiting already, and
    // those that came with it, stay queued for the lines that follow.
    // Returns false when the input ended first.
    bool wait_for_key();

private:
    // Waits for the terminal once, as `how` says, and acts on what came.
    // `drawn`: the editor's line (or the pause's prompt) is on the screen,
    // to be drawn again after a resize or a stop.
    TerminalEvent wait(Wait how, bool drawn = true);
    void show_echo();
    long deliver(char* data, std::size_t size);

    int input_fd_;
    Output& out_;
    TypedInput typed_;
    LineEditor editor_;
    std::string line_;  // finished, and not all handed over yet
    std::size_t handed_ = 0;
    bool ended_ = false;
    int error_ = 0;  // why the terminal can't be read
};
