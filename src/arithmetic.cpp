#include "arithmetic.h"

#include "wide_integer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

using namespace wide_integer;

// A value on its way to a result: significand x 2^exponent when finite.
struct Number {
    enum class Kind { zero, finite, infinite, nan };
    Kind kind = Kind::zero;
    bool negative = false;
    std::uint64_t significand = 0;  // nonzero when finite
    int exponent = 0;
};
using Kind = Number::Kind;

Number special(Kind kind, bool negative = false) { return {kind, negative, 0, 0}; }

Number negated(Number x)
{
    x.negative = !x.negative;
    return x;
}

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
                             : Number{Kind::finite, negative, fraction, -149};
    return {Kind::finite, negative, fraction | std::uint32_t{1} << 23, biased - 150};
}

// m x 2^exponent rounded to `bits` significant bits, to nearest, ties to
// even; m is nonzero and its lowest bit may be a sticky bit standing for
// nonzero bits below it. There are no exponent limits to mind: products of
// floats lie between 2^-298 and 2^256, their quotients within 2^±555, well
// inside the extended and double ranges.
Number rounded(bool negative, Wide m, int exponent, int bits)
{
    int excess = bit_length(m) - bits;
    if (excess <= 0)
        return {Kind::finite, negative, low_half(m), exponent};
    Wide kept = shift_right(m, excess);
    int half = compare_with_half(m, excess);
    if (half > 0 || (half == 0 && (low_half(kept) & 1) != 0)) {
        kept = plus(kept, widen(1));
        if (bit_length(kept) > bits) {
            kept = shift_right(kept, 1);
            ++excess;
        }
    }
    return {Kind::finite, negative, low_half(kept), exponent + excess};
}

int bit_length(std::uint64_t x) { return 64 - std::countl_zero(x); }

// Exact: the significands of floats have 24 bits, their product 48.
Number product(Number x, Number y)
{
    bool negative = x.negative != y.negative;
    if (x.kind == Kind::nan || y.kind == Kind::nan)
        return special(Kind::nan);
    if (x.kind == Kind::infinite || y.kind == Kind::infinite)
        return x.kind == Kind::zero || y.kind == Kind::zero ? special(Kind::nan)
                                                            : special(Kind::infinite, negative);
    if (x.kind == Kind::zero || y.kind == Kind::zero)
        return special(Kind::zero, negative);
    return {Kind::finite, negative, x.significand * y.significand, x.exponent + y.exponent};
}

// x + y rounded to 64 bits.
Number sum(Number x, Number y)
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
    if (y.kind == Kind::zero)
        return x;
    int x_length = bit_length(x.significand), y_length = bit_length(y.significand);
    if (y.exponent + y_length > x.exponent + x_length) {
        std::swap(x, y);
        std::swap(x_length, y_length);
    }
    // x's leading bit goes to bit 125 of the frame: room for a carry above,
    // and below at least 62 bits more than the 64 kept, so that a sticky
    // bit for whatever of y falls off the frame rounds as the exact sum.
    int frame = x.exponent - (126 - x_length);
    Wide big = shift_left(widen(x.significand), 126 - x_length);
    int y_shift = y.exponent - frame;
    Wide small = y_shift >= 0 ? shift_left(widen(y.significand), y_shift)
                              : shift_right_sticky(widen(y.significand), -y_shift);
    if (x.negative == y.negative)
        return rounded(x.negative, plus(big, small), frame, 64);
    if (equal(big, small))
        return special(Kind::zero);  // x + (-x) is +0 when rounding to nearest
    if (less(big, small))
        return rounded(y.negative, minus(small, big), frame, 64);
    return rounded(x.negative, minus(big, small), frame, 64);
}

Number to_double(Number x)
{
    return x.kind == Kind::finite ? rounded(x.negative, widen(x.significand), x.exponent, 53) : x;
}

// x / y rounded to 64 bits, for x with at most 53 significant bits.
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
    // One more quotient bit, and the remainder left after it as a sticky
    // bit: enough for rounding as the exact quotient would round.
    bool next = remainder >= divisor - remainder;
    bool sticky = next ? remainder != divisor - remainder : remainder != 0;
    Wide m = plus(shift_left(widen(q), 2), widen(std::uint64_t{next} << 1 | sticky));
    int exponent = x.exponent - x_shift - (y.exponent - y_shift) - shift - 2;
    return rounded(negative, m, exponent, 64);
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
    int top = x.exponent + bit_length(x.significand) - 1;
    int lowest = std::max(top - 23, -149);  // exponent of the last bit kept
    int cut = lowest - x.exponent;
    std::uint64_t kept = 0;
    if (cut <= 0) {
        kept = x.significand << -cut;
    } else if (cut <= 64) {
        kept = cut == 64 ? 0 : x.significand >> cut;
        int half = compare_with_half(widen(x.significand), cut);
        if (half > 0 || (half == 0 && (kept & 1) != 0))
            ++kept;
    }  // else below half of the smallest subnormal: zero
    // kept x 2^lowest: the fields add up, a carry into the exponent included,
    // and a subnormal is just `kept`.
    std::uint64_t bits = (static_cast<std::uint64_t>(lowest + 149) << 23) + kept;
    if (bits >= 0x7F800000)
        return std::bit_cast<float>(sign | 0x7F800000);
    return std::bit_cast<float>(sign | static_cast<std::uint32_t>(bits));
}

Number denominator(Number a2, Number b2) { return sum(product(b2, b2), product(a2, a2)); }

} // namespace

Complex add(float a1, float b1, float a2, float b2)
{
    return {to_float(sum(unpack(a1), unpack(a2))), to_float(sum(unpack(b1), unpack(b2)))};
}

Complex subtract(float a1, float b1, float a2, float b2)
{
    return {to_float(sum(unpack(a1), negated(unpack(a2)))),
            to_float(sum(unpack(b1), negated(unpack(b2))))};
}

Complex multiply(float a1, float b1, float a2, float b2)
{
    Number x1 = unpack(a1), y1 = unpack(b1), x2 = unpack(a2), y2 = unpack(b2);
    return {to_float(sum(product(x1, x2), negated(product(y1, y2)))),
            to_float(sum(product(x1, y2), product(x2, y1)))};
}

Complex divide(float a1, float b1, float a2, float b2)
{
    Number x1 = unpack(a1), y1 = unpack(b1), x2 = unpack(a2), y2 = unpack(b2);
    Number d = denominator(x2, y2);
    Number real_numerator = to_double(sum(product(x1, x2), product(y1, y2)));
    Number imag_numerator = to_double(sum(product(y1, x2), negated(product(x1, y2))));
    return {to_float(quotient(real_numerator, d)), to_float(quotient(imag_numerator, d))};
}
