#include "arithmetic.h"

#include "float_rounding.h"
#include "wide_integer.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

using namespace wide_integer;

// A value on its way to a result: significand x 2^exponent when finite.
// Operands are floats (24-bit significands), products of two of them (48
// bits), rounded sums (64 bits) and numerators rounded to double (53 bits).
// Sixteen bytes, so that it travels in two registers.
struct Number {
    enum class Kind : std::uint8_t { zero, finite, infinite, nan };
    std::uint64_t significand = 0;  // nonzero when finite
    int exponent = 0;
    Kind kind = Kind::zero;
    bool negative = false;
};
using Kind = Number::Kind;

Number special(Kind kind, bool negative = false) { return {0, 0, kind, negative}; }

Number negated(Number x)
{
    x.negative = !x.negative;
    return x;
}

int length(std::uint64_t x) { return 64 - std::countl_zero(x); }

Number unpack(float x)
{
    auto bits = std::bit_cast<std::uint32_t>(x);
    bool negative = bits >> 31 != 0;
    int biased = static_cast<int>(bits >> 23 & 0xFF);
    std::uint32_t fraction = bits & 0x7FFFFF;
    if (biased == 0xFF)
        return special(fraction != 0 ? Kind::nan : Kind::infinite, negative);
    if (biased == 0)
        return fraction == 0 ? special(Kind::zero, negative)
                             : Number{fraction, -149, Kind::finite, negative};
    return {fraction | std::uint32_t{1} << 23, biased - 150, Kind::finite, negative};
}

// m x 2^exponent, m nonzero, rounded to a 64-bit significand. There are no
// exponent limits to mind here or anywhere before the float: products of
// floats lie between 2^-298 and 2^256, their quotients within 2^±555, well
// inside the extended and double ranges.
Number rounded_to_64_bits(bool negative, Wide m, int exponent)
{
    int shift = 128 - bit_length(m);
    m = shift_left(m, shift);  // the leading bit at the top: the first 64 are kept
    std::uint64_t kept = high_half(m);
    kept += rounds_up(kept, low_half(m));
    bool carry = kept == 0;  // rounded up to 2^64
    kept |= std::uint64_t{carry} << 63;
    return {kept, exponent + 64 - shift + carry, Kind::finite, negative};
}

Number to_double(Number x)
{
    if (x.kind != Kind::finite)
        return x;
    int shift = std::countl_zero(x.significand);
    std::uint64_t m = x.significand << shift;  // the leading bit at the top
    std::uint64_t kept = m >> 11;
    kept += rounds_up(kept, m << 53);  // 2^53 after a carry: still exact
    return {kept, x.exponent - shift + 11, Kind::finite, x.negative};
}

// Exact: significands of at most 24 bits make at most 48.
Number product(Number x, Number y)
{
    bool negative = x.negative != y.negative;
    if (x.kind == Kind::finite && y.kind == Kind::finite)
        return {x.significand * y.significand, x.exponent + y.exponent, Kind::finite, negative};
    if (x.kind == Kind::nan || y.kind == Kind::nan)
        return special(Kind::nan);
    if (x.kind == Kind::infinite || y.kind == Kind::infinite)
        return x.kind == Kind::zero || y.kind == Kind::zero ? special(Kind::nan)
                                                            : special(Kind::infinite, negative);
    return special(Kind::zero, negative);
}

Number sum_with_a_special(Number x, Number y)
{
    if (x.kind == Kind::nan || y.kind == Kind::nan)
        return special(Kind::nan);
    if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
        if (x.kind == y.kind && x.negative != y.negative)
            return special(Kind::nan);
        return x.kind == Kind::infinite ? x : y;
    }
    if (x.kind == Kind::zero)
        return y.kind == Kind::zero ? special(Kind::zero, x.negative && y.negative) : y;
    return x;
}

// x + y rounded to 64 bits, for finite x and y whose significands have at
// most 48 bits and end at x_end and y_end (the exponents just above their
// leading bits), aligned on `low`, the lower of their last bits.
Number wide_sum(Number x, Number y, int x_end, int y_end, int low)
{
    // When one ends 66 bits or more below the other, it is less than half
    // the last place of the 64-bit result, even after a borrow: the sum
    // rounds to the other, which 48 bits hold exactly.
    if (x_end - y_end >= 66)
        return x;
    if (y_end - x_end >= 66)
        return y;
    // Otherwise both aligned span at most 65 + 48 bits: the sum is exact
    // before its one rounding.
    auto [m, negative] = signed_sum(shift_left(widen(x.significand), x.exponent - low), x.negative,
                                    shift_left(widen(y.significand), y.exponent - low), y.negative);
    if (is_zero(m))
        return special(Kind::zero);  // x + (-x) is +0 when rounding to nearest
    return rounded_to_64_bits(negative, m, low);
}

// x + y rounded to 64 bits, for significands of at most 48 bits.
Number sum(Number x, Number y)
{
    if (x.kind != Kind::finite || y.kind != Kind::finite)
        return sum_with_a_special(x, y);
    int x_end = x.exponent + length(x.significand);
    int y_end = y.exponent + length(y.significand);
    int low = std::min(x.exponent, y.exponent);
    if (std::max(x_end, y_end) - low > 62)
        return wide_sum(x, y, x_end, y_end, low);
    // Mostly both aligned on the lower last bit span no more than 62 bits,
    // and one word holds the sum with its sign, exactly.
    auto signed_value = [low](Number z) {
        auto v = static_cast<std::int64_t>(z.significand << (z.exponent - low));
        return z.negative ? -v : v;
    };
    std::int64_t s = signed_value(x) + signed_value(y);
    if (s == 0)
        return special(Kind::zero);  // x + (-x) is +0 when rounding to nearest
    return {static_cast<std::uint64_t>(s < 0 ? -s : s), low, Kind::finite, s < 0};
}

// x / y rounded to 64 bits.
Number quotient(Number x, Number y)
{
    bool negative = x.negative != y.negative;
    if (x.kind == Kind::nan || y.kind == Kind::nan)
        return special(Kind::nan);
    if (x.kind == Kind::infinite)
        return special(y.kind == Kind::infinite ? Kind::nan : Kind::infinite, negative);
    if (y.kind == Kind::infinite)
        return special(Kind::zero, negative);
    if (y.kind == Kind::zero)
        return special(x.kind == Kind::zero ? Kind::nan : Kind::infinite, negative);
    if (x.kind == Kind::zero)
        return special(Kind::zero, negative);
    int x_shift = std::countl_zero(x.significand), y_shift = std::countl_zero(y.significand);
    std::uint64_t dividend = x.significand << x_shift, divisor = y.significand << y_shift;
    // Both leading bits at bit 63: shifting the dividend by 64 or 63 makes a
    // quotient of exactly 64 bits.
    int shift = dividend < divisor ? 64 : 63;
    auto [q, remainder] = divide_shifted(dividend, shift, divisor);
    // Rounded to 64 bits as the exact quotient would round: the remainder
    // against half the divisor says whether the rest is below, at or above
    // half the last place.
    std::uint64_t rest = divisor - remainder;  // remainder + rest = divisor
    bool half = remainder >= rest;
    bool beyond = remainder != rest;
    bool up = half & (beyond | ((q & 1) != 0));
    q += up;
    bool carry = q == 0;  // rounded up to 2^64
    q |= std::uint64_t{carry} << 63;
    int exponent = x.exponent - x_shift - (y.exponent - y_shift) - shift;
    return {q, exponent + carry, Kind::finite, negative};
}

// Rounded to float: 24 bits, fewer among the subnormals, infinity beyond
// the largest float.
float to_float(Number x)
{
    std::uint32_t sign = x.negative ? std::uint32_t{1} << 31 : 0;
    switch (x.kind) {
    case Kind::nan:
        return std::bit_cast<float>(std::uint32_t{0x7FC00000});
    case Kind::infinite:
        return std::bit_cast<float>(sign | 0x7F800000);
    case Kind::zero:
        return std::bit_cast<float>(sign);
    case Kind::finite:
        break;
    }
    int shift = std::countl_zero(x.significand);
    std::uint64_t m = x.significand << shift;
    int top = x.exponent + 63 - shift;  // the leading bit is worth 2^top
    return std::bit_cast<float>(sign | float_bits(m, top));
}

Number denominator(Number a2, Number b2) { return sum(product(b2, b2), product(a2, a2)); }

} // namespace

// [[gnu::flatten]] (GCC and Clang; others ignore it) inlines every step into
// the operation: the values then stay in registers instead of being packed
// into pairs of them at each call, a third of the instructions.
[[gnu::flatten]] Complex add(float a1, float b1, float a2, float b2)
{
    return {to_float(sum(unpack(a1), unpack(a2))), to_float(sum(unpack(b1), unpack(b2)))};
}

[[gnu::flatten]] Complex subtract(float a1, float b1, float a2, float b2)
{
    return {to_float(sum(unpack(a1), negated(unpack(a2)))),
            to_float(sum(unpack(b1), negated(unpack(b2))))};
}

[[gnu::flatten]] Complex multiply(float a1, float b1, float a2, float b2)
{
    Number x1 = unpack(a1), y1 = unpack(b1), x2 = unpack(a2), y2 = unpack(b2);
    return {to_float(sum(product(x1, x2), negated(product(y1, y2)))),
            to_float(sum(product(x1, y2), product(x2, y1)))};
}

[[gnu::flatten]] Complex divide(float a1, float b1, float a2, float b2)
{
    Number x1 = unpack(a1), y1 = unpack(b1), x2 = unpack(a2), y2 = unpack(b2);
    Number d = denominator(x2, y2);
    Number real_numerator = to_double(sum(product(x1, x2), product(y1, y2)));
    Number imag_numerator = to_double(sum(product(y1, x2), negated(product(x1, y2))));
    return {to_float(quotient(real_numerator, d)), to_float(quotient(imag_numerator, d))};
}
