#include "choice_read.h"

#include "input.h"

int read_choice(Input& in)
{
    InputCursor at(in);
    if (!skip_white_space(at))
        return Input::end;
    int first = at.peek();
    at.take();
    if (first >= 0xC0) {
        for (int taken = 0; taken < 3; ++taken) {
            int c = at.peek();
            if (c < 0x80 || c > 0xBF)
                break;
            at.take();
        }
    }
    return first;
}
