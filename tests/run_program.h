// Running the built program with given input, environment and arguments,
// and collecting everything it writes.
#pragma once

#include <string>
#include <vector>

struct ProgramRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or 128 + signal number
};

// Where the program's standard output goes.
enum class Destination {
    pipe,         // collected in ProgramRun::out
    full_device,  // /dev/full: every write fails with ENOSPC
    closed,       // no descriptor 1 at all
    closed_pipe,  // a pipe whose reader is gone
    file,         // the file RunOptions::output_path, made afresh
};

struct RunOptions {
    Destination destination = Destination::pipe;
    bool ignore_sigpipe = false;  // as a parent that ignores SIGPIPE leaves it
    const char* input_path = nullptr;  // read this instead of `input`
    const char* output_path = nullptr;  // with Destination::file: write here
};

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& input,
                       RunOptions options = {});
