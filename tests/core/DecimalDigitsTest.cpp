// The decimal rounding of a pair (DecimalDigits::RoundPair) next to the powers of ten, where its
// decimal exponent is estimated from the binary one and mended: every double there, taken exactly
// (a pair with no low part and no error), gets the text of its own exact digits, which
// DecimalDigits::OfDouble writes from the double's binary fraction.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/DecimalDigits.h"

using tarvik::DecimalDigits;

TEST(DecimalDigits, PairsNextToThePowersOfTenRoundAsTheirExactDigits) {
    long wrong = 0, undecided = 0;
    for (int tens = -22; tens <= 36; ++tens) {
        const double power = std::pow(10.0, tens);
        double below = power, above = power;
        std::vector<double> values = {power, power * 0.5, power * 5.0};
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, 2 * above);
            values.push_back(below);
            values.push_back(above);
        }
        for (const double value : values) {
            for (const int digits : {1, 2, 7, 14, 15}) {
                DecimalDigits text;
                if (!DecimalDigits::RoundPair(value, 0.0, 0.0, digits, text)) {
                    // Only texts whose last unit a power of ten in double precision cannot reach
                    // are left undecided here (none of these doubles lies on a midpoint of texts
                    // of these lengths).
                    const int exponent = DecimalDigits::OfDouble(value, 17).exponent;
                    if (std::abs(exponent - digits + 1) <= 22 && ++undecided <= 5) {
                        ADD_FAILURE() << "undecided: " << value << " to " << digits << " digits";
                    }
                    continue;
                }
                const DecimalDigits exact = DecimalDigits::OfDouble(value, digits);
                if (!(text.digits == exact.digits && text.exponent == exact.exponent) && ++wrong <= 5) {
                    ADD_FAILURE() << value << " to " << digits << " digits: " << text.digits << "e" << text.exponent
                                  << " (exact: " << exact.digits << "e" << exact.exponent << ")";
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(undecided, 0);
}
