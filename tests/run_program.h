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

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& environment, const std::string& input);
