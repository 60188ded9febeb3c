// Running the built program on a pseudo-terminal, as a shell runs a job:
// the program in its own foreground process group, a small job-control
// parent that reports when it stops or ends, and the test on the master side
// typing keys and reading the screen.
#pragma once

#include <chrono>
#include <string>
#include <termios.h>

class PtySession {
public:
    explicit PtySession(const std::string& program);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types bytes as the user would.
    void type(const std::string& bytes);
    // Reads the screen until `text` has appeared since the last call; false
    // on timeout. What came before it is in `screen()` too.
    bool read_until(const std::string& text,
                    std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // True when nothing is written for the whole `period`.
    bool quiet_for(std::chrono::milliseconds period);
    // Everything read since the last read_until, including its text.
    const std::string& screen() const { return screen_; }

    termios settings() const;
    pid_t pid() const { return pid_; }

    // What the job-control parent saw last: "stopped", "exited N" or
    // "signaled N"; empty on timeout.
    std::string next_event(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // Brings a stopped program back to the foreground and continues it.
    void resume();

private:
    int master_ = -1;
    int slave_ = -1;
    int events_ = -1;    // from the job-control parent
    int commands_ = -1;  // to the job-control parent
    pid_t parent_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    std::string pending_;  // read but not yet matched
    std::string screen_;
};

// Whether two terminal settings are the same in every field a program sets.
bool same_settings(const termios& a, const termios& b);
