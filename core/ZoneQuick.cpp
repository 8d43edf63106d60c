// The zone computation's first stage (ZoneQuick.h). Built twice (core/crmath/Isa.h): as a source
// of its own, and included by core/crmath/FmaBuild.cpp with TARVIK_CRMATH_ISA = fma. It uses only
// DoubleDouble.h and the table, whose functions carry that namespace too.
#include "core/ZoneQuick.h"

#include "core/ZoneTables.h"
#include "core/crmath/DoubleDouble.h"

namespace tarvik::zonequick {

namespace TARVIK_CRMATH_ISA {

using crmath::Add;
using crmath::DD;
using crmath::FastTwoSum;
using crmath::Mul;
using crmath::Neg;
using crmath::TwoProd;

// The bounds below are relative errors; u = 2^-53 is the unit roundoff, and DoubleDouble.h's pair
// operations have theirs (Add 3 u^2 of the operands' magnitudes, Mul 8 u^2, Mul by a double
// 3 u^2). The latitude within the poles is phi' = p degrees, taken as
// +-rho (p <= 45) or as the complement of rho (p > 45), rho = alpha degrees with alpha = p or
// 90 - p, exact (Sterbenz) and in [0, 45].
//
// 1. sin rho and cos rho, from the table of sin and cos at a = j/4 degrees (the pairs nearest the
// values, within u^2), j = CellIndex(alpha, 4) <= 180, so that d = alpha - j/4 is exact (CellIndex
// makes it so, and for j >= 1 alpha >= 1/8 leaves d zero or above 2^-56) with |d| <= 1/8; no
// reduction by pi is needed. t = d pi/180 = th + tl: th = d (pi/180).hi exactly and tl = its error
// plus d (pi/180).lo: within 4 u^2 |t| of d pi/180, |t| <= pi/1440 < 2^-8.84, t^2 < 2^-17.68.
// sin(a + t) = sin a (1 + c1) + cos a (t + s1) with c1 = cos t - 1 (|c1| <= t^2/2 < 2^-18.68) and
// s1 = sin t - t (|s1| <= |t|^3/6 < |t| 2^-20.26), by their series in x2 = th^2 (rounded), up to
// t^6 and t^7 (the next terms are below 2^-86 and |t| 2^-89), with the cross term -th tl of c1
// (that of s1, -t^2 tl/2, below |t| 2^-71.7, is left out). Each series has a relative error below
// 4 u (x2's rounding, the final product and sum; the inner ones are damped by x2): c1' within
// 2^-69.67 and s1' within |t| (2^-71.26 + 2^-71.7) < |t| 2^-70.5.
//
// j >= 1, sin: SH + CH th exact (TwoProd, and FastTwoSum, SH >= sin(1/4 degree) > CH |th|); the
// other terms, S.lo + P.lo + SL + CH tl + CL th + SH c1' + CH s1', summed in double. Left out:
// SL c1, CL (tl + s1) and the table's errors, <= SH 2^-71.6 + |t| 2^-73. The errors: c1' and s1'
// times SH and CH, <= SH 2^-69.67 + |t| 2^-70.5; the products' roundings, <= SH 2^-71.68 +
// |t| 2^-73.3; the six additions, each within u of a partial sum at most M <= SH 2^-18.67 +
// |t| 2^-20.25, <= SH 2^-69.08 + |t| 2^-70.67. In all <= SH 2^-68.08 + |t| 2^-69.36, relative to
// |s| >= sin(a - pi/1440) >= sin(a/2) >= SH/2 and |s| >= sin(pi/1440) >= |t| (1 - 2^-19):
// < 2^-67.08 + 2^-69.36 < 2^-66.81.
// j >= 1, cos: CH - SH th the same way (CH >= cos 45 degrees > SH |th|), the roles of SH and CH
// exchanged and CH <= 1: <= 2^-68.05 in all, relative to |c| >= cos(45.125 degrees) > 2^-0.51:
// < 2^-67.54.
// j = 0: sin = th + (tl + s1'), within |t| (2^-70.5 + 2^-73.3 + 4 u^2) of sin t, relative
// < 2^-70.2; cos = 1 + c1', < 2^-69.66.
// So u = sin phi' (sin rho or cos rho) and o = cos phi' are each within eps = 2^-66.81.
//
// 2. psi = phi' - delta with tan delta = tan(phi' - psi) = e^2 tan phi' / (1 + (1 - e^2) tan^2 phi')
// = e^2 u o / (o^2 + (1 - e^2) u^2) = e^2 u o / (1 - w), w = e^2 u^2 (for the exact u and o, whose
// squares sum to 1), for phi' and its complement alike, with w shared with z. x = e^2 u, w = x u
// and the numerator x o are three pair products (8 u^2 each, and e^2's own u^2), 1 - w is exact
// but for the rounding of its low part (u 2u); v = numerator/(1 - w) within 30 u^2 (below). The
// computed v is the same function at u and o within eps, whose relative sensitivity to u is
// 1 + 2w/(1 - w) <= 2^0.023 and to o is 1: v within 2^-66.81 (2^0.023 + 1) + 60 u^2 < 2^-65.79.
// v <= e^2 / (2 sqrt(1 - e^2)) < 2^-7.99 for e^2 <= 2^-7, and atan v = v (1 + ps) with ps =
// -v^2/3 + v^4/5 - v^6/7 in double (|ps| < 2^-17.56, within 5 u |ps| < 2^-68.24, vh^2 against v^2
// included; the terms left out are below v^8/9 < 2^-67.07), delta = vh + (vl + vh ps) (two
// roundings of at most u 2^-17.56 |v| each: 2^-69.5): delta within 2^-65.79 + 2^-67.07 + 2^-68.24 +
// 2^-69.5 < 2^-65.0 of itself. delta/psi <= e^2/(1 - e^2) < 2^-6.99 (psi >= (1 - e^2) phi' on
// [0, pi/2]), so psi in degrees, p - delta 180/pi (Mul and Add: 9 u^2 of delta, 3 u^2 of p +
// delta), and in radians, p (pi/180) - delta (Mul by a double and the pair's own error: 4 u^2 of
// phi'; Add: 3 u^2), are within 2^-6.99 2^-65.0 + 8 u^2 < 2^-71.9 of themselves. kPsiBound is
// 2^-70.
//
// 3. z = pi b^2 u P(w), P(w) = 1/(1 - w) + atanh(sqrt w)/sqrt w = sum of c_n w^n, c_n = 2 (n + 1)/
// (2 n + 1), w <= e^2 <= 2^-7; P >= 2. P = 2 + w (4/3 + w B) with B = 6/5 + w C, the last two as
// pairs, and C = c_3 + ... + c_9 w^6 in double: the terms from n = 10 on, left out, are below
// 1.1 w^10 / (1 - w) < 2^-69.86. C is within 2.1 u of itself (its constant and its last sum; the
// rest damped by w), B = (6/5).hi + w.hi C, FastTwoSum, with (6/5).lo added: within
// w (u 1.16 (1 + 2.1 + 1)) + u 2u 1.2 < 2^-57.7 (w.lo C left out: u w C, counted); 4/3 + w B
// (Mul, Add): within w 2^-57.7 + 11 u^2 1.34 < 2^-64.7; P = 2 + w (...) (Mul, Add): within
// w 2^-64.7 + 8 u^2 + 2 u^2 2.02 < 2^-71.7 + 2^-103, and with the terms left out < 2^-69.5,
// relative to P >= 2: < 2^-70.5. w's own error (2 eps + 17 u^2 < 2^-65.8) reaches P reduced by
// w P'/P <= 2^-7.56: 2^-73.4. So P within 2^-70.3, u within 2^-66.81, and the two products (Mul,
// and pi b^2 as a pair: 17 u^2) give z within 2^-66.81 + 2^-70.3 + 2^-99 < 2^-66.6. kZoneBound is
// 2^-65.
Values Evaluate(const Constants& c, double p) {
    const bool complement = p > 45.0;
    const double alpha = complement ? 90.0 - p : p;
    const int j = crmath::CellIndex(alpha, kDegreeSteps);
    const double d = alpha - j * (1.0 / kDegreeSteps);  // exact, |d| <= 1/8
    // 1. t = d pi/180 = th + tl, within 4 u^2 |t|.
    const DD product = TwoProd(d, c.degree.hi);
    const double th = product.hi;
    const double tl = product.lo + d * c.degree.lo;
    const double x2 = th * th;
    const double s1 = th * x2 * (-1.0 / 6 + x2 * (1.0 / 120 - x2 * (1.0 / 5040)));  // within |t| 2^-70.5
    const double c1 = x2 * (-0.5 + x2 * (1.0 / 24 - x2 * (1.0 / 720))) - th * tl;   // within 2^-69.67
    DD s, co;
    if (j == 0) {
        s = FastTwoSum(th, tl + s1);  // within 2^-70.2
        co = FastTwoSum(1.0, c1);     // within 2^-69.66
    } else {  // sin within 2^-66.81, cos within 2^-67.54
        const double* entry = kDegreeSinCos[j];  // SH, SL, CH, CL
        const DD sinProduct = TwoProd(entry[2], th);
        const DD sinSum = FastTwoSum(entry[0], sinProduct.hi);
        s = FastTwoSum(sinSum.hi, sinSum.lo + (sinProduct.lo + entry[1] + entry[2] * tl + entry[3] * th +
                                               entry[0] * c1 + entry[2] * s1));
        const DD cosProduct = TwoProd(entry[0], th);
        const DD cosSum = FastTwoSum(entry[2], -cosProduct.hi);
        co = FastTwoSum(cosSum.hi, cosSum.lo + (-cosProduct.lo + entry[3] - entry[0] * tl - entry[1] * th +
                                                entry[2] * c1 - entry[0] * s1));
    }
    const DD sine = complement ? co : s;  // u = sin phi'
    const DD other = complement ? s : co;  // o = cos phi'

    // 2. w = e^2 u^2 (within 2^-65.8) and v = tan delta = e^2 u o / (1 - w) (within 2^-65.79).
    const DD x = Mul(sine, c.e2);
    const DD w = Mul(x, sine);
    const DD numerator = Mul(x, other);
    const DD oneMinusW = FastTwoSum(1.0, -w.hi);
    const double dh = oneMinusW.hi, dl = oneMinusW.lo - w.lo;
    // v = n / (1 - w), n the numerator, from the reciprocal r = 1/dh, which does not wait for n:
    // vh = n.hi r is within 2 u + u^2 of n / dh, so the remainder n - (1 - w) vh lies below
    // 3 u |n|; n.hi less the exact product's leading part is exact (Sterbenz), and the three
    // roundings after it (of sums below 4 u |n|, 3 u |n| and 7 u |n|) and that of dl vh leave it
    // within 15 u^2 |n|. Times r, within 4 u of 1/(1 - w) with the product's rounding (|dl| <=
    // 2 u dh): v within 15 u^2 + 12 u^2 + u^3 < 30 u^2.
    const double r = 1.0 / dh;
    const double vh = numerator.hi * r;
    const DD remainderProduct = TwoProd(dh, vh);
    const double remainder = ((numerator.hi - remainderProduct.hi) - remainderProduct.lo) + (numerator.lo - dl * vh);
    const double vl = remainder * r;
    const double v2 = vh * vh;
    // ps within 2^-68.24 of v, the terms left out below 2^-67.07; atan v within 2^-65.0.
    const double ps = v2 * (-1.0 / 3 + v2 * (1.0 / 5 - v2 * (1.0 / 7)));
    const DD delta = FastTwoSum(vh, vl + vh * ps);

    Values values;
    values.psiDegrees = Add(Neg(Mul(delta, c.radian)), p);  // within 2^-71.9
    values.psiRadians = Add(Mul(c.degree, p), Neg(delta));   // within 2^-71.9

    // 3. P(w) = 2 + w (4/3 + w (6/5 + w C)), C in double.
    const double wh = w.hi;
    const double tail =  // C, within 2.1 u; the terms from w^10 on are left out (below 2^-69.86)
        8.0 / 7 +
        wh * (10.0 / 9 + wh * (12.0 / 11 + wh * (14.0 / 13 + wh * (16.0 / 15 + wh * (18.0 / 17 + wh * (20.0 / 19))))));
    DD b = FastTwoSum(c.sixFifths.hi, wh * tail);
    b.lo += c.sixFifths.lo;                     // within 2^-57.7
    const DD a = Add(Mul(w, b), c.fourThirds);  // within 2^-64.7
    const DD sum = Add(Mul(w, a), 2.0);         // within 2^-70.3 of P, w's error included
    values.z = Mul(sum, Mul(sine, c.k));        // pi b^2 u beside P: within 2^-66.6
    return values;
}

}  // namespace TARVIK_CRMATH_ISA

}  // namespace tarvik::zonequick
