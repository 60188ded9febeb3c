#include "number_text_reference.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

std::string reference_text(float value, int exponent_digits)
{
    if (std::isnan(value))
        return "nan";
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", static_cast<double>(value));
    std::string result = text;
    std::size_t marker = result.find('e');
    if (marker != std::string::npos) {
        std::size_t digits = result.size() - (marker + 2);
        if (digits < static_cast<std::size_t>(exponent_digits))
            result.insert(marker + 2, static_cast<std::size_t>(exponent_digits) - digits, '0');
    }
    return result;
}
