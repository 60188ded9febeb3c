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

namespace {

// value = odd * 2^twos, if that is a float exactly; appends it.
void add_if_float(std::vector<float>& out, std::uint64_t odd, int twos)
{
    if (odd >= (1u << 24))
        return;
    double exact = std::ldexp(static_cast<double>(odd), twos);  // exact in double
    auto single = static_cast<float>(exact);
    if (static_cast<double>(single) == exact && std::isfinite(single))
        out.push_back(single);
}

} // namespace

std::vector<float> halfway_floats()
{
    std::vector<float> ties;
    for (int k = -10; k <= 32; ++k) {
        for (std::uint64_t t = 1'000'005; t <= 9'999'995; t += 10) {
            // t * 10^k = t * 5^k * 2^k
            std::uint64_t odd = t;
            int twos = k;
            if (k >= 0) {
                for (int j = 0; j < k && odd < (1u << 24); ++j)
                    odd *= 5;
            } else {
                bool divides = true;
                for (int j = 0; j < -k && divides; ++j) {
                    divides = odd % 5 == 0;
                    odd /= 5;
                }
                if (!divides)
                    continue;
            }
            while (odd % 2 == 0) {
                odd /= 2;
                ++twos;
            }
            add_if_float(ties, odd, twos);
        }
    }
    return ties;
}
