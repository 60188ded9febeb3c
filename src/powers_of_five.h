// 5^0 to 5^55, every power of five below 2^128: the number conversions
// scale by powers of ten as a power of five and a shift.
#pragma once

#include "wide_integer.h"

#include <array>

inline constexpr std::array<wide_integer::Wide, 56> powers_of_five = [] {
    std::array<wide_integer::Wide, 56> powers{};
    wide_integer::Wide power = wide_integer::widen(1);
    for (wide_integer::Wide& p : powers) {
        p = power;
        power = wide_integer::multiply(power, 5);
    }
    return powers;
}();
