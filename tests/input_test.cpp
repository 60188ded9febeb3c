// The input stream helpers and the menu's choice read.

#include "choice_read.h"
#include "input.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ChoiceRead, TakesTheFirstCharacterAfterWhiteSpaceAndLeavesTheLine)
{
    Input in{"\n\n  \t s 1 2 3 4\n"};
    EXPECT_EQ(read_choice(in), 's');
    EXPECT_EQ(in.pending(), " 1 2 3 4\n");
}

TEST(ChoiceRead, TakesAWholeUtf8CharacterAndGivesItsFirstByte)
{
    struct Case {
        std::string input;
        int first;
        std::string rest;
    } cases[] = {
        {"\xC3\xA8\n", 0xC3, "\n"},                   // è
        {"\xE2\x82\xAC" "x", 0xE2, "x"},              // €
        {"\xF0\x9F\x98\x80\x80", 0xF0, "\x80"},       // an emoji, then a stray byte
        {"\xC3" "a", 0xC3, "a"},                      // cut short: "a" is not part of it
        {"\x80\x80", 0x80, "\x80"},                   // a stray continuation byte alone
        {"\xFF\xBF\xBF\xBF\xBF", 0xFF, "\xBF"},       // at most three taken
    };
    for (const auto& c : cases) {
        Input in{c.input};
        EXPECT_EQ(read_choice(in), c.first);
        EXPECT_EQ(in.pending(), c.rest);
    }
}

TEST(ChoiceRead, EndsWhenOnlyWhiteSpaceIsLeft)
{
    Input in{" \n\n"};
    EXPECT_EQ(read_choice(in), Input::end);
    EXPECT_TRUE(in.ended());
}

TEST(DiscardLine, TakesUpToAndIncludingTheLineFeed)
{
    Input in{"abc def\nnext"};
    discard_line(in);
    EXPECT_EQ(in.pending(), "next");
    discard_line(in);
    EXPECT_TRUE(in.ended());
}

} // namespace
