// The editor's width table against the C library's wcwidth, which tmux and
// the terminals that ask the C library draw by: over every code point the C
// library knows as printable, the two agree but for the differences listed,
// each for its reason. A C library of a later Unicode release than the
// table's shows its new characters here: generate the table again
// (tools/character_widths/generate.py).

#include "character_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

struct Difference {
    char32_t first, last;
    const char* why;
};

const Difference known[] = {
    {0x0000, 0x0000, "U+0000 ends a C string: wcwidth gives it no column; the editor never draws it"},
};

bool is_known(char32_t c)
{
    for (const Difference& d : known)
        if (c >= d.first && c <= d.last)
            return true;
    return false;
}

std::string hex(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

TEST(CharacterWidth, AgreesWithTheCLibrarysWcwidth)
{
    if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
        GTEST_SKIP() << "no C.UTF-8 locale here";
    std::string unexplained;
    int count = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;  // surrogates are no characters
        int theirs = wcwidth(static_cast<wchar_t>(c));
        if (theirs < 0 || theirs == character_width(c) || is_known(c))
            continue;
        if (++count <= 20)
            unexplained += hex(c) + ": wcwidth " + std::to_string(theirs) + ", the table " +
                           std::to_string(character_width(c)) + "\n";
    }
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(count, 0) << "differences nobody explained (the first 20):\n" << unexplained;
}

} // namespace
