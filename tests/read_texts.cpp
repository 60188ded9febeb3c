#include "read_texts.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

namespace {

// The digits of a double, exact: a double near a float has far fewer than
// 1200 significant digits. The value is digits x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent;
};

Decimal exact_decimal(double x)
{
    char text[1300];
    std::snprintf(text, sizeof text, "%.1200e", x);
    std::string printed = text;
    std::size_t marker = printed.find('e');
    return {printed.substr(0, 1) + printed.substr(2, marker - 2),
            std::stoi(printed.substr(marker + 1)) - 1200};
}

// The exact midpoint of two positive doubles as "d.ddd...e+x", worked out in
// decimal digits, (a + b) x 5 / 10, so that it needs no wider floating type
// (where long double is double, as on 32-bit ARM, there is none).
std::string exact_midpoint(double a, double b)
{
    Decimal x = exact_decimal(a), y = exact_decimal(b);
    int low = std::min(x.exponent, y.exponent);
    x.digits.append(static_cast<std::size_t>(x.exponent - low), '0');
    y.digits.append(static_cast<std::size_t>(y.exponent - low), '0');
    if (x.digits.size() < y.digits.size())
        std::swap(x, y);
    y.digits.insert(0, x.digits.size() - y.digits.size(), '0');
    std::string sum(x.digits.size() + 1, '0');
    int carry = 0;
    for (std::size_t k = x.digits.size(); k-- > 0;) {
        int digit = (x.digits[k] - '0') + (y.digits[k] - '0') + carry;
        sum[k + 1] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    sum[0] = static_cast<char>('0' + carry);
    std::string half(sum.size() + 1, '0');
    carry = 0;
    for (std::size_t k = sum.size(); k-- > 0;) {
        int digit = (sum[k] - '0') * 5 + carry;
        half[k + 1] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    half[0] = static_cast<char>('0' + carry);
    std::size_t first = half.find_first_not_of('0');
    int exponent = low - 1 + static_cast<int>(half.size() - 1 - first);
    return half.substr(first, 1) + "." + half.substr(first + 1) + "e" + std::to_string(exponent);
}

} // namespace

ReadTexts::Text ReadTexts::next()
{
    if (chance(10))
        return near_halfway();
    std::string sign = pick({"", "", "+", "-"});
    std::string integer = digits();
    bool point = chance(2);
    if (sign.empty() && integer.empty() && !point)
        sign = "-";  // white space first would be skipped, not stop the text
    std::string fraction = point ? digits() : "";
    bool any_digit = !integer.empty() || !fraction.empty();
    bool marker = any_digit && chance(3);
    std::string marker_text = marker ? pick({"e", "E"}) : "";
    std::string exponent_sign = marker ? pick({"", "+", "-"}) : "";
    std::string exponent = marker ? exponent_digits() : "";

    Text text;
    text.number = sign + integer + (point ? "." : "") + fraction + marker_text +
                  exponent_sign + exponent;
    if (any_digit) {
        text.value = sign + (integer.empty() ? "0" : integer) + "." + fraction;
        if (!exponent.empty())
            text.value += "e" + exponent_sign + exponent;
    }
    text.rest = stop(text.number, point, marker, exponent_sign, exponent);
    return text;
}

// A value at, just above or just below the exact midpoint between two
// doubles: the texts where every digit counts, however far out. The
// doubles are taken on either side of a float midpoint, where the double
// chosen decides the float, and where rounding to double and then to
// float differs from rounding straight to float.
ReadTexts::Text ReadTexts::near_halfway()
{
    float low;
    do
        low = std::bit_cast<float>(static_cast<std::uint32_t>(random_()) & 0x7FFFFFFFu);
    while (!std::isfinite(std::nextafter(low, INFINITY)));
    double float_midpoint = (static_cast<double>(low) + std::nextafter(low, INFINITY)) / 2;
    double neighbour = std::nextafter(float_midpoint, chance(2) ? INFINITY : -INFINITY);
    std::string text = exact_midpoint(float_midpoint, neighbour);
    std::size_t marker = text.find('e');
    std::string exponent = text.substr(marker + 1);
    std::string digits = text.substr(0, marker);
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.')
        digits += '0';
    switch (random_() % 3) {
    case 0:  // exactly halfway
        break;
    case 1:  // a hair above, beyond any fixed number of digits
        digits += std::string(900, '0') + "1";
        break;
    default:  // a hair below
        if (digits.back() != '0') {
            --digits.back();
            digits += std::string(900, '9');
        }
    }
    std::string sign = pick({"", "-"});
    Text result;
    result.number = sign + digits + "e" + exponent;
    result.value = result.number;
    result.rest = stop(result.number, true, true, "", exponent);
    return result;
}

std::string ReadTexts::pick(std::initializer_list<const char*> options)
{
    auto k = random_() % options.size();
    return *(options.begin() + k);
}

std::string ReadTexts::digit_run(std::size_t length)
{
    std::string run;
    for (std::size_t k = 0; k < length; ++k)
        run += static_cast<char>('0' + random_() % 10);
    if (!run.empty() && chance(4))
        run[0] = '0';  // leading zeros
    return run;
}

std::string ReadTexts::digits()
{
    unsigned kind = random_() % 100;
    if (kind < 20)
        return "";
    if (kind < 97)
        return digit_run(1 + random_() % 20);
    if (kind < 99)
        return digit_run(20 + random_() % 400);
    // Long runs decide the value only through their leading digits and
    // whether any later one is non-zero.
    std::string run = digit_run(700 + random_() % 400);
    for (std::size_t k = 60 + random_() % 700; k < run.size(); ++k)
        run[k] = '0';
    if (chance(2))
        run.back() = '1';
    return run;
}

std::string ReadTexts::exponent_digits()
{
    unsigned kind = random_() % 100;
    if (kind < 15)
        return "";
    if (kind < 95)
        return digit_run(1 + random_() % 3);
    return digit_run(4 + random_() % 30);
}

// A character that stops the text where it is, followed by more input;
// or nothing: the end of the input.
std::string ReadTexts::stop(const std::string& number, bool point, bool marker,
                 const std::string& exponent_sign, const std::string& exponent)
{
    std::string stops = " \n\t\r,xi#;\x80\xC3";
    if (point || marker)
        stops += '.';
    if (marker || number.find_first_of("0123456789") == std::string::npos)
        stops += "eE";
    bool sign_would_be_taken = marker && exponent_sign.empty() && exponent.empty();
    if (!sign_would_be_taken)
        stops += "+-";
    if (chance(8))
        return "";
    // One draw after the other: the operands of + may be worked out in
    // either order, and compilers for other processors take the other.
    char first = stops[random_() % stops.size()];
    return first + pick({"", "5", " 7\n", "x"});
}
