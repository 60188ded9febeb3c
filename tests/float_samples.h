// The floats the number text is checked on, the same on every processor.
#pragma once

#include <vector>

// About a million bit patterns across every exponent: the lowest and
// highest mantissas of each, then random ones, of both signs.
std::vector<float> sample_floats();

// Every float whose exact value lies halfway between two six-digit
// decimals, T x 10^k with T a seven-digit number ending in 5: the cases
// where rounding ties must go to the even digit.
std::vector<float> halfway_floats();
