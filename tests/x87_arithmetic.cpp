// This was the program's arithmetic when it ran on the x87 alone: operands
// widened exactly to long double, every sum, difference and product
// rounded by the hardware to 64 bits, the quotient's numerators rounded to
// double and its denominator the sum of two double squares from pow.
#include "x87_arithmetic.h"

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 64, "the oracle needs the x87 extended format");

namespace x87 {

namespace {

using extended = long double;

extended denominator(float a2, float b2)
{
    return extended{std::pow(static_cast<double>(b2), 2)} +
           extended{std::pow(static_cast<double>(a2), 2)};
}

} // namespace

Complex add(float a1, float b1, float a2, float b2)
{
    return {static_cast<float>(extended{a1} + a2), static_cast<float>(extended{b1} + b2)};
}

Complex subtract(float a1, float b1, float a2, float b2)
{
    return {static_cast<float>(extended{a1} - a2), static_cast<float>(extended{b1} - b2)};
}

Complex multiply(float a1, float b1, float a2, float b2)
{
    return {static_cast<float>(extended{a1} * a2 - extended{b1} * b2),
            static_cast<float>(extended{a1} * b2 + extended{a2} * b1)};
}

Complex divide(float a1, float b1, float a2, float b2)
{
    double real_numerator = static_cast<double>(extended{a1} * a2 + extended{b1} * b2);
    float real = static_cast<float>(real_numerator / denominator(a2, b2));
    double imag_numerator = static_cast<double>(extended{b1} * a2 - extended{a1} * b2);
    float imag = static_cast<float>(imag_numerator / denominator(a2, b2));
    return {real, imag};
}

} // namespace x87
