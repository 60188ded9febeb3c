// An independent way of writing a number, to check number_text against:
// the C library's printf "%.6g" (exact, ties to even), with its two-digit
// exponents widened to three when asked and a NaN written without sign.
#pragma once

#include <string>
#include <vector>

std::string reference_text(float value, int exponent_digits);

// Every float whose exact value lies halfway between two six-digit
// decimals, T x 10^k with T a seven-digit number ending in 5: the cases
// where rounding ties must go to the even digit.
std::vector<float> halfway_floats();
