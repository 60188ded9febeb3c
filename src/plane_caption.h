// What the figure of a result says in words: its caption, in Italian; and
// the facts about the numbers that the caption, the figure and the page's
// working panel share, each decided here once.
//
// Every number is written as the result line writes it ("1 +2i", "inf +0i",
// "nan nani"), with its modulus and its argument in degrees written the same
// way: six significant digits of a float. Both are computed in double
// from the float parts and rounded once to float. A number with a part that
// is infinite or not a number can't be drawn, and the caption says so.
#pragma once

#include "plane.h"

#include <string>

// The two ranges Italian textbooks give arguments in.
enum class ArgumentRange {
    centered,  // (-180°, 180°]
    positive,  // [0°, 360°)
};

// "1 +2i": the real part, a blank, "+" when the imaginary part compares
// greater than or equal to zero, the imaginary part, "i".
std::string complex_text(Complex z, int exponent_digits);

// Whether both parts are finite: only then is the number drawn.
bool drawable(Complex z);

// Whether both parts are zero (of either sign): zero has no argument.
bool is_zero(Complex z);

// The argument in degrees within `range`, rounded to float; NaN for zero
// and for a number with a part that is not a number. A zero imaginary part
// counts as +0, so the negative real axis is 180°; an angle that rounds to
// the range's open end is its other end (never -180°, never 360°).
float argument_degrees(Complex z, ArgumentRange range);

// Whether the figure shows the arguments as arcs: for a product or a
// quotient whose three numbers are drawn, none of them zero.
bool has_arcs(Operation operation, Complex z1, Complex z2, Complex result);

// "modulo 2.23607, argomento 63.4349°". The argument is undefined for zero;
// neither is defined when a part is not a number. A modulus beyond the float
// range is said to be so. A number that can't be drawn gets the reason why.
std::string polar_text(Complex z, int exponent_digits,
                       ArgumentRange range = ArgumentRange::centered);

// "Quoziente: Z1 = 1 +2i (modulo ..., argomento ...); Z2 = ...; Z1 / Z2 =
// 0.44 +0.08i (...)." and, when all three are drawn, a sentence on what the
// figure's geometry shows; then the arguments' range.
std::string plane_caption(Operation operation, Complex z1, Complex z2, Complex result,
                          int exponent_digits, ArgumentRange range = ArgumentRange::centered);
