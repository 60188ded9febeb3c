// What the figure of a result says in words: its caption, in Italian.
//
// Every number is written as the result line writes it ("1 +2i", "inf +0i",
// "nan nani"), with its modulus and its argument in degrees written the same
// way: six significant digits of a float. Both are computed in double
// from the float parts and rounded once to float. A number with a part that
// is infinite or not a number can't be drawn, and the caption says so.
#pragma once

#include "plane.h"

#include <string>

// "1 +2i": the real part, a blank, "+" when the imaginary part compares
// greater than or equal to zero, the imaginary part, "i".
std::string complex_text(Complex z, int exponent_digits);

// Whether both parts are finite: only then is the number drawn.
bool drawable(Complex z);

// "modulo 2.23607, argomento 63.4349°". The argument is in (-180°, 180°]
// (a zero imaginary part counts as +0), and undefined for zero; neither is
// defined when a part is not a number. A modulus beyond the float range is
// said to be so. A number that can't be drawn gets the reason why.
std::string polar_text(Complex z, int exponent_digits);

// "Quoziente: Z1 = 1 +2i (modulo ..., argomento ...); Z2 = ...; risultato =
// 0.44 +0.08i (...)." and, when all three are drawn, a sentence on what the
// figure's geometry shows.
std::string plane_caption(Operation operation, Complex z1, Complex z2, Complex result,
                          int exponent_digits);
