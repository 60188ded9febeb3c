// The four operations against exact arithmetic rounded as the program
// promises: each part formed exactly, rounded once to the extended format
// and then to float; the quotient's numerators rounded on to double, its
// denominator the extended sum of two double squares.

#include "arithmetic.h"
#include "exact_arithmetic.h"
#include "operand_sets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

float single(const Exact& x) { return to_float(rounded(x, single_format)); }

// Rounded to the extended format, then to float.
float via_extended(const Exact& x) { return single(rounded(x, extended_format)); }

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
    auto square = [](float x) { return rounded(multiply(exact(x), exact(x)), double_format); };
    Exact denominator = rounded(add(square(b2), square(a2)), extended_format);
    auto numerator = [](const Exact& x) {
        return rounded(rounded(x, extended_format), double_format);
    };
    Exact re = numerator(add(multiply(exact(a1), exact(a2)), multiply(exact(b1), exact(b2))));
    Exact im = numerator(subtract(multiply(exact(b1), exact(a2)), multiply(exact(a1), exact(b2))));
    auto part = [&](const Exact& x) {
        return single(quotient_rounded(x, denominator, extended_format));
    };
    return {part(re), part(im)};
}

bool same(float x, float y)
{
    return (std::isnan(x) && std::isnan(y)) ||
           std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
}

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
    OperandSets operands(20261215);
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
