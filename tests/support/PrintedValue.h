#pragma once

#include <cmath>

// A reference value printed to `digits` significant digits stands for every number within half a
// unit of its last digit; true when actual lies inside that interval (a printed 0 means exactly 0).
inline bool WithinPrintedDigits(double actual, double printed, int digits) {
    if (printed == 0.0) return actual == 0.0;
    const double lastDigit = std::pow(10.0, std::floor(std::log10(std::fabs(printed))) - (digits - 1));
    return std::fabs(actual - printed) <= 0.5 * lastDigit * (1.0 + 1e-9);
}
