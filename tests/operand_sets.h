// Operand sets (a1, b1, a2, b2) that make the roundings of the four
// operations matter, for the differential tests: each call picks one of
// several kinds at random, from a seed, so a run can be repeated.
#pragma once

#include <array>
#include <cstdint>
#include <random>

class OperandSets {
public:
    explicit OperandSets(std::uint64_t seed) : random_(seed) {}

    std::array<float, 4> next();

private:
    std::uint32_t draw(std::uint32_t count) { return static_cast<std::uint32_t>(random_() % count); }
    int draw_between(int low, int high) { return low + static_cast<int>(draw(static_cast<std::uint32_t>(high - low + 1))); }

    std::array<float, 4> numerator_near_a_float_tie();
    std::array<float, 4> numerator_near_a_double_tie();
    std::array<float, 4> exponent_gaps();
    std::array<float, 4> product_near_a_float_tie();
    std::array<float, 4> quotient_deciding_a_float_tie_at_64_bits();
    float any();
    float any_normal();
    float short_mantissa(int exponent);
    float full_mantissa(int exponent);
    float nudge(float x);
    float special();

    std::mt19937_64 random_;
};
