// The program's integer arithmetic against the x87 hardware, bit for bit
// (any NaN matches any NaN: its sign is never written), over random operand
// sets of every kind in operand_sets.h.
//
// The default run checks a million sets. For a longer run by hand, set the
// count (and, to check other sets, the seed) in the environment:
//
//     COMPLESSI_X87_SETS=1000000000 COMPLESSI_X87_SEED=7 nice build/tests/x87_differential_tests
//
// It reports the count of sets checked, the count of differences (the first
// ten in full) and the rate: 1.3 to 2.7 million sets/s on one core, so a
// billion take 6 to 13 minutes.

#include "arithmetic.h"
#include "operand_sets.h"
#include "x87_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

std::uint64_t from_environment(const char* name, std::uint64_t otherwise)
{
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::stoull(text) : otherwise;
}

bool same(float x, float y)
{
    return (std::isnan(x) && std::isnan(y)) ||
           std::bit_cast<std::uint32_t>(x) == std::bit_cast<std::uint32_t>(y);
}

TEST(X87Differential, IntegerArithmeticGivesTheX87sBits)
{
    struct Operation {
        const char* name;
        Complex (*program)(float, float, float, float);
        Complex (*hardware)(float, float, float, float);
    } operations[] = {
        {"sum", add, x87::add},
        {"difference", subtract, x87::subtract},
        {"product", multiply, x87::multiply},
        {"quotient", divide, x87::divide},
    };
    std::uint64_t sets = from_environment("COMPLESSI_X87_SETS", 1'000'000);
    std::uint64_t seed = from_environment("COMPLESSI_X87_SEED", 20261215);
    OperandSets operands(seed);
    std::uint64_t differences = 0;
    auto start = std::chrono::steady_clock::now();
    for (std::uint64_t k = 0; k < sets; ++k) {
        auto [a1, b1, a2, b2] = operands.next();
        for (const Operation& op : operations) {
            Complex got = op.program(a1, b1, a2, b2);
            Complex want = op.hardware(a1, b1, a2, b2);
            if (same(got.real, want.real) && same(got.imag, want.imag))
                continue;
            if (++differences <= 10)
                ADD_FAILURE() << std::hexfloat << op.name << " of " << a1 << " " << b1 << "i and "
                              << a2 << " " << b2 << "i: the x87 gives " << want.real << " "
                              << want.imag << "i, the program " << got.real << " " << got.imag
                              << "i";
        }
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::cout << sets << " operand sets from seed " << seed << ", " << differences
              << " differences, " << seconds.count() << " s, "
              << static_cast<double>(sets) / seconds.count() / 1e6 << " million sets/s\n";
    EXPECT_EQ(differences, 0u);
}

} // namespace
