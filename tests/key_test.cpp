// Where one key press ends in the bytes a terminal sends.

#include "key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The number of bytes after which key_complete first says the key is whole,
// or 0 when it never does (the silence after it decides).
std::size_t whole_after(const std::string& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t size = 1; size <= bytes.size(); ++size)
        if (key_complete(data, size))
            return size;
    return 0;
}

TEST(KeyComplete, OneKeyPressWhateverItSends)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t length;
    } cases[] = {
        {"letter", "aXYZ", 1},
        {"enter", "\n", 1},
        {"ctrl-d", "\x04", 1},
        {"e grave", "\xC3\xA8" "a", 2},
        {"euro sign", "\xE2\x82\xAC" "a", 3},
        {"emoji", "\xF0\x9F\x98\x80" "a", 4},
        {"arrow up", "\x1b[Aa", 3},
        {"arrow up, application mode", "\x1bOAa", 3},
        {"F5", "\x1b[15~a", 5},
        {"shift-F5", "\x1b[15;2~a", 7},
        {"F1 on the Linux console", "\x1b[[Aa", 4},
        {"alt-x", "\x1bxa", 2},
        {"alt-e grave", "\x1b\xC3\xA8" "a", 3},
        {"alt-arrow as escape then arrow", "\x1b\x1b[Aa", 4},
        {"lone escape", "\x1b", 0},
        {"escape and bracket so far", "\x1b[", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whole_after(c.bytes), c.length) << c.name;
}

// Bytes that can't continue a key end it: the next key starts with them.
TEST(KeyLength, AKeyCutShortEndsBeforeTheByteThatBreaksIt)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t length;
    } cases[] = {
        {"e grave's first byte, then a letter", "\xC3" "a", 1},
        {"euro sign cut short", "\xE2\x82" "a", 2},
        {"a byte that starts nothing", "\xFF" "a", 1},
        {"a sequence broken by Escape", "\x1b[1\x1b[A", 3},
        {"a sequence broken by Enter", "\x1b[\r", 2},
        {"bracketed paste's start", "\x1b[200~abc", 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(key_length(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.length)
            << c.name;
}

TEST(KeyComplete, NoKeyIsLongerThanTheLimit)
{
    std::string endless = "\x1b[" + std::string(40, '1');
    EXPECT_EQ(whole_after(endless), max_key_bytes);
}

} // namespace
