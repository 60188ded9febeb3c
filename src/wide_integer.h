// The 128-bit unsigned integer the arithmetic works in, and the few steps it
// takes on it. Everything wider than 64 bits goes through this file, so a
// compiler without unsigned __int128 needs a two-word version of it and
// nothing else.
#pragma once

#include <bit>
#include <cstdint>

namespace wide_integer {

// __extension__: the type is a GCC and Clang extension, on purpose.
__extension__ typedef unsigned __int128 Wide;

inline Wide widen(std::uint64_t x) { return x; }

inline std::uint64_t low_half(Wide x) { return static_cast<std::uint64_t>(x); }
inline std::uint64_t high_half(Wide x) { return static_cast<std::uint64_t>(x >> 64); }

inline Wide plus(Wide x, Wide y) { return x + y; }
// x - y, for x >= y.
inline Wide minus(Wide x, Wide y) { return x - y; }
inline bool less(Wide x, Wide y) { return x < y; }
inline bool equal(Wide x, Wide y) { return x == y; }
inline bool is_zero(Wide x) { return x == 0; }

// Bits in use: 0 for zero.
inline int bit_length(Wide x)
{
    std::uint64_t high = high_half(x);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low_half(x));
}

// x << bits, for 0 <= bits < 128 and no bit shifted out.
inline Wide shift_left(Wide x, int bits) { return x << bits; }

// x >> bits with every bit shifted out folded into the lowest bit kept
// (the sticky bit), for any bits >= 0.
inline Wide shift_right_sticky(Wide x, int bits)
{
    if (bits == 0)
        return x;
    if (bits >= 128)
        return x != 0;
    Wide lost = x & ((Wide{1} << bits) - 1);
    return x >> bits | (lost != 0);
}

// The bits of x below `bits` (0 < bits < 128), compared with the value of
// the bit just under them: less than, equal to or more than half.
inline int compare_with_half(Wide x, int bits)
{
    Wide half = Wide{1} << (bits - 1);
    Wide below = x & ((Wide{1} << bits) - 1);
    return below < half ? -1 : below == half ? 0 : 1;
}

// x >> bits, for 0 <= bits < 128.
inline Wide shift_right(Wide x, int bits) { return x >> bits; }

// The quotient and remainder of (x << shift) / divisor, for 0 <= shift < 128
// and a quotient below 2^64.
struct Quotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};
inline Quotient divide_shifted(std::uint64_t x, int shift, std::uint64_t divisor)
{
    Wide dividend = Wide{x} << shift;
    return {static_cast<std::uint64_t>(dividend / divisor),
            static_cast<std::uint64_t>(dividend % divisor)};
}

} // namespace wide_integer
