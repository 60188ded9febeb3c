// Exact arithmetic for checking the operations: finite values are dyadic
// rationals m x 2^e held with as many bits as they need, so sums and
// products are exact, and each rounding to a binary format is done once,
// explicitly, to nearest with ties to even. Infinities, NaN and signed
// zeros follow IEEE 754.
#pragma once

#include <cstdint>
#include <vector>

struct Exact {
    enum class Kind { finite, infinite, nan };
    Kind kind = Kind::finite;
    bool negative = false;
    std::vector<std::uint32_t> magnitude;  // little-endian limbs; empty for zero
    int exponent = 0;                      // value = magnitude x 2^exponent
};

// The exact value of any float or double.
Exact exact(double value);

Exact add(const Exact& x, const Exact& y);
Exact subtract(const Exact& x, const Exact& y);
Exact multiply(const Exact& x, const Exact& y);

// A binary floating-point format: significand bits, and the exponent range
// of its normal numbers (value = 1.f x 2^e, e from min to max).
struct Format {
    int bits;
    int min_exponent;
    int max_exponent;
};
constexpr Format single_format{24, -126, 127};
constexpr Format double_format{53, -1022, 1023};
constexpr Format extended_format{64, -16382, 16383};

// x rounded to the format: still exact, with an infinity beyond the
// format's range. Nothing here depends on the platform's floating-point
// formats, so the reference is the same everywhere.
Exact rounded(const Exact& x, Format format);

// x / y rounded once to the format.
Exact quotient_rounded(const Exact& x, const Exact& y, Format format);

// x, which the single format holds (rounded to it), as a float.
float to_float(const Exact& x);
