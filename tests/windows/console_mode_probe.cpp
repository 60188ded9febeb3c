// Runs a program on this console, as a command interpreter does, and says
// whether the console's input mode is the same after it as before: what the
// interpreter relies on however the program ended.
//
//   console_mode_probe PROGRAM

#include <cstdio>
#include <windows.h>

namespace {

// Ctrl-C is for the program; the probe stays to look at the console. (A
// handler, unlike ignoring Ctrl-C, is not passed on to the program.)
BOOL WINAPI stay(DWORD) { return TRUE; }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    SetConsoleCtrlHandler(stay, TRUE);
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD before = 0, after = 0;
    GetConsoleMode(input, &before);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(argv[1], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 3;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    GetConsoleMode(input, &after);
    std::printf("\nprogram status %#lx, console input mode %s\n", status,
                before == after ? "as before" : "changed");
    return 0;
}
