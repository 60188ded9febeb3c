#include "number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// GCC and Clang on x86-64 have 128-bit integers; ISO C++ does not name them.
__extension__ typedef unsigned __int128 u128;

constexpr std::array<u128, 39> powers_of_ten = [] {
    std::array<u128, 39> powers{};
    u128 power = 1;
    for (u128& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// A positive value rounded to six significant digits:
// digits * 10^(exponent - 5), with digits from 100000 to 999999.
struct SixDigits {
    std::uint32_t digits;
    int exponent;
};

// The exact value m * 2^e of a positive finite float, as the fraction
// num / den scaled by 10^s, fits in 128 bits whenever e >= -100; for the
// rest (below about 1e-23) the library's conversion does the work.
constexpr int lowest_binary_exponent = -100;

std::optional<SixDigits> six_digits(std::uint32_t bits)
{
    std::uint32_t biased = (bits >> 23) & 0xFF;
    std::uint32_t m = bits & 0x7FFFFF;
    int e = -149;
    if (biased != 0) {
        m |= 0x800000;
        e = static_cast<int>(biased) - 150;
    }
    if (e < lowest_binary_exponent)
        return std::nullopt;

    // floor(log10(value)) is this or one more: 78913 / 2^18 is just below log10(2).
    int log2 = std::bit_width(m) - 1 + e;
    int exponent = (log2 * 78913) >> 18;
    int scale = 5 - exponent;

    u128 num = m;
    u128 den = 1;
    if (e >= 0)
        num <<= e;
    else
        den <<= -e;
    if (scale >= 0)
        num *= powers_of_ten[scale];
    else
        den *= powers_of_ten[-scale];

    // Below a million den is a power of two, and a shift divides by it.
    u128 quotient = scale >= 0 ? num >> (e < 0 ? -e : 0) : num / den;
    u128 rest = num - quotient * den;  // of `whole`
    u128 whole = den;
    auto digits = static_cast<std::uint64_t>(quotient);  // below 10^7
    if (digits >= 1'000'000) {       // the exponent was one more
        rest += (digits % 10) * den;
        whole = 10 * den;
        digits /= 10;
        ++exponent;
    }
    if (2 * rest > whole || (2 * rest == whole && digits % 2 == 1)) {
        if (++digits == 1'000'000) {
            digits = 100'000;
            ++exponent;
        }
    }
    return SixDigits{static_cast<std::uint32_t>(digits), exponent};
}

// Writes the rounded value as %g does: fixed from 1e-4 to below 1e6,
// exponent notation otherwise, without trailing zeros.
char* write_general(char* out, SixDigits value, int exponent_digits)
{
    char digits[6];
    std::uint32_t d = value.digits;
    for (int k = 5; k >= 0; --k, d /= 10)
        digits[k] = static_cast<char>('0' + d % 10);
    int significant = 6;
    while (digits[significant - 1] == '0')
        --significant;

    int exponent = value.exponent;
    if (exponent < -4 || exponent >= 6) {
        *out++ = digits[0];
        if (significant > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + significant, out);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
        char text[3] = {static_cast<char>('0' + magnitude / 100),
                        static_cast<char>('0' + magnitude / 10 % 10),
                        static_cast<char>('0' + magnitude % 10)};
        return std::copy(text + 3 - exponent_digits, text + 3, out);
    }
    if (exponent >= 0) {
        int integer = exponent + 1;
        out = std::copy(digits, digits + integer, out);
        if (significant > integer) {
            *out++ = '.';
            out = std::copy(digits + integer, digits + significant, out);
        }
        return out;
    }
    *out++ = '0';
    *out++ = '.';
    for (int k = -1; k > exponent; --k)
        *out++ = '0';
    return std::copy(digits, digits + significant, out);
}

// The library's conversion, for the values the integer path can't hold.
// A float's decimal exponent has two digits at most (1e-45 to 3e+38), and the
// conversion writes at least two: widen by one zero when asked.
char* write_with_library(char* out, char* end, float value, int exponent_digits)
{
    char* last = std::to_chars(out, end, static_cast<double>(value),
                               std::chars_format::general, 6).ptr;
    char* marker = static_cast<char*>(std::memchr(out, 'e', static_cast<std::size_t>(last - out)));
    if (marker && exponent_digits == 3 && last - marker == 4) {
        std::memmove(marker + 3, marker + 2, 2);
        marker[2] = '0';
        ++last;
    }
    return last;
}

} // namespace

int exponent_digits(const char* setting)
{
    return setting && setting[0] >= '0' && setting[0] <= '2' ? 2 : 3;
}

NumberText number_text(float value, int exponent_digits)
{
    NumberText text;
    char* out = text.chars;
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    std::uint32_t magnitude = bits & 0x7FFFFFFF;
    if (magnitude > 0x7F800000) {
        std::memcpy(out, "nan", 3);  // whatever its sign
        text.size = 3;
        return text;
    }
    if (bits >> 31)
        *out++ = '-';
    if (magnitude == 0x7F800000) {
        std::memcpy(out, "inf", 3);
        out += 3;
    } else if (magnitude == 0) {
        *out++ = '0';
    } else if (std::optional<SixDigits> rounded = six_digits(magnitude)) {
        out = write_general(out, *rounded, exponent_digits);
    } else {
        out = write_with_library(out, text.chars + sizeof text.chars,
                                 std::bit_cast<float>(magnitude), exponent_digits);
    }
    text.size = static_cast<std::size_t>(out - text.chars);
    return text;
}
