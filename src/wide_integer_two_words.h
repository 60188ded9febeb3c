// The wide integer steps on two 64-bit words, for compilers without
// unsigned __int128 (see wide_integer.h). Products and quotients are built
// from 32-bit halves, which every processor multiplies and divides.
#pragma once

#include <bit>
#include <cstdint>

namespace wide_integer {

struct Wide {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

constexpr Wide widen(std::uint64_t x) { return {0, x}; }
// high * 2^64 + low.
constexpr Wide from_halves(std::uint64_t high, std::uint64_t low) { return {high, low}; }
constexpr std::uint64_t low_half(Wide x) { return x.low; }
constexpr std::uint64_t high_half(Wide x) { return x.high; }
constexpr bool is_zero(Wide x) { return (x.high | x.low) == 0; }
constexpr bool less(Wide a, Wide b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }

// Bits in use: 0 for zero.
constexpr int bit_length(Wide x)
{
    return x.high != 0 ? 128 - std::countl_zero(x.high) : 64 - std::countl_zero(x.low);
}

// Shifts by 0 to 127 bits; bits shifted out are lost.
constexpr Wide shift_left(Wide x, int bits)
{
    if (bits >= 64)
        return {x.low << (bits - 64), 0};
    if (bits == 0)
        return x;
    return {x.high << bits | x.low >> (64 - bits), x.low << bits};
}

constexpr Wide shift_right(Wide x, int bits)
{
    if (bits >= 64)
        return {0, x.high >> (bits - 64)};
    if (bits == 0)
        return x;
    return {x.high >> bits, x.low >> bits | x.high << (64 - bits)};
}

// Sums, differences and products modulo 2^128.
constexpr Wide add(Wide a, Wide b)
{
    std::uint64_t low = a.low + b.low;
    return {a.high + b.high + (low < a.low), low};
}

constexpr Wide subtract(Wide a, Wide b)
{
    return {a.high - b.high - (a.low < b.low), a.low - b.low};
}

namespace detail {
// A 32 x 32-bit product: one multiplication on any processor.
constexpr std::uint64_t product(std::uint32_t a, std::uint32_t b) { return std::uint64_t{a} * b; }
constexpr std::uint32_t low32(std::uint64_t x) { return static_cast<std::uint32_t>(x); }
constexpr std::uint32_t high32(std::uint64_t x) { return static_cast<std::uint32_t>(x >> 32); }
} // namespace detail

// The whole product.
constexpr Wide multiply(std::uint64_t a, std::uint64_t b)
{
    using namespace detail;
    std::uint64_t low_low = product(low32(a), low32(b));
    std::uint64_t low_high = product(low32(a), high32(b));
    std::uint64_t high_low = product(high32(a), low32(b));
    std::uint64_t high_high = product(high32(a), high32(b));
    std::uint64_t middle = (low_low >> 32) + low32(low_high) + low32(high_low);  // below 3 * 2^32
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32),
            middle << 32 | low32(low_low)};
}

constexpr Wide multiply(Wide a, std::uint64_t b)
{
    Wide product = multiply(a.low, b);
    product.high += a.high * b;
    return product;
}

// Two's complement when `negative`, without a branch on the data.
constexpr Wide negated_if(Wide x, bool negative)
{
    std::uint64_t mask = -std::uint64_t{negative};
    return subtract({x.high ^ mask, x.low ^ mask}, {mask, mask});
}

// dividend / divisor, for a quotient below 2^64 (the dividend's high half
// below the divisor): long division in two 32-bit digits, each estimated
// from the divisor's leading digit and corrected (Knuth's algorithm D, as
// Hacker's Delight writes it for two digits).
struct Quotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};
constexpr Quotient divide(Wide dividend, std::uint64_t divisor)
{
    using namespace detail;
    constexpr std::uint64_t base = std::uint64_t{1} << 32;
    // Normalized, the divisor's leading digit is at least base / 2, and
    // each estimate is at most two too large.
    int shift = std::countl_zero(divisor);
    std::uint64_t v = divisor << shift;
    std::uint64_t v1 = high32(v), v0 = low32(v);
    std::uint64_t u32 = shift == 0 ? dividend.high : dividend.high << shift | dividend.low >> (64 - shift);
    std::uint64_t u10 = dividend.low << shift;
    std::uint64_t u1 = high32(u10), u0 = low32(u10);

    auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / v1, rest = top - q * v1;
        while (q >= base || q * v0 > (rest << 32 | next)) {
            --q;
            rest += v1;
            if (rest >= base)
                break;
        }
        return q;
    };
    std::uint64_t q1 = digit(u32, u1);
    std::uint64_t u21 = (u32 << 32) + u1 - q1 * v;  // below v
    std::uint64_t q0 = digit(u21, u0);
    std::uint64_t remainder = ((u21 << 32) + u0 - q0 * v) >> shift;
    return {q1 << 32 | q0, remainder};
}

// dividend / divisor, for a quotient below 2^64: estimated from the
// divisor's leading 64 bits, at most one too large, and corrected (Hacker's
// Delight's doubleword division, one size up).
struct WideQuotient {
    std::uint64_t quotient;
    Wide remainder;
};
constexpr WideQuotient divide(Wide dividend, Wide divisor)
{
    if (divisor.high == 0) {
        Quotient q = divide(dividend, divisor.low);
        return {q.quotient, widen(q.remainder)};
    }
    int shift = std::countl_zero(divisor.high);
    std::uint64_t leading = high_half(shift_left(divisor, shift));
    std::uint64_t estimate = divide(shift_right(dividend, 1), leading).quotient;
    std::uint64_t q = estimate >> (63 - shift);
    if (q != 0)
        --q;
    Wide remainder = subtract(dividend, multiply(divisor, q));
    if (!less(remainder, divisor)) {
        ++q;
        remainder = subtract(remainder, divisor);
    }
    return {q, remainder};
}

} // namespace wide_integer
