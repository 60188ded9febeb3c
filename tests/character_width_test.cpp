// The columns the line editor counts for a character are those terminals
// draw it in: where the two disagree, each edit draws the line again one
// row lower.

#include "character_width.h"

#include <gtest/gtest.h>

namespace {

TEST(CharacterWidth, AsTerminalsDrawThem)
{
    struct Case {
        const char* name;
        char32_t c;
        int columns;
    } cases[] = {
        {"a letter", U'a', 1},
        {"e grave", U'\u00E8', 1},
        {"a combining acute accent", U'\u0301', 0},
        {"a zero-width space", U'\u200B', 0},
        {"the soft hyphen, which is shown", U'\u00AD', 1},
        {"a CJK ideograph", U'\u6F22', 2},
        {"a fullwidth digit", U'\uFF11', 2},
        {"a Hangul syllable", U'\uAC00', 2},
        {"a Hangul final consonant, part of the syllable before it", U'\u11A8', 0},
        {"rocket", U'\U0001F680', 2},
        {"check mark button", U'\u2705', 2},
        {"cross mark", U'\u274C', 2},
        {"star", U'\u2B50', 2},
        {"hot beverage", U'\u2615', 2},
        {"grinning face", U'\U0001F600', 2},
        {"thermometer, a text symbol without its variation selector", U'\U0001F321', 1},
        {"eye, the same", U'\U0001F441', 1},
        {"a regional indicator, half a flag", U'\U0001F1EE', 1},
        {"the variation selector that asks for an emoji's picture", U'\uFE0F', 0},
        {"an unassigned code point of plane 2", U'\U0002FFF0', 2},
        {"the last code point", U'\U0010FFFF', 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(character_width(c.c), c.columns) << c.name;
}

} // namespace
