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
inline bool is_zero(Wide x) { return x == 0; }

// Bits in use: 0 for zero.
inline int bit_length(Wide x)
{
    std::uint64_t high = high_half(x);
    return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low_half(x));
}

// x << bits, for 0 <= bits < 128 and no bit shifted out.
inline Wide shift_left(Wide x, int bits) { return x << bits; }

// (a with its sign) + (b with its sign), for a and b below 2^126: the
// magnitude and the sign, without a branch on the data.
struct Signed {
    Wide magnitude;
    bool negative;
};
inline Signed signed_sum(Wide a, bool a_negative, Wide b, bool b_negative)
{
    Wide a_mask = -Wide{a_negative}, b_mask = -Wide{b_negative};
    Wide sum = ((a ^ a_mask) - a_mask) + ((b ^ b_mask) - b_mask);  // two's complement
    bool negative = (sum >> 127) != 0;
    Wide mask = -Wide{negative};
    return {(sum ^ mask) - mask, negative};
}

// The quotient and remainder of (x << shift) / divisor, for 0 <= shift < 128
// and a quotient below 2^64.
struct Quotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};
inline Quotient divide_shifted(std::uint64_t x, int shift, std::uint64_t divisor)
{
    Wide dividend = Wide{x} << shift;
    auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    return {quotient, static_cast<std::uint64_t>(dividend - Wide{quotient} * divisor)};
}

} // namespace wide_integer
