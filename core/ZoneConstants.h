#pragma once

#include "core/ZoneCalculation.h"
#include "core/ZoneQuick.h"
#include "core/crmath/BigFloat.h"
#include "core/crmath/DoubleDouble.h"
#include "core/crmath/Natural.h"

// The constants of one ellipsoid as the evaluations take them: for ZoneCalculation.cpp and
// ZoneAreas.cpp, not for callers.
namespace tarvik {

struct ZoneCalculation::Constants {
    // Exact (to 512 bits): e^2, 1 - e^2 = (1 - f)^2, e, pi b^2, pi/180 and 180/pi.
    crmath::BigFloat e2, n1, e, k, degree, radian;
    // The same as pairs, and 2 (n + 1)/(2 n + 1) for n = 1 to 4, for the quick evaluation.
    crmath::DD e2Pair, n1Pair, kPair, degreePair, radianPair, halfPiPair;
    crmath::DD series[5];
    bool quick = false;
    // The first stage's constants, and whether it applies to the ellipsoid (ZoneQuick.h).
    zonequick::Constants first;
    bool firstApplies = false;
    // z(90 degrees) / (pi b^2) = 1/(1 - e^2) + atanh(e)/e, to 512 bits (ZoneAreas.cpp).
    crmath::BigFloat polar;
    crmath::DD polarPair;
    // The flattening as a ratio of whole numbers, f = fTop / fBottom, exact as it was written.
    crmath::Natural fTop, fBottom;
};

// z(90 degrees) / (pi b^2) of the constants c (all but polar set).
crmath::BigFloat PolarZone(const ZoneCalculation::Constants& c);

// The pair nearest x (ZoneCalculation.cpp).
crmath::DD NearestPair(const crmath::BigFloat& x);

}  // namespace tarvik
