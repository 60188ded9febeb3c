#include "number_read.h"

#include "input.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <system_error>

namespace {

// Decimal digits that can decide how a double rounds: a halfway point
// between two doubles has at most 767 significant digits. Digits past these
// only matter by being non-zero, which one extra "1" stands for.
constexpr std::size_t kept_digits = 800;

// Digits that always fit in a uint64_t.
constexpr std::size_t integer_digits = 19;

// Saturation for the exponent and the point position: far beyond any
// value a double can hold, far below what an int64_t can add up.
constexpr std::int64_t exponent_limit = 1'000'000'000'000'000'000;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// What has been collected so far, as value = 0.d1d2d3... x 10^point, where
// the first significant digits are `leading` and the rest go to `later`.
// Kept apart from the digit text so that the loop's counters can stay in
// registers.
struct Collected {
    bool negative = false;
    bool any_digit = false;
    std::size_t count = 0;      // significant digits kept
    std::uint64_t leading = 0;  // the first integer_digits of them
    bool nonzero_dropped = false;
    std::int64_t point = 0;
    bool exponent_negative = false;
    std::int64_t exponent = 0;
    int stop = Input::end;  // the character that ended the text, left in the input
};

using LaterDigits = char[kept_digits - integer_digits];

Collected collect(InputCursor& in, LaterDigits& later)
{
    Collected n;
    int c = in.peek();
    if (c == '+' || c == '-') {
        n.negative = c == '-';
        in.take();
        c = in.peek();
    }
    bool after_point = false;
    for (;; in.take(), c = in.peek()) {
        if (c == '.' && !after_point) {
            after_point = true;
            continue;
        }
        if (!is_digit(c))
            break;
        n.any_digit = true;
        if (n.count == 0 && c == '0') {
            n.point -= after_point;  // a leading zero only moves the point
            continue;
        }
        if (n.count < integer_digits)
            n.leading = n.leading * 10 + static_cast<std::uint64_t>(c - '0');
        else if (n.count < kept_digits)
            later[n.count - integer_digits] = static_cast<char>(c);
        else if (c != '0')
            n.nonzero_dropped = true;
        n.count += n.count < kept_digits;
        n.point += !after_point && n.point < exponent_limit;
    }
    n.stop = c;
    if (!n.any_digit || (c != 'e' && c != 'E'))
        return n;
    in.take();
    c = in.peek();
    if (c == '+' || c == '-') {
        n.exponent_negative = c == '-';
        in.take();
        c = in.peek();
    }
    for (; is_digit(c); in.take(), c = in.peek())
        n.exponent = n.exponent < exponent_limit / 10 ? n.exponent * 10 + (c - '0') : exponent_limit;
    n.stop = c;
    return n;
}

// Most numbers people type have a few digits and a small exponent: then
// both the digits and the power of ten are exact doubles, and one
// multiplication or division rounds correctly (Clinger's fast path).
bool exact_quotient(std::uint64_t digits, std::int64_t power, double& value)
{
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::int64_t largest = std::size(powers) - 1;
    if (digits > (std::uint64_t{1} << 53) || power < -largest || power > largest)
        return false;
    value = static_cast<double>(digits);
    value = power >= 0 ? value * powers[power] : value / powers[-power];
    return true;
}

// The collected magnitude as the nearest double; false when it is too large.
bool to_double(const Collected& n, const LaterDigits& later, double& value)
{
    value = 0;
    if (n.count == 0)
        return true;
    // Beyond +-400 a value that starts with a non-zero digit is out of the
    // range of a double either way, so clamping changes nothing.
    std::int64_t scale = n.point + (n.exponent_negative ? -n.exponent : n.exponent);
    scale = std::clamp<std::int64_t>(scale, -400, 400);
    const auto count = static_cast<std::int64_t>(n.count);
    if (count <= static_cast<std::int64_t>(integer_digits) &&
        exact_quotient(n.leading, scale - count, value))
        return true;

    char text[kept_digits + 16];
    char* end = std::to_chars(text, text + sizeof text, n.leading).ptr;
    if (n.count > integer_digits)
        end = std::copy(later, later + (n.count - integer_digits), end);
    if (n.nonzero_dropped)
        *end++ = '1';
    std::int64_t exponent = scale - (end - text);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, exponent).ptr;

    if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
        value = 0;  // when too small for a double, the nearest is zero
        return scale < 0;
    }
    return true;
}

} // namespace

bool read_number(Input& in, float& value)
{
    LaterDigits later;
    Collected n;
    {
        InputCursor at(in);
        if (!skip_white_space(at))
            return false;
        n = collect(at, later);
    }
    // In Italy the comma is the decimal separator: 1,5 means one and a half,
    // and taking it for 1 would give a value the user never typed.
    if (n.stop == ',')
        return false;
    double magnitude;
    if (!n.any_digit || !to_double(n, later, magnitude))
        return false;
    value = static_cast<float>(n.negative ? -magnitude : magnitude);
    return true;
}
