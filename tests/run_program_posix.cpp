#include "run_program.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& environment, const std::string& input,
                       RunOptions options)
{
    signal(SIGPIPE, SIG_IGN);  // the program may end before taking all its input
    int in[2], out[2], err[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // A cross-built program is started through the emulator, whose path the
    // build gives (empty for a native build).
    std::string emulator = COMPLESSI_EMULATOR;
    std::vector<std::string> argv_strings{program};
    if (!emulator.empty())
        argv_strings.insert(argv_strings.begin(), emulator);
    std::string executable = argv_strings.front();
    argv_strings.insert(argv_strings.end(), args.begin(), args.end());
    std::vector<std::string> env_strings = environment;
    std::vector<char*> argv = pointers(argv_strings);
    std::vector<char*> envp = pointers(env_strings);

    pid_t pid = fork();
    if (pid == 0) {
        dup2(options.input_path ? open(options.input_path, O_RDONLY | O_CLOEXEC) : in[0],
             STDIN_FILENO);
        dup2(err[1], STDERR_FILENO);
        switch (options.destination) {
        case Destination::pipe:
            dup2(out[1], STDOUT_FILENO);
            break;
        case Destination::full_device:
            dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), STDOUT_FILENO);
            break;
        case Destination::file:
            dup2(open(options.output_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644),
                 STDOUT_FILENO);
            break;
        case Destination::closed:
            close(STDOUT_FILENO);
            break;
        case Destination::closed_pipe:
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            break;
        }
        signal(SIGPIPE, options.ignore_sigpipe ? SIG_IGN : SIG_DFL);
        execve(executable.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (options.destination == Destination::closed_pipe) {
        close(out[0]);  // the reader goes away before the program writes
        out[0] = -1;
    }
    fcntl(in[1], F_SETFL, O_NONBLOCK);

    ProgramRun run;
    std::size_t written = 0;
    if (input.empty()) {
        close(in[1]);
        in[1] = -1;
    }
    char buffer[65536];
    while (out[0] >= 0 || err[0] >= 0) {
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        if (poll(fds, 3, -1) < 0 && errno != EINTR)
            throw std::runtime_error("poll failed");
        for (int k = 0; k < 2; ++k) {
            int& fd = k == 0 ? out[0] : err[0];
            if (fd >= 0 && (fds[k].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n = read(fd, buffer, sizeof buffer);
                if (n > 0)
                    (k == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
                else {
                    close(fd);
                    fd = -1;
                }
            }
        }
        if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if (n < 0 || written == input.size()) {
                close(in[1]);
                in[1] = -1;
            }
        }
    }
    if (in[1] >= 0)
        close(in[1]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
