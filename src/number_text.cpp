#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

int exponent_digits(const char* setting)
{
    return setting && setting[0] >= '0' && setting[0] <= '2' ? 2 : 3;
}

NumberText number_text(float value, int exponent_digits)
{
    NumberText text;
    if (std::isnan(value)) {
        std::memcpy(text.chars, "nan", 3);
        text.size = 3;
        return text;
    }
    char* end = std::to_chars(text.chars, text.chars + sizeof text.chars,
                              static_cast<double>(value), std::chars_format::general, 6)
                    .ptr;
    text.size = static_cast<std::size_t>(end - text.chars);

    // A float's decimal exponent has two digits at most (1e-45 to 3e+38), and
    // the conversion writes at least two: widen by one zero when asked.
    const char* marker = static_cast<const char*>(std::memchr(text.chars, 'e', text.size));
    if (marker && exponent_digits == 3 && end - marker == 4) {
        char* digits = text.chars + (marker - text.chars) + 2;
        std::memmove(digits + 1, digits, 2);
        *digits = '0';
        ++text.size;
    }
    return text;
}
