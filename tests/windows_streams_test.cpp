// Standard input and output on Windows are text streams, whatever is behind
// them; and output that can't be written stops the program as on Linux.

#include "run_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

ProgramRun run(const std::string& input, RunOptions options = {})
{
    return run_program(COMPLESSI_BINARY, {}, {}, input, options);
}

std::string contents(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool has_bare_line_feed(const std::string& text)
{
    for (std::size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r'))
            return true;
    return false;
}

TEST(TextStreams, AFileGetsTheSameCrLfOutputAsAPipe)
{
    const std::string session = "q 1 2 3 4\r\ne\r\n";
    const char* path = "windows_streams_output.txt";
    RunOptions to_file;
    to_file.destination = Destination::file;
    to_file.output_path = path;
    ProgramRun piped = run(session);
    ProgramRun filed = run(session, to_file);
    EXPECT_EQ(filed.status, 0);
    EXPECT_EQ(contents(path), piped.out);
    EXPECT_NE(piped.out.find("0.44 +0.08i\r\n\r\n"), std::string::npos);
    EXPECT_FALSE(has_bare_line_feed(piped.out));
    std::remove(path);
}

TEST(TextStreams, CtrlZEndsTheInput)
{
    const std::string session = "s 1 2 3 4\r\n";
    ProgramRun ended = run(session);
    for (const char* after : {"\x1a\r\ne\r\n", "\x1a" "e\r\n", "\x1a"}) {
        ProgramRun cut = run(session + after);
        EXPECT_EQ(cut.out, ended.out);
        EXPECT_EQ(cut.status, 0);
    }
}

TEST(OutputErrors, NoStandardOutputStopsTheProgramWithOneLineAndStatusOne)
{
    RunOptions closed;
    closed.destination = Destination::closed;
    ProgramRun r = run("s 1 2 3 4\ne\n", closed);
    EXPECT_EQ(r.err, "complessi: impossibile scrivere sull'output standard: Bad file descriptor\r\n");
    EXPECT_EQ(r.status, 1);
}

TEST(OutputErrors, AReaderThatWentAwayEndsTheProgramQuietlyWithStatusOne)
{
    std::string session;
    for (int k = 0; k < 5000; ++k)
        session += "s 1 2 3 4\n";
    RunOptions gone;
    gone.destination = Destination::closed_pipe;
    ProgramRun r = run(session + "e\n", gone);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 1);
}

} // namespace
