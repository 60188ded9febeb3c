// The two console commands: clearing the screen and pausing for a key.
#pragma once

class EditingSession;
class Output;

// Starts a new screen: erases the terminal when `erase` is set; otherwise
// writes a form feed, which marks each screen in a transcript.
void clear_screen(Output& out, bool erase);

// Shows the pause prompt and, when the input is a terminal, waits for one
// key press there: through the line editor's session when there is one.
// Input that is not a terminal is left untouched, so that a script drives
// the whole dialogue. Returns false when the line editor's session found
// the end of the input instead of a key: nobody is left to answer a pause.
bool pause_for_key(Output& out, int input_fd, bool input_is_terminal, EditingSession* editing);
