// The four operations against exact arithmetic rounded as the program
// promises: each part formed exactly, rounded once to the extended format
// and then to float; the quotient's numerators rounded on to double, its
// denominator the extended sum of two double squares.

#include "arithmetic.h"
#include "exact_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <array>
#include <random>

namespace {

float to_float(const Exact& x) { return static_cast<float>(round_to(x, single_format)); }

// Rounded to the extended format, then to float.
float via_extended(const Exact& x) { return to_float(exact(round_to(x, extended_format))); }

Complex expected_sum(float a1, float b1, float a2, float b2)
{
    return {via_extended(add(exact(a1), exact(a2))), via_extended(add(exact(b1), exact(b2)))};
}

Complex expected_difference(float a1, float b1, float a2, float b2)
{
    return {via_extended(subtract(exact(a1), exact(a2))),
            via_extended(subtract(exact(b1), exact(b2)))};
}

Complex expected_product(float a1, float b1, float a2, float b2)
{
    Exact re = subtract(multiply(exact(a1), exact(a2)), multiply(exact(b1), exact(b2)));
    Exact im = add(multiply(exact(a1), exact(b2)), multiply(exact(a2), exact(b1)));
    return {via_extended(re), via_extended(im)};
}

Complex expected_quotient(float a1, float b1, float a2, float b2)
{
    auto square = [](float x) { return exact(round_to(multiply(exact(x), exact(x)), double_format)); };
    Exact denominator = exact(round_to(add(square(b2), square(a2)), extended_format));
    auto numerator = [](const Exact& x) {
        return exact(round_to(exact(round_to(x, extended_format)), double_format));
    };
    Exact re = numerator(add(multiply(exact(a1), exact(a2)), multiply(exact(b1), exact(b2))));
    Exact im = numerator(subtract(multiply(exact(b1), exact(a2)), multiply(exact(a1), exact(b2))));
    auto part = [&](const Exact& x) {
        return static_cast<float>(round_to(exact(divide_rounded(x, denominator, extended_format)),
                                           single_format));
    };
    return {part(re), part(im)};
}

bool same(float x, float y)
{
    return (std::isnan(x) && std::isnan(y)) ||
           std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
}

// Operands that make the roundings matter.
class Operands {
public:
    explicit Operands(std::uint32_t seed) : random_(seed) {}

    // a1, b1, a2, b2
    std::array<float, 4> next()
    {
        std::array<float, 4> z{};
        switch (random_() % 7) {
        case 0:  // anything at all, subnormals and huge values included
            for (float& x : z)
                x = any();
            break;
        case 1:  // few significant bits and nearby exponents: exact ties abound
            for (float& x : z)
                x = short_mantissa(static_cast<int>(random_() % 8) - 4);
            break;
        case 2: {  // wide exponent spreads
            int e = static_cast<int>(random_() % 200) - 100;
            for (float& x : z)
                x = short_mantissa(e - static_cast<int>(random_() % 70));
            break;
        }
        case 3: {  // near-cancellation: a1 a2 close to b1 b2, a1 b2 close to -a2 b1
            float a1 = any_normal(), a2 = any_normal();
            z = {a1, nudge(a1), a2, nudge(a2)};
            if (random_() % 2)
                z = {a1, nudge(a2), a2, -nudge(a1)};
            break;
        }
        case 4:  // zeros of both signs and infinities among ordinary values
            for (float& x : z)
                x = random_() % 2 ? special() : short_mantissa(static_cast<int>(random_() % 20) - 10);
            break;
        case 5:  // quotient numerators a hair off a float tie
            z = numerator_near_a_tie();
            break;
        default:  // ordinary values
            for (float& x : z)
                x = any_normal();
        }
        return z;
    }

private:
    // b1 b2 is a float, a1 a2 half of its last place times (1 - 2^-2j):
    // the numerator sits just off a tie, by less than the last place of a
    // double, and D = b2^2 + a2^2 rounds to the power of two b2^2, so the
    // double rounding of the numerator decides the quotient.
    std::array<float, 4> numerator_near_a_tie()
    {
        int k = static_cast<int>(random_() % 41) - 20;
        int m = static_cast<int>(random_() % 41) - 20;
        int j = 15 + static_cast<int>(random_() % 5);
        float side = random_() % 2 ? 1.0f : -1.0f;
        float b2 = std::ldexp(1.0f, k);
        float b1 = std::ldexp(1.0f + std::ldexp(static_cast<float>(random_() % (1 << 23)), -23), m);
        float a2 = std::ldexp(1.0f - side * std::ldexp(1.0f, -j), k - 33);
        float a1 = std::ldexp(1.0f + side * std::ldexp(1.0f, -j), m - 24 + 33);
        return {a1, b1, a2, b2};
    }

    float any() { return finite(std::bit_cast<float>(static_cast<std::uint32_t>(random_()))); }

    float any_normal()
    {
        auto bits = static_cast<std::uint32_t>(random_());
        bits = (bits & 0x807FFFFF) | (static_cast<std::uint32_t>(100 + random_() % 56) << 23);
        return std::bit_cast<float>(bits);
    }

    float short_mantissa(int exponent)
    {
        auto m = static_cast<float>(1 + random_() % 64);
        float x = std::ldexp(m, exponent);
        return random_() % 2 ? -x : x;
    }

    float nudge(float x)
    {
        int steps = static_cast<int>(random_() % 5) - 2;
        for (; steps > 0; --steps)
            x = std::nextafter(x, std::numeric_limits<float>::infinity());
        for (; steps < 0; ++steps)
            x = std::nextafter(x, -std::numeric_limits<float>::infinity());
        return x;
    }

    float special()
    {
        constexpr float inf = std::numeric_limits<float>::infinity();
        const float values[] = {0.0f, -0.0f, inf, -inf, std::numeric_limits<float>::denorm_min()};
        return values[random_() % std::size(values)];
    }

    // The program never reads a NaN: replace one by an ordinary value.
    float finite(float x) { return std::isnan(x) ? 1.5f : x; }

    std::mt19937 random_;
};

TEST(ArithmeticDifferential, AgreesWithExactArithmeticRoundedAsPromised)
{
    struct Operation {
        const char* name;
        Complex (*program)(float, float, float, float);
        Complex (*reference)(float, float, float, float);
    } operations[] = {
        {"sum", add, expected_sum},
        {"difference", subtract, expected_difference},
        {"product", multiply, expected_product},
        {"quotient", divide, expected_quotient},
    };
    Operands operands(20261215);
    int wrong = 0;
    for (int k = 0; k < 40'000 && wrong < 10; ++k) {
        auto [a1, b1, a2, b2] = operands.next();
        for (const Operation& op : operations) {
            Complex got = op.program(a1, b1, a2, b2);
            Complex want = op.reference(a1, b1, a2, b2);
            if (!same(got.real, want.real) || !same(got.imag, want.imag)) {
                ++wrong;
                ADD_FAILURE() << std::hexfloat << op.name << " of " << a1 << " " << b1 << "i and "
                              << a2 << " " << b2 << "i: expected " << want.real << " "
                              << want.imag << "i, got " << got.real << " " << got.imag << "i";
            }
        }
    }
}

} // namespace
