#pragma once

#include <cstdint>

#include "core/crmath/BigFloat.h"
#include "core/crmath/DoubleDouble.h"

// The reduction of an angle x to r = x - k pi/2 with |r| <= pi/4 (and the quadrant k mod 4), for
// sin, cos and tan, and for the zone computation at angles beyond the poles.
namespace tarvik::crmath {

// For 2^-27 <= |x| < 2^20, in double-double arithmetic: r's relative error is below 2^-102.9.
// False where |r| < 2^-28 (x next to a multiple of pi/2, where the cancellation leaves too few
// bits) or x lies outside that range; the exact reduction then takes over.
//
// k = nearest(x 2/pi), |k| < 2^20. pi/2 = P1 + P2 + P3 + P4 + d, |d| < 2^-176, with P1 and P2 of
// 32 bits: k P1 and k P2 are exact, and so is x - k P1 (x and k P1 lie within a factor of two of
// each other for k != 0: Sterbenz); s = (x - k P1) - k P2 is exact as a pair. The two additions
// of -k P3 (an exact pair) and -k P4 (rounded, error <= 2^-53 2^20 2^-122 = 2^-155) add at most
// 3 u^2 (|s| + |k P3|) each, with |k P3| <= 2^-48.6, and k d is below 2^-156. Relative to
// |r| >= 2^-28: 2 * 3 u^2 (1 + 2^-20) + (2^-155 + 2^-156) / 2^-28 < 2^-102.9.
bool ReduceQuick(double x, DD& r, int& quadrant);

// For any finite x, in the exact path's arithmetic (Payne and Hanek's reduction with the bits of
// 2/pi): r's relative error is below 2^-560 (the closest that a double comes to a multiple of pi/2
// is about 2^-61).
void ReduceExact(double x, BigFloat& r, int& quadrant);

}  // namespace tarvik::crmath
