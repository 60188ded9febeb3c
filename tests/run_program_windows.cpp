#include "run_program.h"

#include <stdexcept>
#include <thread>
#include <windows.h>

namespace {

// A handle closed when it goes out of scope.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    HANDLE* out() { return &h_; }
    void close()
    {
        if (h_ != nullptr && h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
        h_ = nullptr;
    }

private:
    HANDLE h_ = nullptr;
};

// A pipe whose `child` end is inherited and whose other end is not.
struct Pipe {
    Handle read, write;
    explicit Pipe(bool child_reads)
    {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        if (!CreatePipe(read.out(), write.out(), &inherit, 0))
            throw std::runtime_error("CreatePipe failed");
        SetHandleInformation((child_reads ? write : read).get(), HANDLE_FLAG_INHERIT, 0);
    }
};

// One argument as the runtime's command-line parser takes it apart again.
std::string quoted(const std::string& arg)
{
    std::string q = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        q.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        q += c;
    }
    q.append(2 * backslashes, '\\');
    return q + "\"";
}

// NAME=VALUE strings, each ended by a NUL, the block by one more.
std::string environment_block(const std::vector<std::string>& environment)
{
    std::string block;
    for (const std::string& entry : environment)
        block += entry + '\0';
    if (block.empty())
        block += '\0';
    return block + '\0';
}

std::string read_all(HANDLE from)
{
    std::string text;
    char buffer[65536];
    DWORD got;
    while (ReadFile(from, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    return text;
}

void write_all(HANDLE to, const std::string& text)
{
    std::size_t written = 0;
    DWORD n;
    while (written < text.size() &&
           WriteFile(to, text.data() + written, static_cast<DWORD>(text.size() - written), &n,
                     nullptr))
        written += n;
}

} // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& input,
                       RunOptions options)
{
    if (options.destination == Destination::full_device)
        throw std::runtime_error("Windows has no device that is always full");
    Pipe in(true), out(false), err(false);
    Handle input_file;
    if (options.input_path) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        *input_file.out() = CreateFileA(options.input_path, GENERIC_READ, FILE_SHARE_READ,
                                        &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    Handle output_file;
    if (options.destination == Destination::file) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        *output_file.out() = CreateFileA(options.output_path, GENERIC_WRITE, 0, &inherit,
                                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (options.destination == Destination::closed_pipe)
        out.read.close();  // the reader goes away before the program writes

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = options.input_path ? input_file.get() : in.read.get();
    startup.hStdOutput = options.destination == Destination::closed ? INVALID_HANDLE_VALUE
                       : options.destination == Destination::file ? output_file.get()
                       : out.write.get();
    startup.hStdError = err.write.get();
    std::string command = quoted(program);
    for (const std::string& arg : args)
        command += " " + quoted(arg);
    std::string env = environment_block(environment);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, env.data(),
                        nullptr, &startup, &process))
        throw std::runtime_error("CreateProcess failed for " + program);
    Handle process_handle(process.hProcess), thread_handle(process.hThread);
    in.read.close();
    out.write.close();
    err.write.close();
    output_file.close();

    ProgramRun run;
    // The program may stop reading before its input is all written, and
    // writes its two streams in any order: each pipe has its own thread.
    std::thread feeder([&] {
        write_all(in.write.get(), input);
        in.write.close();
    });
    std::thread errors([&] { run.err = read_all(err.read.get()); });
    if (out.read.get())
        run.out = read_all(out.read.get());
    feeder.join();
    errors.join();
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    run.status = static_cast<int>(status);
    return run;
}
