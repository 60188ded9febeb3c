// The wide integer steps on the compiler's own unsigned __int128 (see
// wide_integer.h).
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace wide_integer {

// __extension__: the type is a GCC and Clang extension, on purpose.
__extension__ typedef unsigned __int128 Wide;

constexpr Wide widen(std::uint64_t x) { return x; }
// high * 2^64 + low.
constexpr Wide from_halves(std::uint64_t high, std::uint64_t low) { return Wide{high} << 64 | low; }
constexpr std::uint64_t low_half(Wide x) { return static_cast<std::uint64_t>(x); }
constexpr std::uint64_t high_half(Wide x) { return static_cast<std::uint64_t>(x >> 64); }
constexpr bool is_zero(Wide x) { return x == 0; }
constexpr bool less(Wide a, Wide b) { return a < b; }

// Bits in use: 0 for zero.
constexpr int bit_length(Wide x)
{
    std::uint64_t high = high_half(x);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low_half(x));
}

// Shifts by 0 to 127 bits; bits shifted out are lost.
constexpr Wide shift_left(Wide x, int bits) { return x << bits; }
constexpr Wide shift_right(Wide x, int bits) { return x >> bits; }

// Sums, differences and products modulo 2^128.
constexpr Wide add(Wide a, Wide b) { return a + b; }
constexpr Wide subtract(Wide a, Wide b) { return a - b; }
constexpr Wide multiply(Wide a, std::uint64_t b) { return a * b; }
// The whole product.
constexpr Wide multiply(std::uint64_t a, std::uint64_t b) { return Wide{a} * b; }

// Two's complement when `negative`, without a branch on the data.
constexpr Wide negated_if(Wide x, bool negative)
{
    Wide mask = -Wide{negative};
    return (x ^ mask) - mask;
}

// dividend / divisor, for a quotient below 2^64 (the dividend's high half
// below the divisor).
struct Quotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};
constexpr Quotient divide(Wide dividend, std::uint64_t divisor)
{
#if defined(__x86_64__)
    // The processor divides 128 by 64 bits in one instruction, where the
    // compiler, not knowing that the quotient fits, calls a routine for
    // 128-bit quotients.
    if (!std::is_constant_evaluated()) {
        std::uint64_t quotient, remainder;
        asm("divq %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : [divisor] "rm"(divisor), "a"(low_half(dividend)), "d"(high_half(dividend))
            : "cc");
        return {quotient, remainder};
    }
#endif
    auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    return {quotient, static_cast<std::uint64_t>(dividend - Wide{quotient} * divisor)};
}

// dividend / divisor, for a quotient below 2^64.
struct WideQuotient {
    std::uint64_t quotient;
    Wide remainder;
};
constexpr WideQuotient divide(Wide dividend, Wide divisor)
{
    auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    return {quotient, dividend - divisor * quotient};
}

} // namespace wide_integer
