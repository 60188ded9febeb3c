#include "operand_sets.h"

#include "wide_integer.h"

#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

std::array<float, 4> OperandSets::next()
{
    std::array<float, 4> z{};
    // One set in ten thousand is the costly kind that takes a search.
    if (draw(10'000) == 0)
        return quotient_deciding_a_float_tie_at_64_bits();
    switch (draw(10)) {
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
    case 8:
        z = product_near_a_float_tie();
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

// a1 a2 is a tie between two floats (an odd 25-bit significand, or now and
// then an exact 24-bit float), b1 b2 a few bits at, just above or just
// below half the last place of the 64-bit significand: whether the sum is
// rounded to 64 bits first, and how that rounding treats a tie, decides
// which float the real part of the product becomes.
std::array<float, 4> OperandSets::product_near_a_float_tie()
{
    int length = draw_between(2, 23);
    auto odd = [this](int bits) {
        return (std::uint32_t{1} << (bits - 1)) | draw(std::uint32_t{1} << (bits - 1)) | 1;
    };
    std::uint32_t m1 = odd(length), m2 = odd(25 - length);
    int e1 = draw_between(-30, 30), e2 = draw_between(-30, 30);
    float a1 = std::ldexp(static_cast<float>(m1), e1);
    float a2 = std::ldexp(static_cast<float>(m2), e2);
    int length_of_product = std::bit_width(std::uint64_t{m1} * m2);
    int top = length_of_product - 1 + e1 + e2;
    int f = draw_between(-20, 20);
    float b1 = std::ldexp(static_cast<float>(1 + 2 * draw(4)), f);
    float b2 = std::ldexp(1.0f, top - 64 + draw_between(-3, 2) - f);
    if (draw(2) != 0)
        b1 = -b1;
    if (draw(2) != 0) {
        a1 = -a1;
        b1 = -b1;
    }
    return {a1, b1, a2, b2};
}

// The real part's quotient N / D lies just above T + 2^-64 T' (T a tie
// between two floats, T' its binade): a tie of the 64-bit rounding plus a
// remainder. Rounded as the exact quotient, it goes up and the float after
// it; without the remainder the tie would go to the even T, and T to even
// too. Found by search: a2 = A, b2 = 2^j, so D = A^2 + 4^j is exact; for
// random ties T, the 53-bit N nearest the window (T + 2^-64, T + 3 2^-65) D
// is taken when it is inside (one time in about 2^13) and is a1 A + b1 2^j
// for some floats a1 and b1.
std::array<float, 4> OperandSets::quotient_deciding_a_float_tie_at_64_bits()
{
    using namespace wide_integer;
    for (;;) {
        std::uint64_t a = (1u << 23) | draw(1u << 23) | 1;
        int j = draw_between(0, 22);
        std::uint64_t d = a * a + (std::uint64_t{1} << (2 * j));
        for (int attempt = 0; attempt < 100'000; ++attempt) {
            std::uint64_t t = (1u << 24) | draw(1u << 24) | 1;  // T = t 2^-24, in [1, 2)
            // The window times 2^65.
            Wide low = multiply(add(shift_left(widen(t), 41), widen(2)), d);
            Wide high = multiply(add(shift_left(widen(t), 41), widen(3)), d);
            int shift = bit_length(high) - 53;
            Wide n_wide = add(shift_right(low, shift), widen(1));
            if (!less(shift_left(n_wide, shift), high))
                continue;
            std::uint64_t n = low_half(n_wide);  // 53 bits
            // N = n 2^(shift - 65); look for a1 near N / A whose remainder
            // N - a1 A is a float times 2^j.
            int a1_exponent = std::bit_width(n / a) - 24;  // a1 = m 2^(a1_exponent + shift - 65)
            auto m0 = static_cast<std::int64_t>((n / a) >> a1_exponent);
            for (std::int64_t m = m0 - 8; m <= m0 + 8; ++m) {
                if (m < (1 << 23) || m >= (1 << 24))
                    continue;
                std::uint64_t product = (static_cast<std::uint64_t>(m) * a) << a1_exponent;
                bool below = product > n;
                std::uint64_t rest = below ? product - n : n - product;
                if (rest == 0)
                    continue;
                int zeros = std::countr_zero(rest);
                if (std::bit_width(rest) - zeros > 24)
                    continue;
                auto rest_bits = static_cast<float>(rest >> zeros);
                float a1 = std::ldexp(static_cast<float>(m), a1_exponent + shift - 65);
                float b1 = std::ldexp(below ? -rest_bits : rest_bits, zeros + shift - 65 - j);
                float a2 = static_cast<float>(a);
                float b2 = std::ldexp(1.0f, j);
                return {a1, b1, a2, b2};
            }
        }
    }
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
