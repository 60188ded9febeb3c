// Buffered reading from a file descriptor, one character at a time.
//
// Whatever has arrived and no read has taken stays for the next read. Before
// asking the descriptor for more (which may block until the user types), the
// pending output is flushed, so that the prompt is on the screen first.
// The end of the input is lasting: once seen, every later look sees it too.
#pragma once

#include <cstddef>
#include <string_view>

class Output;

class Input {
public:
    static constexpr int end = -1;

    // Reads from fd, flushing `before_wait` before each read from it.
    Input(int fd, Output& before_wait) : fd_(fd), before_wait_(&before_wait) {}
    // Reads the given text and then ends; for tests.
    explicit Input(std::string_view text);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The next character as an unsigned byte value, without taking it, or `end`.
    int peek()
    {
        if (next_ == last_ && !fill())
            return end;
        return static_cast<unsigned char>(*next_);
    }
    void take() { ++next_; }
    bool ended() const { return ended_; }

    // What has arrived and is not taken yet; for tests.
    std::string_view pending() const { return {next_, static_cast<std::size_t>(last_ - next_)}; }

private:
    bool fill();

    static constexpr std::size_t capacity = 64 * 1024;
    int fd_ = -1;
    Output* before_wait_ = nullptr;
    const char* next_ = buffer_;
    const char* last_ = buffer_;
    bool ended_ = false;
    char buffer_[capacity];
};

// Skips blanks, tabs, line feeds, vertical tabs, form feeds and carriage
// returns. Returns false when the input ends first.
bool skip_white_space(Input& in);

// Takes everything up to and including the next line feed, or to the end.
void discard_line(Input& in);
