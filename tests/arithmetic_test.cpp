// The four operations, bit for bit: each part formed in the x87 extended
// format and rounded once to float.

#include "arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Operation = Complex (*)(float, float, float, float);

struct Case {
    const char* name;
    Operation operation;
    float a1, b1, a2, b2;
    float real, imag;
};

constexpr float inf = std::numeric_limits<float>::infinity();
const float nan = std::numeric_limits<float>::quiet_NaN();

// Equal bit for bit, except that any NaN matches any NaN.
::testing::AssertionResult same_float(float expected, float actual)
{
    if (std::isnan(expected) && std::isnan(actual))
        return ::testing::AssertionSuccess();
    if (std::bit_cast<std::uint32_t>(expected) == std::bit_cast<std::uint32_t>(actual))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << std::hexfloat << expected
                                         << ", got " << actual;
}

void check(const Case& c)
{
    Complex z = c.operation(c.a1, c.b1, c.a2, c.b2);
    EXPECT_TRUE(same_float(c.real, z.real)) << c.name << ": real part";
    EXPECT_TRUE(same_float(c.imag, z.imag)) << c.name << ": imaginary part";
}

TEST(Arithmetic, TheFourOperations)
{
    const Case cases[] = {
        {"1+2i plus 3+4i", add, 1, 2, 3, 4, 4, 6},
        {"1+2i minus 3+4i", subtract, 1, 2, 3, 4, -2, -2},
        {"1+2i times 3+4i", multiply, 1, 2, 3, 4, -5, 10},
        {"1+2i over 3+4i", divide, 1, 2, 3, 4, 0.44f, 0.08f},
        {"1+1i over 3", divide, 1, 1, 3, 0, 1.0f / 3, 1.0f / 3},
        {"2.5-1.5i plus 0.5+0.25i", add, 2.5f, -1.5f, 0.5f, 0.25f, 3, -1.25f},
        {"2.5-1.5i minus 0.5+0.25i", subtract, 2.5f, -1.5f, 0.5f, 0.25f, 2, -1.75f},
        {"2.5-1.5i times 0.5+0.25i", multiply, 2.5f, -1.5f, 0.5f, 0.25f, 1.625f, -0.125f},
        {"2.5-1.5i over 0.5+0.25i", divide, 2.5f, -1.5f, 0.5f, 0.25f, 2.8f, -4.4f},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(Arithmetic, ZerosKeepTheirSigns)
{
    const Case cases[] = {
        {"-1 times 0", multiply, -1, 0, 0, 0, -0.0f, 0.0f},
        {"-0i plus -0i", add, 0, -0.0f, 0, -0.0f, 0.0f, -0.0f},
        {"-0 minus 0", subtract, -0.0f, 0, 0, 0, -0.0f, 0.0f},
        {"1e6 times 0", multiply, 1e6f, 0, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(Arithmetic, DivisionByZeroGivesNaNOrInfinityWithoutTrapping)
{
    const Case cases[] = {
        {"1e6 over 0", divide, 1e6f, 0, 0, 0, nan, nan},
        {"0 over 0", divide, 0, 0, 0, 0, nan, nan},
        {"infinity over 0", divide, inf, 0, 0, 0, nan, nan},  // inf*0 is NaN
    };
    for (const Case& c : cases)
        check(c);
}

TEST(Arithmetic, ResultsBeyondFloatBecomeInfinities)
{
    const Case cases[] = {
        {"1e20(1+i) plus itself", add, 1e20f, 1e20f, 1e20f, 1e20f, 2e20f, 2e20f},
        // 1e40 - 1e40 cancels exactly in the extended format; in float
        // arithmetic the products would overflow and give inf - inf = NaN.
        {"1e20(1+i) times itself", multiply, 1e20f, 1e20f, 1e20f, 1e20f, 0, inf},
        {"1e20(1+i) over itself", divide, 1e20f, 1e20f, 1e20f, 1e20f, 1, 0},
        {"max plus max", add, 3.4e38f, -3.4e38f, 3.4e38f, -3.4e38f, inf, -inf},
        {"tiny over huge", divide, 1e-30f, 0, 1e30f, 0, 0, 0},
    };
    for (const Case& c : cases)
        check(c);
}

// Cases where rounding the finished part once from the extended format
// gives another float than computing in double or in float would.
TEST(Arithmetic, PartsAreRoundedOnceFromTheExtendedFormat)
{
    const Case cases[] = {
        // (1 + 2^-12)^2 + 2^-60 = 1 + 2^-11 + 2^-24 + 2^-60: just above a tie
        // between two floats. In double the 2^-60 is lost and the tie goes to
        // even, 1 + 2^-11; in float the square alone rounds there too.
        {"product above a tie", multiply, 0x1.001p+0f, 0x1p-30f, 0x1.001p+0f, -0x1p-30f,
         0x1.002002p+0f, 0},
        // D = 1 + 2^-54 survives in the extended format but not in double: the
        // numerator 1 + 3*2^-24 is a float tie, and dividing by the slightly
        // larger D puts it below the tie, to 1 + 2^-23 (double and float
        // arithmetic give the even 1 + 2^-22).
        {"quotient with a denominator just above 1", divide, 1, 24, 1, 0x1p-27f,
         0x1.000002p+0f, 24},
        // The real numerator 1 + 2^-23 + 2^-24 - 2^-56 is just below a float
        // tie in the extended format; rounded to double it is the tie itself,
        // which goes to the even 1 + 2^-22. (D = 1 + 2^-66 rounds to 1.)
        {"quotient whose numerator rounds to a tie in double", divide, 0x1.0001p+9f,
         0x1.000002p+0f, 0x1.fffep-34f, 1, 0x1.000004p+0f, -0x1.0001p+9f},
        // With a 113-bit long double (aarch64) the real part comes out one
        // last place lower, 0x1.eb26f6p-37: the extended format's roundings
        // make it 0x1.eb26f8p-37, on every processor.
        {"quotient that a 113-bit long double gets wrong", divide, 0x1.fffep-12f, 0x1.eb26f6p-20f,
         0x1.0001p-16f, 0x1p+17f, 0x1.eb26f8p-37f, -0x1.fffep-29f},
        // (1+2^-12)^2 in float loses the 2^-24: (a1 a2 - b1 b2) in float gives
        // 2^-11, extended keeps 2^-11 + 2^-24.
        {"product that single precision gets wrong", multiply, 0x1.001p+0f, 1, 0x1.001p+0f, 1,
         0x1.0008p-11f, 0x1.001p+1f},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
