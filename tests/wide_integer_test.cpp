// The 128-bit steps where a slip would show: carries and borrows between the
// halves, the largest operands, shifts across the middle, quotients at their
// limits, and the steps undoing each other on random operands. The same
// expectations hold for the compiler's type and for the two-word version
// (on 32-bit processors, or built with COMPLESSI_TWO_WORD_INTEGER).

#include "wide_integer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>

namespace {

using namespace wide_integer;

constexpr std::uint64_t ones = ~std::uint64_t{0};

struct Halves {
    std::uint64_t high;
    std::uint64_t low;
    bool operator==(const Halves&) const = default;
};

Halves halves(Wide x) { return {high_half(x), low_half(x)}; }

std::ostream& operator<<(std::ostream& out, const Halves& x)
{
    return out << std::hex << "0x" << x.high << ":" << x.low << std::dec;
}

TEST(WideInteger, CarriesAndBorrowsCrossTheHalves)
{
    EXPECT_EQ(halves(add(from_halves(0, ones), widen(1))), (Halves{1, 0}));
    EXPECT_EQ(halves(add(from_halves(ones, ones), widen(1))), (Halves{0, 0}));
    EXPECT_EQ(halves(subtract(from_halves(1, 0), widen(1))), (Halves{0, ones}));
    EXPECT_EQ(halves(subtract(widen(0), widen(1))), (Halves{ones, ones}));
    EXPECT_EQ(halves(negated_if(widen(1), true)), (Halves{ones, ones}));
    EXPECT_EQ(halves(negated_if(from_halves(5, 0), true)), (Halves{ones - 4, 0}));
    EXPECT_EQ(halves(negated_if(from_halves(5, 7), false)), (Halves{5, 7}));
    EXPECT_TRUE(less(from_halves(0, ones), from_halves(1, 0)));
    EXPECT_FALSE(less(from_halves(1, 0), from_halves(0, ones)));
    EXPECT_FALSE(less(from_halves(1, 2), from_halves(1, 2)));
}

TEST(WideInteger, SignedSums)
{
    struct Case {
        Wide a;
        bool a_negative;
        Wide b;
        bool b_negative;
        Halves magnitude;
        bool negative;
    };
    const Case cases[] = {
        {widen(5), false, widen(3), true, {0, 2}, false},
        {widen(5), true, widen(3), false, {0, 2}, true},
        {widen(3), false, widen(5), true, {0, 2}, true},
        {widen(5), true, widen(3), true, {0, 8}, true},
        {widen(ones), false, widen(ones), false, {1, ones - 1}, false},
        {from_halves(1, 0), true, widen(1), false, {0, ones}, true},
        {from_halves(1, 0), false, from_halves(1, 0), true, {0, 0}, false},  // +0
    };
    for (const Case& c : cases) {
        Signed sum = signed_sum(c.a, c.a_negative, c.b, c.b_negative);
        EXPECT_EQ(halves(sum.magnitude), c.magnitude);
        EXPECT_EQ(sum.negative, c.negative);
    }
}

TEST(WideInteger, ProductsKeepEveryBit)
{
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1
    EXPECT_EQ(halves(product(ones, ones)), (Halves{ones - 1, 1}));
    EXPECT_EQ(halves(product(std::uint64_t{1} << 63, 2)), (Halves{1, 0}));
    EXPECT_EQ(halves(product(0x1234'5678'9ABC'DEF0, 0x0FED'CBA9'8765'4321)),
              (Halves{0x0121'FA00'AD77'D742, 0x2236'D88F'E561'8CF0}));
    // A wide one, modulo 2^128.
    EXPECT_EQ(halves(multiply(from_halves(ones, ones), 3)), (Halves{ones, ones - 2}));
    EXPECT_EQ(halves(multiply(from_halves(3, ones), ones)), (Halves{ones - 4, 1}));
}

TEST(WideInteger, ShiftsAndBitLengths)
{
    Wide x = from_halves(std::uint64_t{1} << 63, 12345);
    EXPECT_EQ(halves(shift_right(x, 1)), (Halves{std::uint64_t{1} << 62, 0x181C}));
    EXPECT_EQ(halves(shift_left(x, 1)), (Halves{0, 0x6072}));
    EXPECT_EQ(halves(shift_left(x, 0)), halves(x));
    EXPECT_EQ(halves(shift_right(x, 0)), halves(x));
    EXPECT_EQ(halves(shift_left(widen(3), 64)), (Halves{3, 0}));
    EXPECT_EQ(halves(shift_left(widen(3), 127)), (Halves{std::uint64_t{1} << 63, 0}));
    EXPECT_EQ(halves(shift_right(x, 127)), (Halves{0, 1}));
    EXPECT_EQ(halves(shift_right(x, 64)), (Halves{0, std::uint64_t{1} << 63}));
    EXPECT_EQ(bit_length(widen(0)), 0);
    EXPECT_EQ(bit_length(widen(1)), 1);
    EXPECT_EQ(bit_length(widen(ones)), 64);
    EXPECT_EQ(bit_length(from_halves(1, 0)), 65);
    EXPECT_EQ(bit_length(x), 128);
    EXPECT_TRUE(is_zero(widen(0)));
    EXPECT_FALSE(is_zero(from_halves(1, 0)));
}

TEST(WideInteger, QuotientsAtTheirLimits)
{
    // The largest quotient below 2^64, by the largest divisor.
    Quotient q = divide(from_halves(ones - 1, ones), ones);
    EXPECT_EQ(q.quotient, ones);
    EXPECT_EQ(q.remainder, ones - 1);
    q = divide_shifted(ones, 63, std::uint64_t{1} << 63 | 1);
    EXPECT_EQ(q.quotient, ones - 2);
    EXPECT_EQ(q.remainder, 3u);
    WideQuotient w = divide(from_halves(ones, ones), from_halves(1, 1));
    EXPECT_EQ(w.quotient, ones);
    EXPECT_EQ(halves(w.remainder), (Halves{0, 0}));
    w = divide(from_halves(ones, ones), from_halves(std::uint64_t{1} << 63, 0));
    EXPECT_EQ(w.quotient, 1u);
    EXPECT_EQ(halves(w.remainder), (Halves{ones >> 1, ones}));
}

// Operands of every size, mostly near the edges of the halves and of the
// 32-bit digits the two-word version works in.
std::uint64_t any_word(std::mt19937_64& random)
{
    std::uint64_t x = random();
    switch (random() % 6) {
    case 0:
        return x >> (random() % 64);
    case 1:
        return ones - random() % 3;
    case 2:
        return (std::uint64_t{1} << (random() % 64)) - random() % 2;
    case 3:
        return x & 0xFFFF'FFFF'0000'0000;
    default:
        return x;
    }
}

TEST(WideInteger, StepsUndoEachOther)
{
    std::mt19937_64 random(20261215);
    for (int k = 0; k < 200'000; ++k) {
        std::uint64_t a = any_word(random), b = any_word(random) | 1, c = any_word(random);
        Wide x = from_halves(any_word(random), any_word(random));
        SCOPED_TRACE(testing::Message() << std::hex << a << " " << b << " " << c);

        // a b + r, for r < b, divides back into a and r.
        std::uint64_t r = c % b;
        Quotient q = divide(add(product(a, b), widen(r)), b);
        ASSERT_EQ(q.quotient, a);
        ASSERT_EQ(q.remainder, r);

        // Dividing by a wide divisor: x = d q + rest, rest < d.
        Wide d = shift_right(x, static_cast<int>(random() % 64));
        if (is_zero(d))
            continue;
        WideQuotient w = divide(x, d);
        ASSERT_TRUE(less(w.remainder, d));
        ASSERT_EQ(halves(add(multiply(d, w.quotient), w.remainder)), halves(x));

        ASSERT_EQ(halves(subtract(add(x, d), d)), halves(x));
        int shift = static_cast<int>(random() % 64);
        ASSERT_EQ(halves(shift_left(x, shift)), halves(multiply(x, std::uint64_t{1} << shift)));
        std::uint64_t cut = low_half(x) & ((std::uint64_t{1} << shift) - 1);
        ASSERT_EQ(halves(add(shift_left(shift_right(x, shift), shift), widen(cut))), halves(x));
    }
}

} // namespace
