#include "choice_read.h"

#include "input.h"

int read_choice(Input& in)
{
    if (!skip_white_space(in))
        return Input::end;
    int first = in.peek();
    in.take();
    if (first >= 0xC0) {
        for (int taken = 0; taken < 3; ++taken) {
            int c = in.peek();
            if (c < 0x80 || c > 0xBF)
                break;
            in.take();
        }
    }
    return first;
}
