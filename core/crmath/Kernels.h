#pragma once

#include "core/crmath/BigFloat.h"
#include "core/crmath/DoubleDouble.h"

// The evaluations inside the functions that the zone computation takes up directly, on its own
// reduced angles and in its own arithmetic.
namespace tarvik::crmath {

// sin r and cos r for a pair r with |r.hi| <= 0.8, each with a relative error below
// kSinCosKernelBound (the accurate kernel of sin and cos; the derivation stands beside it).
inline constexpr double kSinCosKernelBound = 0x1p-81;
void SinCosKernel(DD r, DD& sine, DD& cosine);

// The exact path's evaluations, on numbers of its own (relative errors below
// 2^-BigFloat::kExactErrorBits): sin and cos for |r| <= 0.8; atan of any number; log of a positive
// number.
void BigSinCos(const BigFloat& r, BigFloat& sine, BigFloat& cosine);
BigFloat BigAtan(const BigFloat& x);
BigFloat BigLog(const BigFloat& x);

// The double nearest the exact value of which value is the exact path's approximation. The
// approximation decides it wherever these functions are evaluated: their values at doubles are
// transcendental, never a midpoint, and the hardest of them lie some 2^-120 from one, against an
// error below 2^-BigFloat::kExactErrorBits; were it ever undecided, the approximation's own nearest
// double would stand. (A value that tends to a rational number can come closer: the zone
// computation decides its geocentric latitude in degrees near the equator by the limit.)
double Rounded(const BigFloat& value);

}  // namespace tarvik::crmath
