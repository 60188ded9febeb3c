// Starting the program from a test that node runs: node's child processes,
// with standard input and output as pipes (the only destination here).
#include "run_program.h"

#include <emscripten.h>
#include <stdexcept>

namespace {

// Strings one after another, each ended by a NUL, as node gets them.
std::string joined(const std::vector<std::string>& strings)
{
    std::string result;
    for (const std::string& s : strings)
        result.append(s).push_back('\0');
    return result;
}

// Runs the command to its end and keeps what it wrote, for the two below.
// Returns the exit status, or 128 + the signal number.
EM_JS(int, spawn_and_wait, (const char* argv, int argc, const char* env, int envc,
                             const char* input, std::size_t input_size), {
    const strings = (at, count) => {
        const list = [];
        for (let k = 0; k < count; ++k) {
            const text = UTF8ToString(at);
            list.push(text);
            at += lengthBytesUTF8(text) + 1;
        }
        return list;
    };
    const command = strings(argv, argc);
    const environment = {};
    for (const entry of strings(env, envc)) {
        const equals = entry.indexOf("=");
        environment[entry.slice(0, equals)] = entry.slice(equals + 1);
    }
    const run = require("child_process").spawnSync(command[0], command.slice(1), {
        input: HEAPU8.slice(input, input + input_size),
        env: environment,
        maxBuffer: 1 << 30,
    });
    if (run.error)
        throw run.error;
    Module.lastRun = run;
    return run.signal ? 128 + require("os").constants.signals[run.signal] : run.status;
});

EM_JS(std::size_t, written_size, (bool errors), {
    return Module.lastRun[errors ? "stderr" : "stdout"].length;
});

EM_JS(void, copy_written, (bool errors, char* to), {
    HEAPU8.set(Module.lastRun[errors ? "stderr" : "stdout"], to);
});

std::string written(bool errors)
{
    std::string bytes(written_size(errors), '\0');
    copy_written(errors, bytes.data());
    return bytes;
}

} // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& input,
                       RunOptions options)
{
    if (options.destination != Destination::pipe || options.input_path)
        throw std::invalid_argument("under node, the program runs between pipes only");
    // The program is a script for the emulator, node, whose path the build gives.
    std::vector<std::string> command{COMPLESSI_EMULATOR, program};
    command.insert(command.end(), args.begin(), args.end());
    ProgramRun run;
    run.status = spawn_and_wait(joined(command).c_str(), static_cast<int>(command.size()),
                                joined(environment).c_str(), static_cast<int>(environment.size()),
                                input.data(), input.size());
    run.out = written(false);
    run.err = written(true);
    return run;
}
