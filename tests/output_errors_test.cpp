// When standard output can't be written, the program stops at once: one
// line on standard error and status 1; a reader that went away ends it
// quietly, as it ends any filter. Input that can't be read is not taken for
// its end either.

#include "run_program.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

// Enough operations that the output passes any buffer many times over.
std::string long_session()
{
    std::string input;
    for (int k = 0; k < 5000; ++k)
        input += "s 1 2 3 4\n";
    return input + "e\n";
}

ProgramRun run_to(Destination destination, bool ignore_sigpipe = false)
{
    return run_program(COMPLESSI_BINARY, {}, {}, long_session(), {destination, ignore_sigpipe});
}

TEST(OutputErrors, AFullDeviceStopsTheProgramWithOneLineAndStatusOne)
{
    ProgramRun run = run_to(Destination::full_device);
    EXPECT_EQ(run.err, "complessi: impossibile scrivere sull'output standard: No space left on device\n");
    EXPECT_EQ(run.status, 1);
}

TEST(OutputErrors, AClosedDescriptorStopsTheProgramWithOneLineAndStatusOne)
{
    ProgramRun run = run_to(Destination::closed);
    EXPECT_EQ(run.err, "complessi: impossibile scrivere sull'output standard: Bad file descriptor\n");
    EXPECT_EQ(run.status, 1);
}

TEST(OutputErrors, AReaderThatWentAwayEndsTheProgramQuietly)
{
    ProgramRun run = run_to(Destination::closed_pipe);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 128 + SIGPIPE);
}

TEST(OutputErrors, AReaderThatWentAwayEndsItQuietlyEvenWithSigpipeIgnored)
{
    ProgramRun run = run_to(Destination::closed_pipe, true);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 1);
}

TEST(InputErrors, AnInputThatCantBeReadStopsTheProgramWithOneLineAndStatusOne)
{
    RunOptions options;
    options.input_path = "/";  // a directory: read() fails with EISDIR
    ProgramRun run = run_program(COMPLESSI_BINARY, {}, {}, "", options);
    EXPECT_EQ(run.err, "complessi: impossibile leggere dall'input standard: Is a directory\n");
    EXPECT_EQ(run.status, 1);
}

} // namespace
