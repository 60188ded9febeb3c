/*
 * Produces float inputs that come out the same on every platform: raw bit patterns over all 256
 * biased exponents with mantissas from a fixed-seed std::mt19937, and decimal ties t x 10^k
 * factored into an odd integer times a power of two, which add_if_float keeps only when a float
 * holds that value exactly.
 */
#include "float_samples.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

std::vector<float> sample_floats()
{
    std::mt19937 random(20261215);
    std::vector<float> samples;
    samples.reserve(256 * 4096);
    for (std::uint32_t exponent = 0; exponent < 256; ++exponent) {
        for (std::uint32_t k = 0; k < 4096; ++k) {
            // Mantissas 0 to 15 for k below 16, 0x7FFFFF down to 0x7FFFF0 for k from 16 to 31, and
            // random 23-bit ones after that; odd k sets the sign bit, and exponent 255 also yields
            // infinities and NaNs.
            std::uint32_t mantissa = k < 16 ? k : k < 32 ? 0x7FFFFF - (k - 16) : random() & 0x7FFFFF;
            std::uint32_t sign = (k & 1) << 31;
            samples.push_back(std::bit_cast<float>(sign | exponent << 23 | mantissa));
        }
    }
    return samples;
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
        // Example: k = -1 and t = 1000005 divide by 5 to give 200001 with twos = -1, so 100000.5
        // is kept, halfway between 100000 and 100001.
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
