// Transcript cases: the input a user types, and the whole output expected.
//
// A transcript file holds cases and named snippets:
//
//   === name of the case          starts a case
//   env NAME=VALUE                the program's whole environment, a line each
//   args ARG ...                  command-line arguments
//   status N                      expected exit status (default 0)
//   --- input                     then the input, until the next --- line
//   --- output                    then the whole standard output
//   --- stderr                    then the whole standard error (default empty)
//
//   === @name                     starts a snippet; its lines follow
//
// Inside input, output, stderr and snippets the file's line breaks mean
// nothing: bytes are written as text with the escapes \n \t \f \v \r \e,
// \\ and \xHH, so that trailing blanks and control bytes stay visible. A line
// that is exactly @name stands for that snippet. Lines starting with "#"
// outside those blocks are comments.
#pragma once

#include <string>
#include <vector>

struct TranscriptCase {
    std::string name;
    std::string file;
    int line = 0;
    std::vector<std::string> environment;
    std::vector<std::string> args;
    int status = 0;
    std::string input;
    std::string output;
    std::string err;
};

// Reads the files in order; a snippet can be used in its own file and in
// every file after it.
std::vector<TranscriptCase> read_transcripts(const std::vector<std::string>& paths);

// Bytes in the escaped notation, one line per line break, for diffs.
std::string visible(const std::string& bytes);

// A readable account of where `actual` departs from `expected`.
std::string describe_difference(const std::string& expected, const std::string& actual);
