#include "exact_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Limbs = std::vector<std::uint32_t>;

void trim(Limbs& a)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

Limbs from_u64(std::uint64_t v)
{
    Limbs a{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    trim(a);
    return a;
}

int bit_length(const Limbs& a)
{
    if (a.empty())
        return 0;
    return static_cast<int>(32 * (a.size() - 1)) + (32 - __builtin_clz(a.back()));
}

bool bit(const Limbs& a, int k)
{
    auto limb = static_cast<std::size_t>(k / 32);
    return k >= 0 && limb < a.size() && (a[limb] >> (k % 32) & 1);
}

Limbs shift_left(const Limbs& a, int bits)
{
    if (a.empty())
        return a;
    Limbs r(a.size() + static_cast<std::size_t>(bits / 32) + 1, 0);
    int whole = bits / 32, part = bits % 32;
    for (std::size_t k = 0; k < a.size(); ++k) {
        std::uint64_t v = static_cast<std::uint64_t>(a[k]) << part;
        r[k + static_cast<std::size_t>(whole)] |= static_cast<std::uint32_t>(v);
        r[k + static_cast<std::size_t>(whole) + 1] |= static_cast<std::uint32_t>(v >> 32);
    }
    trim(r);
    return r;
}

// The bits of a from `low` upwards, as an integer (at most 64 of them).
std::uint64_t bits_from(const Limbs& a, int low, int count)
{
    std::uint64_t v = 0;
    for (int k = count - 1; k >= 0; --k)
        v = v << 1 | (bit(a, low + k) ? 1 : 0);
    return v;
}

bool any_bit_below(const Limbs& a, int k)
{
    for (int j = 0; j < k; ++j)
        if (bit(a, j))
            return true;
    return false;
}

int compare(const Limbs& a, const Limbs& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t k = a.size(); k-- > 0;)
        if (a[k] != b[k])
            return a[k] < b[k] ? -1 : 1;
    return 0;
}

Limbs plus(const Limbs& a, const Limbs& b)
{
    Limbs r(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t k = 0; k < r.size(); ++k) {
        std::uint64_t s = carry + (k < a.size() ? a[k] : 0) + (k < b.size() ? b[k] : 0);
        r[k] = static_cast<std::uint32_t>(s);
        carry = s >> 32;
    }
    trim(r);
    return r;
}

// a - b, for a >= b.
Limbs minus(const Limbs& a, const Limbs& b)
{
    Limbs r(a.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        std::int64_t d = static_cast<std::int64_t>(a[k]) - (k < b.size() ? b[k] : 0) - borrow;
        borrow = d < 0;
        r[k] = static_cast<std::uint32_t>(d + (borrow ? (std::int64_t{1} << 32) : 0));
    }
    trim(r);
    return r;
}

Limbs times(const Limbs& a, const Limbs& b)
{
    if (a.empty() || b.empty())
        return {};
    Limbs r(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            std::uint64_t t = static_cast<std::uint64_t>(a[i]) * b[j] + r[i + j] + carry;
            r[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        r[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(r);
    return r;
}

Exact special(Exact::Kind kind, bool negative = false)
{
    Exact e;
    e.kind = kind;
    e.negative = negative;
    return e;
}

bool is_zero(const Exact& x) { return x.kind == Exact::Kind::finite && x.magnitude.empty(); }

} // namespace

Exact exact(double value)
{
    if (std::isnan(value))
        return special(Exact::Kind::nan);
    if (std::isinf(value))
        return special(Exact::Kind::infinite, value < 0);
    Exact e;
    e.negative = std::signbit(value);
    if (value == 0)
        return e;
    int binary_exponent = 0;
    double fraction = std::frexp(std::fabs(value), &binary_exponent);  // [0.5, 1)
    auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));     // exact: 53 bits
    e.magnitude = from_u64(m);
    e.exponent = binary_exponent - 53;
    return e;
}

Exact add(const Exact& x, const Exact& y)
{
    using Kind = Exact::Kind;
    if (x.kind == Kind::nan || y.kind == Kind::nan)
        return special(Kind::nan);
    if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
        if (x.kind == Kind::infinite && y.kind == Kind::infinite && x.negative != y.negative)
            return special(Kind::nan);
        return x.kind == Kind::infinite ? x : y;
    }
    if (is_zero(x) && is_zero(y))
        return special(Kind::finite, x.negative && y.negative);
    if (is_zero(x))
        return y;
    if (is_zero(y))
        return x;
    int low = std::min(x.exponent, y.exponent);
    Limbs a = shift_left(x.magnitude, x.exponent - low);
    Limbs b = shift_left(y.magnitude, y.exponent - low);
    Exact r;
    r.exponent = low;
    if (x.negative == y.negative) {
        r.magnitude = plus(a, b);
        r.negative = x.negative;
    } else {
        int order = compare(a, b);
        if (order == 0)
            return special(Kind::finite, false);  // x + (-x) is +0 when rounding to nearest
        r.magnitude = order > 0 ? minus(a, b) : minus(b, a);
        r.negative = order > 0 ? x.negative : y.negative;
    }
    return r;
}

Exact subtract(const Exact& x, const Exact& y)
{
    Exact negated = y;
    negated.negative = !y.negative;
    return add(x, negated);
}

Exact multiply(const Exact& x, const Exact& y)
{
    using Kind = Exact::Kind;
    bool negative = x.negative != y.negative;
    if (x.kind == Kind::nan || y.kind == Kind::nan)
        return special(Kind::nan);
    if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
        if (is_zero(x) || is_zero(y))
            return special(Kind::nan);
        return special(Kind::infinite, negative);
    }
    Exact r;
    r.negative = negative;
    r.magnitude = times(x.magnitude, y.magnitude);
    r.exponent = x.exponent + y.exponent;
    return r;
}

Exact rounded(const Exact& x, Format format)
{
    if (x.kind != Exact::Kind::finite || x.magnitude.empty())
        return x;
    int length = bit_length(x.magnitude);
    int top = x.exponent + length - 1;  // exponent of the leading bit
    // The lowest bit the format keeps: `bits` below the top, but never below
    // the subnormal numbers' last bit.
    int kept_low = std::max(top - format.bits + 1, format.min_exponent - format.bits + 1);
    int cut = kept_low - x.exponent;  // bits of the magnitude that go
    std::uint64_t kept;
    if (cut <= 0) {
        kept = bits_from(x.magnitude, 0, length) << -cut;
    } else {
        kept = bits_from(x.magnitude, cut, std::max(0, length - cut));
        bool half = bit(x.magnitude, cut - 1);
        bool beyond = any_bit_below(x.magnitude, cut - 1);
        if (half && (beyond || (kept & 1)) && ++kept == 0) {
            kept = std::uint64_t{1} << 63;  // carried out of all 64 bits
            ++kept_low;
        }
    }
    Exact r;
    r.negative = x.negative;
    r.magnitude = from_u64(kept);  // empty when all was cut: a zero
    r.exponent = kept_low;
    if (!r.magnitude.empty() && kept_low + bit_length(r.magnitude) - 1 > format.max_exponent)
        return special(Exact::Kind::infinite, x.negative);
    return r;
}

Exact quotient_rounded(const Exact& x, const Exact& y, Format format)
{
    using Kind = Exact::Kind;
    bool negative = x.negative != y.negative;
    if (x.kind == Kind::nan || y.kind == Kind::nan)
        return special(Kind::nan);
    if (x.kind == Kind::infinite)
        return y.kind == Kind::infinite ? special(Kind::nan) : special(Kind::infinite, negative);
    if (y.kind == Kind::infinite)
        return special(Kind::finite, negative);
    if (is_zero(y))
        return is_zero(x) ? special(Kind::nan) : special(Kind::infinite, negative);
    if (is_zero(x))
        return special(Kind::finite, negative);
    // Long division with enough quotient bits, the remainder kept as one
    // sticky bit below them: rounding that rounds the exact quotient.
    int shift = std::max(0, bit_length(y.magnitude) - bit_length(x.magnitude)) + format.bits + 3;
    Limbs remainder;
    Limbs quotient;
    Limbs dividend = shift_left(x.magnitude, shift);
    for (int k = bit_length(dividend) - 1; k >= 0; --k) {
        remainder = shift_left(remainder, 1);
        if (bit(dividend, k))
            remainder = plus(remainder, Limbs{1});
        quotient = shift_left(quotient, 1);
        if (compare(remainder, y.magnitude) >= 0) {
            remainder = minus(remainder, y.magnitude);
            quotient = plus(quotient, Limbs{1});
        }
    }
    Exact q;
    q.negative = negative;
    q.magnitude = shift_left(quotient, 1);
    if (!remainder.empty())
        q.magnitude = plus(q.magnitude, Limbs{1});
    q.exponent = x.exponent - y.exponent - shift - 1;
    return rounded(q, format);
}

float to_float(const Exact& x)
{
    using Kind = Exact::Kind;
    float sign = x.negative ? -1.0f : 1.0f;
    if (x.kind == Kind::nan)
        return std::numeric_limits<float>::quiet_NaN();
    if (x.kind == Kind::infinite)
        return sign * std::numeric_limits<float>::infinity();
    // At most 24 bits, from 2^-149 up: exact in double and in float.
    double m = static_cast<double>(bits_from(x.magnitude, 0, bit_length(x.magnitude)));
    return sign * static_cast<float>(std::ldexp(m, x.exponent));
}
