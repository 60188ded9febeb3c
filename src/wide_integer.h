// The 128-bit unsigned integer the arithmetic and the number conversions
// work in, and the steps they take on it. Everything wider than 64 bits goes
// through these steps.
//
// Where the compiler has unsigned __int128 (the 64-bit processors), the
// steps are its own operators; elsewhere (32-bit processors, or any build
// configured with COMPLESSI_TWO_WORD_INTEGER, which tests it at native
// speed) they are done on two 64-bit words. Both give the same results:
// each step is defined on the integers, not on a representation.
#pragma once

#if defined(__SIZEOF_INT128__) && !defined(COMPLESSI_TWO_WORD_INTEGER)
#include "wide_integer_native.h"
#else
#include "wide_integer_two_words.h"
#endif

#include <cstdint>

namespace wide_integer {

// (a with its sign) + (b with its sign), for a and b below 2^126: the
// magnitude and the sign.
struct Signed {
    Wide magnitude;
    bool negative;
};
constexpr Signed signed_sum(Wide a, bool a_negative, Wide b, bool b_negative)
{
    Wide sum = add(negated_if(a, a_negative), negated_if(b, b_negative));
    bool negative = (high_half(sum) >> 63) != 0;
    return {negated_if(sum, negative), negative};
}

// The quotient and remainder of (x << shift) / divisor, for 0 <= shift < 128
// and a quotient below 2^64.
constexpr Quotient divide_shifted(std::uint64_t x, int shift, std::uint64_t divisor)
{
    return divide(shift_left(widen(x), shift), divisor);
}

} // namespace wide_integer
