// number_text against the C library's printf on a fixed sample of float
// bit patterns across every exponent, and on every halfway case.
// (number_text_exhaustive checks all 2^32 patterns.)

#include "number_text.h"
#include "number_text_reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace {

int mismatches(float value)
{
    int wrong = 0;
    for (int width : {2, 3}) {
        std::string expected = reference_text(value, width);
        if (number_text(value, width).view() != expected) {
            if (++wrong <= 1)
                ADD_FAILURE() << "bits 0x" << std::hex << std::bit_cast<std::uint32_t>(value)
                              << ": expected " << expected << ", got "
                              << number_text(value, width).view();
        }
    }
    return wrong;
}

TEST(NumberTextSample, AMillionPatternsAcrossAllExponents)
{
    std::mt19937 random(20261215);
    int wrong = 0;
    for (std::uint32_t exponent = 0; exponent < 256; ++exponent) {
        for (std::uint32_t k = 0; k < 4096 && wrong < 20; ++k) {
            // The lowest and highest mantissas of each exponent, then random ones.
            std::uint32_t mantissa = k < 16 ? k : k < 32 ? 0x7FFFFF - (k - 16) : random() & 0x7FFFFF;
            std::uint32_t sign = (k & 1) << 31;
            wrong += mismatches(std::bit_cast<float>(sign | exponent << 23 | mantissa));
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(NumberTextSample, EveryHalfwayCase)
{
    std::vector<float> ties = halfway_floats();
    EXPECT_GT(ties.size(), 1'000'000u);
    int wrong = 0;
    for (float tie : ties) {
        wrong += mismatches(tie);
        if (wrong >= 20)
            break;
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace
