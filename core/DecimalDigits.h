#pragma once

#include <string>

namespace tarvik {

// A number rounded to a count of significant decimal digits: (-)d1.d2d3... x 10^exponent, the
// digits ASCII, the first nonzero, trailing zeros dropped; zero is "0" with exponent 0 (negative
// for -0). The texts of the window, the page and tarvik-zone are made from these, each in its
// user's format.
struct DecimalDigits {
    bool negative = false;
    std::string digits = "0";
    int exponent = 0;

    // The text in the layout of C's printf("%.*g", precision): fixed notation where
    // -4 <= exponent < precision, otherwise d.ddd followed by "e", the exponent's sign and at least
    // two digits; trailing zeros dropped. ASCII digits, "." and "-": the callers put in the
    // user's own characters.
    std::string GForm(int precision) const;

    // A double's own value (every double is a finite decimal) rounded to `digits` significant
    // digits (1 to 17), half away from zero: for the texts of the constants, and for 16 or 17
    // digits, which read back as the same double.
    static DecimalDigits OfDouble(double value, int digits);

    // The text of a positive y = hi + lo (|lo| <= ulp(hi)), whose relative error is at most bound,
    // rounded to `digits` significant digits (1 to 15), half away from zero, stored in text where
    // the bound decides it (text's sign is left alone). False where it does not, or where y lies
    // outside [2^-1000, 2^1000) or its decimal exponent beyond the powers of ten that are doubles.
    static bool RoundPair(double hi, double lo, double bound, int digits, DecimalDigits& text);

    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
};

}  // namespace tarvik
