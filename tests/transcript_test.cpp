// Runs the program on each transcript case and compares its whole
// output, byte for byte.

#include "run_program.h"
#include "transcript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace {

// The program built here, or another copy of it (installed, or unpacked
// from the package) named by COMPLESSI_UNDER_TEST.
std::string program_under_test()
{
    const char* path = std::getenv("COMPLESSI_UNDER_TEST");
    return path && *path ? path : COMPLESSI_BINARY;
}

std::vector<TranscriptCase> all_cases()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TRANSCRIPT_DIR))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return read_transcripts(files);
}

// The transcripts write a line break as \n; the platform's text streams
// carry it as TRANSCRIPT_LINE_BREAK, both ways.
std::string with_line_breaks(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n')
            result += TRANSCRIPT_LINE_BREAK;
        else
            result += c;
    }
    return result;
}

} // namespace

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const TranscriptCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

namespace {

class Transcript : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(Transcript, WholeOutputMatches)
{
    const TranscriptCase& c = GetParam();
    const std::string program = program_under_test();
    SCOPED_TRACE(c.file + ":" + std::to_string(c.line) + ": " + c.name + " (" + program + ")");
    const std::string output = with_line_breaks(c.output);
    const std::string err = with_line_breaks(c.err);
    ProgramRun run = run_program(program, c.args, c.environment, with_line_breaks(c.input));
    EXPECT_TRUE(run.out == output) << describe_difference(output, run.out);
    EXPECT_TRUE(run.err == err) << "standard error:\n" << describe_difference(err, run.err);
    EXPECT_EQ(run.status, c.status);
}

std::string test_name(const ::testing::TestParamInfo<TranscriptCase>& info)
{
    std::string name;
    for (char ch : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Transcript, ::testing::ValuesIn(all_cases()), test_name);

} // namespace
