#include "console.h"

#include "editing_session.h"
#include "escape_sequences.h"
#include "output.h"
#include "terminal.h"

void clear_screen(Output& out, bool erase)
{
    if (erase)
        erase_screen(out);
    else
        out.write(esc::form_feed);
}

bool pause_for_key(Output& out, int input_fd, bool input_is_terminal, EditingSession* editing)
{
    out.write("Premi un tasto per continuare . . . ");
    bool answered = true;
    if (editing) {
        tell_pause(true);
        answered = editing->wait_for_key();
        tell_pause(false);
    } else if (input_is_terminal) {
        out.flush();
        wait_for_key(input_fd);
    }
    out.write("\n");
    return answered;
}
