#include "operand_sets.h"

#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

std::array<float, 4> OperandSets::next()
{
    std::array<float, 4> z{};
    switch (draw(9)) {
    case 0:  // any bit pattern: subnormals, huge values, infinities, NaN
        for (float& x : z)
            x = any();
        break;
    case 1:  // few significant bits and nearby exponents: exact ties abound
        for (float& x : z)
            x = short_mantissa(draw_between(-4, 3));
        break;
    case 2: {  // wide exponent spreads
        int e = draw_between(-100, 99);
        for (float& x : z)
            x = short_mantissa(e - draw_between(0, 69));
        break;
    }
    case 3: {  // near-cancellation: a1 a2 close to b1 b2, a1 b2 close to -a2 b1
        float a1 = any_normal(), a2 = any_normal();
        z = {a1, nudge(a1), a2, nudge(a2)};
        if (draw(2) != 0)
            z = {a1, nudge(a2), a2, -nudge(a1)};
        break;
    }
    case 4:  // zeros of both signs and infinities among ordinary values
        for (float& x : z)
            x = draw(2) != 0 ? special() : short_mantissa(draw_between(-10, 9));
        break;
    case 5:
        z = numerator_near_a_float_tie();
        break;
    case 6:
        z = numerator_near_a_double_tie();
        break;
    case 7:
        z = exponent_gaps();
        break;
    default:  // ordinary values
        for (float& x : z)
            x = any_normal();
    }
    return z;
}

// b1 b2 is a float, a1 a2 half of its last place times (1 - 2^-2j):
// the numerator sits just off a tie, by less than the last place of a
// double, and D = b2^2 + a2^2 rounds to the power of two b2^2, so the
// double rounding of the numerator decides the quotient.
std::array<float, 4> OperandSets::numerator_near_a_float_tie()
{
    int k = draw_between(-20, 20);
    int m = draw_between(-20, 20);
    int j = draw_between(15, 19);
    float side = draw(2) != 0 ? 1.0f : -1.0f;
    float b2 = std::ldexp(1.0f, k);
    float b1 = std::ldexp(1.0f + std::ldexp(static_cast<float>(draw(1 << 23)), -23), m);
    float a2 = std::ldexp(1.0f - side * std::ldexp(1.0f, -j), k - 33);
    float a1 = std::ldexp(1.0f + side * std::ldexp(1.0f, -j), m - 24 + 33);
    return {a1, b1, a2, b2};
}

// b1 b2 has up to 48 bits; a1 a2 is half the last place of a double at
// b1 b2's magnitude, times (1 +- 2^-j): the numerator lies a hair off a
// tie between two doubles, the hair above, at or below the last bit the
// 64-bit rounding keeps. Only the numerator's rounding decides which double
// it becomes; the denominator is anything.
std::array<float, 4> OperandSets::numerator_near_a_double_tie()
{
    float b1 = full_mantissa(draw_between(-20, 20));
    float b2 = full_mantissa(draw_between(-20, 20));
    int top = std::ilogb(static_cast<double>(b1) * static_cast<double>(b2));
    int j = draw_between(4, 23);
    float side = draw(2) != 0 ? 1.0f : -1.0f;
    int q = std::ilogb(b2) - draw_between(-10, 40);
    float a2 = std::ldexp(draw(2) != 0 ? 1.0f : -1.0f, q);
    float a1 = std::ldexp(1.0f + side * std::ldexp(1.0f, -j), top - 53 - q);
    if (draw(2) != 0)  // the imaginary numerator b1 a2 - a1 b2 instead
        return {b1, a1, b2, -a2};
    return {a1, b1, a2, b2};
}

// Sums of operands whose exponents lie 0 to 90 bits apart, across the
// 64-bit significand and beyond it.
std::array<float, 4> OperandSets::exponent_gaps()
{
    std::array<float, 4> z{};
    for (int k = 0; k < 2; ++k) {
        int e = draw_between(-120, 120);
        int gap = draw_between(0, 90);
        float big = draw(2) != 0 ? full_mantissa(e) : short_mantissa(e);
        float small = draw(2) != 0 ? full_mantissa(e - gap) : short_mantissa(e - gap);
        bool big_first = draw(2) != 0;
        z[static_cast<std::size_t>(k)] = big_first ? big : small;
        z[static_cast<std::size_t>(k) + 2] = big_first ? small : big;
    }
    return z;
}

float OperandSets::any() { return std::bit_cast<float>(static_cast<std::uint32_t>(random_())); }

float OperandSets::any_normal()
{
    auto bits = static_cast<std::uint32_t>(random_());
    bits = (bits & 0x807FFFFF) | (static_cast<std::uint32_t>(100 + draw(56)) << 23);
    return std::bit_cast<float>(bits);
}

float OperandSets::short_mantissa(int exponent)
{
    float x = std::ldexp(static_cast<float>(1 + draw(64)), exponent);
    return draw(2) != 0 ? -x : x;
}

float OperandSets::full_mantissa(int exponent)
{
    float x = std::ldexp(static_cast<float>((1u << 23) | draw(1u << 23)), exponent - 23);
    return draw(2) != 0 ? -x : x;
}

float OperandSets::nudge(float x)
{
    int steps = draw_between(-2, 2);
    for (; steps > 0; --steps)
        x = std::nextafter(x, std::numeric_limits<float>::infinity());
    for (; steps < 0; ++steps)
        x = std::nextafter(x, -std::numeric_limits<float>::infinity());
    return x;
}

float OperandSets::special()
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, -0.0f, inf, -inf, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::quiet_NaN()};
    return values[draw(std::size(values))];
}
