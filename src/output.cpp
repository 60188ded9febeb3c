#include "output.h"

#include "failure.h"
#include "stream_io.h"
#include "terminal.h"

#include <algorithm>
#include <cerrno>

// Sends [data, data + size) to the descriptor or ends the program.
void Output::send(const char* data, std::size_t size)
{
    int error = write_all(fd_, data, size);
    if (error == 0) {
        std::string_view sent{data, size};
        std::size_t line_break = sent.rfind('\n');
        if (line_break != std::string_view::npos) {
            open_line_.clear();
            sent.remove_prefix(line_break + 1);
        }
        open_line_.append(sent.substr(0, open_line_kept - std::min(open_line_kept, open_line_.size())));
        return;
    }
    // Nobody is left at a terminal that hung up: the session ends, by the
    // hang-up's SIGHUP, or as it does when the input ends where that is
    // ignored.
    if (has_hung_up(fd_, error)) {
        act_on_hang_up();
        end_quietly(0);
    }
    if (error == EPIPE)
        end_quietly(1);
    fail("impossibile scrivere sull'output standard", error, fd_, open_line_);
}

void Output::write_past_end(std::string_view text)
{
    flush();
    if (text.size() > capacity)
        send(text.data(), text.size());
    else
        write(text);
}

void Output::flush()
{
    std::size_t size = size_;
    size_ = 0;
    send(buffer_, size);
}
