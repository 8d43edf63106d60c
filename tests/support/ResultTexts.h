#pragma once

// The forms in which the tests compare results with their exact values: a text as "digits e
// exponent" of the first digit (as MpfrText writes an exact value rounded), a double as its bits in
// hexadecimal.

#include <sstream>
#include <string>

#include "core/DecimalDigits.h"

inline std::string Text(const tarvik::DecimalDigits& value) {
    return (value.negative ? "-" : "") + value.digits + "e" + std::to_string(value.exponent);
}

inline std::string Bits(double x) {
    std::ostringstream out;
    out << std::hexfloat << x;
    return out.str();
}
