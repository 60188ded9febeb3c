// Rounding a binary value to nearest, ties to even, on integers: the last
// steps of the arithmetic and of reading a number.
#pragma once

#include <algorithm>
#include <cstdint>

// Whether `kept` goes up by one when rounded to nearest, ties to even; `rest`
// holds the bits cut off, the first of them at its top.
inline bool rounds_up(std::uint64_t kept, std::uint64_t rest)
{
    bool half = rest >> 63 != 0;
    bool beyond = rest << 1 != 0;
    return half & (beyond | ((kept & 1) != 0));
}

// A value below the smallest normal float, leading bit of m at bit 63 and
// worth 2^top, rounded to the subnormals' last bit, 2^-149.
inline std::uint32_t subnormal_bits(std::uint64_t m, int top)
{
    int cut = -86 - top;  // bits of m below 2^-149: more than 40
    if (cut > 64)
        return 0;  // below half the smallest subnormal
    std::uint64_t kept = cut == 64 ? 0 : m >> cut;
    kept += rounds_up(kept, m << (64 - cut));
    return static_cast<std::uint32_t>(kept);  // 2^23 after a carry: the smallest normal
}

// The bits of the float nearest a positive value whose leading bit, at bit
// 63 of m, is worth 2^top: 24 bits, fewer among the subnormals, infinity
// beyond the largest float.
inline std::uint32_t float_bits(std::uint64_t m, int top)
{
    if (top < -126)
        return subnormal_bits(m, top);
    std::uint64_t kept = m >> 40;
    kept += rounds_up(kept, m << 24);
    // Exponent and fraction fields add up, a carry into the exponent
    // included; beyond the largest float is infinity.
    std::uint64_t bits = (static_cast<std::uint64_t>(top + 126) << 23) + kept;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(bits, 0x7F800000));
}
