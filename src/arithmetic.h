// The four operations on Z1 = a1 + b1 i and Z2 = a2 + b2 i, with the
// results of the x87 extended format on every processor.
//
// Each sum, difference and product is formed exactly and rounded to a
// 64-bit significand; each finished part is rounded once more, to float. The
// quotient's numerators are rounded on to double before the division, its
// denominator is the sum of the two exact double squares rounded to 64
// bits, and the division is rounded to 64 bits. All roundings are to
// nearest, ties to even, done on integers: no floating-point hardware or
// mode is involved. Dividing by zero gives the IEEE result (inf or NaN).
#pragma once

struct Complex {
    float real;
    float imag;
};

Complex add(float a1, float b1, float a2, float b2);
Complex subtract(float a1, float b1, float a2, float b2);
Complex multiply(float a1, float b1, float a2, float b2);
Complex divide(float a1, float b1, float a2, float b2);
