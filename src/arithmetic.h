// The four operations on Z1 = a1 + b1 i and Z2 = a2 + b2 i.
//
// Operands are widened exactly to the x87 extended format (64-bit
// significand); sums, differences and products are formed there, and each
// finished part is rounded once to float. The quotient's numerators are
// rounded to double before the division and its denominator is the sum of
// two double squares from pow. Dividing by zero gives the IEEE result
// (inf or NaN), never a trap.
#pragma once

#include <cfloat>

static_assert(LDBL_MANT_DIG == 64,
              "complessi computes in the x87 extended format (64-bit significand) and "
              "would print different results with this long double");

struct Complex {
    float real;
    float imag;
};

Complex add(float a1, float b1, float a2, float b2);
Complex subtract(float a1, float b1, float a2, float b2);
Complex multiply(float a1, float b1, float a2, float b2);
Complex divide(float a1, float b1, float a2, float b2);
