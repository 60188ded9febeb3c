#include "input.h"

#include "editing_session.h"
#include "failure.h"
#include "output.h"
#include "stream_io.h"
#include "terminal.h"

#include <cerrno>

Input::Input(std::string_view text) : next_(text.data()), last_(text.data() + text.size()) {}

void Input::fill()
{
    if (ended_ || fd_ < 0) {
        ended_ = true;
        return;
    }
    if (before_wait_)
        before_wait_->flush();
    long n = session_ ? session_->read_line(buffer_, capacity) : read_some(fd_, buffer_, capacity);
    if (n > 0) {
        next_ = buffer_;
        last_ = buffer_ + n;
        return;
    }
    if (n == 0) {
        ended_ = true;
        return;
    }
    int error = errno;
    if (has_hung_up(fd_, error)) {
        act_on_hang_up();  // returns where SIGHUP is ignored: the input ends
        ended_ = true;
        return;
    }
    fail("impossibile leggere dall'input standard", error, before_wait_->fd(), before_wait_->open_line());
}

void discard_line(Input& in)
{
    InputCursor at(in);
    for (int c = at.peek(); c != Input::end; c = at.peek()) {
        at.take();
        if (c == '\n')
            return;
    }
}
