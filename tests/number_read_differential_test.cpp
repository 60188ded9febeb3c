// The number read against the C library's strtod (then rounded to float) on
// generated texts of every shape the read accepts, each cut by a character
// that stops it, or by the end of the input.

#include "input.h"
#include "number_read.h"
#include "read_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

std::string shown(const std::string& text)
{
    return text.size() > 60 ? text.substr(0, 30) + "..." + text.substr(text.size() - 20) : text;
}

TEST(NumberReadDifferential, AgreesWithStrtodOnGeneratedTexts)
{
    ReadTexts generate(20261215);
    int wrong = 0;
    for (int k = 0; k < 300'000 && wrong < 10; ++k) {
        ReadTexts::Text text = generate.next();
        std::string input = text.number + text.rest;
        Input in{input};
        float got = 1234.5f;
        bool read = read_number(in, got);

        // A comma after a number is a decimal comma: the read fails there.
        bool expect_read = !text.value.empty() && text.rest.rfind(',', 0) != 0;
        float expected = 1234.5f;
        if (expect_read) {
            errno = 0;
            double value = std::strtod(text.value.c_str(), nullptr);
            if (errno == ERANGE && std::isinf(value))
                expect_read = false;  // too large for a double
            else
                expected = static_cast<float>(value);
        }
        bool same = read == expect_read &&
                    std::bit_cast<std::uint32_t>(got) == std::bit_cast<std::uint32_t>(expected) &&
                    in.pending() == text.rest;
        if (!same) {
            ++wrong;
            ADD_FAILURE() << "input \"" << shown(input) << "\": expected "
                          << (expect_read ? "" : "no value, ") << std::hexfloat << expected
                          << " and \"" << text.rest << "\" left; got "
                          << (read ? "" : "no value, ") << got << " and \"" << in.pending()
                          << "\" left";
        }
    }
}

} // namespace
