/*
 * Reads transcript test files into TranscriptCase records and renders byte strings in a readable
 * escaped form for failure reports. read_transcripts passes every path to read_file in turn with
 * one shared snippet map, so a snippet defined with "=== @name" in an earlier file can be pasted
 * into later blocks with "@name". Block lines are unescaped and joined with no newline added, so a
 * line break must be written as \n. describe_difference compares the escaped renderings made by
 * visible line by line.
 */
#include "transcript.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Returns the digit's value in either letter case, or -1 so callers can reject any other
// character.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// where is the "file:line" prefix for error messages; for example the text a\x41\n yields the
// three bytes 'a', 'A' and a newline.
std::string unescape(const std::string& text, const std::string& where)
{
    std::string bytes;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\\') {
            bytes += text[k];
            continue;
        }
        // Steps past the backslash; a backslash ending the text has nothing left to escape.
        if (++k == text.size())
            throw std::runtime_error(where + ": a lone backslash");
        switch (text[k]) {
        case 'n': bytes += '\n'; break;
        case 't': bytes += '\t'; break;
        case 'f': bytes += '\f'; break;
        case 'v': bytes += '\v'; break;
        case 'r': bytes += '\r'; break;
        case 'e': bytes += '\x1b'; break;
        case '\\': bytes += '\\'; break;
        case 'x': {
            // The bounds checks make a \x cut short at the end of the text fail as missing digits.
            int high = k + 1 < text.size() ? hex_digit(text[k + 1]) : -1;
            int low = k + 2 < text.size() ? hex_digit(text[k + 2]) : -1;
            if (high < 0 || low < 0)
                throw std::runtime_error(where + ": \\x needs two hex digits");
            bytes += static_cast<char>(high * 16 + low);
            // Skips both digits; the loop's ++k then moves past the last one.
            k += 2;
            break;
        }
        default:
            throw std::runtime_error(where + ": unknown escape \\" + text[k]);
        }
    }
    return bytes;
}

} // namespace

namespace {

void read_file(const std::string& path, std::vector<TranscriptCase>& cases,
               std::map<std::string, std::string>& snippets)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    // Cases before this index came from earlier files, so a block or text before this file's first
    // "=== " line is still rejected.
    const std::size_t first_case = cases.size();
    std::string* block = nullptr;  // where block lines go
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string where = path + ":" + std::to_string(number);
        if (line.rfind("=== @", 0) == 0) {
            // operator[] returns the existing string for a repeated name, so a second definition
            // appends to the first.
            block = &snippets[line.substr(5)];
        } else if (line.rfind("=== ", 0) == 0) {
            cases.push_back({});
            cases.back().name = line.substr(4);
            cases.back().file = path;
            cases.back().line = number;
            block = nullptr;
        } else if (line.rfind("--- ", 0) == 0) {
            if (cases.size() == first_case)
                throw std::runtime_error(where + ": a block outside a case");
            std::string kind = line.substr(4);
            TranscriptCase& c = cases.back();
            // Only these three block kinds exist; any other name leaves block null and is
            // rejected.
            block = kind == "input" ? &c.input : kind == "output" ? &c.output
                  : kind == "stderr" ? &c.err : nullptr;
            if (!block)
                throw std::runtime_error(where + ": unknown block " + kind);
        } else if (block) {
            // Inside a block every line is content, blank and '#' lines included, because this
            // branch comes before the skip test; a line that is just "@" is unescaped as text.
            if (line.size() > 1 && line[0] == '@') {
                auto snippet = snippets.find(line.substr(1));
                if (snippet == snippets.end())
                    throw std::runtime_error(where + ": unknown snippet " + line);
                *block += snippet->second;
            } else {
                *block += unescape(line, where);
            }
        } else if (line.empty() || line[0] == '#') {
            continue;
        } else if (cases.size() == first_case) {
            throw std::runtime_error(where + ": text outside a case");
        } else if (line.rfind("env ", 0) == 0) {
            // Environment entries are unescaped, while args below are split on whitespace with no
            // unescaping, so an argument cannot contain a space.
            cases.back().environment.push_back(unescape(line.substr(4), where));
        } else if (line.rfind("args ", 0) == 0) {
            std::istringstream words(line.substr(5));
            for (std::string word; words >> word;)
                cases.back().args.push_back(word);
        } else if (line.rfind("status ", 0) == 0) {
            // A non-numeric value makes std::stoi throw its own exception, which carries no file
            // and line.
            cases.back().status = std::stoi(line.substr(7));
        } else {
            throw std::runtime_error(where + ": cannot read \"" + line + "\"");
        }
    }
}

} // namespace

std::vector<TranscriptCase> read_transcripts(const std::vector<std::string>& paths)
{
    std::vector<TranscriptCase> cases;
    std::map<std::string, std::string> snippets;
    for (const std::string& path : paths)
        read_file(path, cases, snippets);
    return cases;
}

std::string visible(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (char ch : bytes) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        // The real newline after \n keeps the rendering line-shaped, which lets lines_of split it
        // later.
        case '\n': text += "\\n\n"; break;
        case '\t': text += "\\t"; break;
        case '\f': text += "\\f"; break;
        case '\v': text += "\\v"; break;
        case '\r': text += "\\r"; break;
        case 0x1b: text += "\\e"; break;
        case '\\': text += "\\\\"; break;
        default:
            // The unsigned cast makes high bytes compare as 0x80 to 0xff, so for example byte 0xff
            // renders as \xff.
            if (c < 0x20 || c >= 0x7f) {
                text += "\\x";
                text += digits[c >> 4];
                text += digits[c & 15];
            } else {
                text += static_cast<char>(c);
            }
        }
    }
    return text;
}

namespace {

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final newline yields no trailing empty line.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

std::string describe_difference(const std::string& expected, const std::string& actual)
{
    std::vector<std::string> want = lines_of(visible(expected));
    std::vector<std::string> got = lines_of(visible(actual));
    std::size_t first = 0;
    // first ends at the first differing line, or at the shorter length when one side is a prefix
    // of the other.
    while (first < want.size() && first < got.size() && want[first] == got[first])
        ++first;
    constexpr std::size_t context = 4;
    std::size_t from = first > context ? first - context : 0;
    std::ostringstream report;
    report << "output differs from line " << first + 1 << " (escaped; each \\n ends a line)\n";
    for (std::size_t k = from; k < first; ++k)
        report << "    " << want[k] << '\n';
    // Each side then shows at most eight lines from the first difference.
    for (std::size_t k = first; k < want.size() && k < first + 2 * context; ++k)
        report << "  - " << want[k] << '\n';
    for (std::size_t k = first; k < got.size() && k < first + 2 * context; ++k)
        report << "  + " << got[k] << '\n';
    if (first >= want.size())
        report << "  - (expected output ends here)\n";
    if (first >= got.size())
        report << "  + (actual output ends here)\n";
    return report.str();
}
