#include "number_read.h"

#include "input.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace {

// Decimal digits that can decide how a double rounds: a halfway point
// between two doubles has at most 767 significant digits. Digits past these
// only matter by being non-zero, which one extra "1" stands for.
constexpr std::size_t kept_digits = 800;

// Saturation for the exponent and the point position: far beyond any
// value a double can hold, far below what an int64_t can add up.
constexpr std::int64_t exponent_limit = 1'000'000'000'000'000'000;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// What has been collected so far, as value = 0.digits x 10^point.
struct Collected {
    bool negative = false;
    bool any_digit = false;
    char digits[kept_digits + 1];
    std::size_t count = 0;
    bool nonzero_dropped = false;
    std::int64_t point = 0;
    bool exponent_negative = false;
    std::int64_t exponent = 0;

    void mantissa_digit(int c, bool after_point)
    {
        any_digit = true;
        if (count == 0 && c == '0') {
            if (after_point)
                --point;
            return;
        }
        if (count < kept_digits)
            digits[count++] = static_cast<char>(c);
        else if (c != '0')
            nonzero_dropped = true;
        if (!after_point && point < exponent_limit)
            ++point;
    }

    void exponent_digit(int c)
    {
        exponent = exponent < exponent_limit / 10 ? exponent * 10 + (c - '0') : exponent_limit;
    }
};

void collect(Input& in, Collected& n)
{
    int c = in.peek();
    if (c == '+' || c == '-') {
        n.negative = c == '-';
        in.take();
        c = in.peek();
    }
    bool after_point = false;
    for (;; c = in.peek()) {
        if (is_digit(c))
            n.mantissa_digit(c, after_point);
        else if (c == '.' && !after_point)
            after_point = true;
        else
            break;
        in.take();
    }
    if (!n.any_digit || (c != 'e' && c != 'E'))
        return;
    in.take();
    c = in.peek();
    if (c == '+' || c == '-') {
        n.exponent_negative = c == '-';
        in.take();
        c = in.peek();
    }
    for (; is_digit(c); c = in.peek()) {
        n.exponent_digit(c);
        in.take();
    }
}

// The collected value as the nearest double, or nothing when it is too large.
std::optional<double> to_double(Collected& n)
{
    if (n.count == 0)
        return n.negative ? -0.0 : 0.0;
    // Beyond +-400 a value that starts with a non-zero digit is out of the
    // range of a double either way, so clamping changes nothing.
    std::int64_t scale = n.point + (n.exponent_negative ? -n.exponent : n.exponent);
    scale = std::clamp<std::int64_t>(scale, -400, 400);

    char text[kept_digits + 16];
    char* end = std::copy(n.digits, n.digits + n.count, text);
    if (n.nonzero_dropped)
        *end++ = '1';
    std::int64_t exponent = scale - (end - text);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;

    double value = 0;
    if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
        if (scale > 0)
            return std::nullopt;
        value = 0;  // too small for a double: the nearest is zero
    }
    return n.negative ? -value : value;
}

} // namespace

std::optional<float> read_number(Input& in)
{
    if (!skip_white_space(in))
        return std::nullopt;
    Collected n;
    collect(in, n);
    if (!n.any_digit)
        return std::nullopt;
    std::optional<double> value = to_double(n);
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}
