// The four operations as the x87 hardware computes them, in the 80-bit
// extended format of long double: the oracle the program's own integer
// arithmetic is checked against, bit for bit. Built only where long double
// has a 64-bit significand (x86-64).
#pragma once

#include "arithmetic.h"

namespace x87 {

Complex add(float a1, float b1, float a2, float b2);
Complex subtract(float a1, float b1, float a2, float b2);
Complex multiply(float a1, float b1, float a2, float b2);
Complex divide(float a1, float b1, float a2, float b2);

} // namespace x87
