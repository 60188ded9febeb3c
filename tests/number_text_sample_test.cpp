// number_text against the C library's printf on a fixed sample of float
// bit patterns across every exponent, and on every halfway case.
// (number_text_exhaustive checks all 2^32 patterns.)

#include "float_samples.h"
#include "number_text.h"
#include "number_text_reference.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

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
    int wrong = 0;
    for (float sample : sample_floats()) {
        wrong += mismatches(sample);
        if (wrong >= 20)
            break;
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
