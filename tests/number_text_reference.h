// An independent way of writing a number, to check number_text against:
// the C library's printf "%.6g" (exact, ties to even), with its two-digit
// exponents widened to three when asked and a NaN written without sign.
#pragma once

#include <string>

std::string reference_text(float value, int exponent_digits);
