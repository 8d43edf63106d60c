// The fast stage of sin, cos and tan for 2^-27 <= |x| <= 2^16, built once for every processor and
// once more for those with fused multiply-add (core/crmath/Isa.h: FmaBuild.cpp includes this file
// with TARVIK_CRMATH_ISA defined as fma). Everything the stage leaves (other arguments, or a value
// too near a rounding boundary) goes on to the paths of Trigonometric.cpp, which are built once.
//
// x = k pi/256 + r, |r| <= pi/512; with a = k pi/256 and the table's sin a and cos a,
//   sin x = sin a cos r + cos a sin r,
//   cos x = cos a cos r - sin a sin r = sin(a + pi/2) cos r + sin(a + pi) sin r,
// so that both are one evaluation f(j) = T[j] cos r + T[j + 128] sin r of the table
// T[j] = sin(j pi/256) (indices mod 512): j = k mod 512 for the sine, k + 128 for the cosine.
// cos r - 1 and sin r - r are short series in r^2; the leading terms T[j] + T[j + 128] r are kept
// as pairs, the rest in double arithmetic.
#include <cstdint>

#include "core/crmath/DoubleDouble.h"
#include "core/crmath/Stages.h"
#include "core/crmath/Tables.h"

// Only the headers above: their inline functions either carry the build's namespace
// (DoubleDouble.h) or are declarations and constant data. An inline function of another header,
// compiled here with -mavx2 and chosen by the linker for every caller, could run an instruction
// that the processor lacks.
namespace tarvik::crmath::isa::TARVIK_CRMATH_ISA {

namespace {

using tables::kSinPiOver256Table;

// The doubles with |x| in [2^-27, 2^16], by their bits: one unsigned comparison, which no NaN
// reaches as a floating-point comparison (that would flag it invalid).
inline bool InFastRange(double x) {
    constexpr std::uint64_t kLow = 0x3e40000000000000u;   // 2^-27
    constexpr std::uint64_t kHigh = 0x40f0000000000000u;  // 2^16
    const std::uint64_t magnitude = __builtin_bit_cast(std::uint64_t, x) & 0x7fffffffffffffffu;
    return magnitude - kLow <= kHigh - kLow;
}

// The reduced angle and the parts of the series that sin and cos share.
struct Reduced {
    unsigned j;  // k mod 512
    double rh, rl;
    double m;  // rl + (sin r - r)
    double h;  // cos r - 1
};

// The reduction. k = nearest(x 256/pi): x 256/pi + 1.5 2^52 leaves k in the low bits of the sum
// (as 2^51 + k, so that its low nine bits are k mod 512 for either sign) and k itself once the
// constant is taken away again, |k| <= 2^16 256/pi + 1 < 2^22.4. The product x 256/pi is rounded
// (or fused with the sum): k is then within 1/2 + 2^-29 of x 256/pi, and |r| <= R = pi/512 (1 +
// 2^-28) < 2^-7.34.
//
// pi/256 = C1 + C2 + C3 + d with C1 and C2 of 30 bits and |d| < 2^-120 (Tables.py): k C1 and k C2
// are exact (fewer than 53 bits). x - k C1 is exact: for k = 0 it is x; otherwise |x| > 2^-8, so
// that x is a multiple of ulp(x) >= 2^-60, and ulp(x) <= 2^-36 (|x| <= 2^16) divides the last
// bit of C1, 2^-36: x - k C1 is a multiple of ulp(x) below pi/512 (1 + 2^-28) + 2^22.4 2^-37 <
// 2^-7.3 = 2^52.7 2^-60 in magnitude, which a double holds. The pair s = (x - k C1) - k C2 is
// exact (TwoSum). s.lo - k C3 is rounded twice (or once, where a compiler fuses them), |k C3| <=
// 2^-44.6: errors <= 2^-97.6 each, <= u |s.lo| + 2^-97.6 together; k d is below 2^-97.6. The last
// FastTwoSum is exact where |s.hi| >= |s.lo - k C3|, which holds wherever |r| >= 2^-27 (s.hi is
// then above 2^-28, the other below 2^-44); elsewhere the stage does not go on. So r = rh + rl,
// |rl| <= u |rh|, within E_r = 3 2^-97.6 + u^2 |r| < 2^-96 + u^2 |r| of x - k pi/256.
//
// The series, with z = rh^2 (rounded: relative error <= u), |z| <= R^2 < 2^-14.68:
//   sin r - r = r^3 (-1/6 + r^2/120 - r^4/5040) + r^9 (...), the next term below |r| R^8 / 9! <
//     |r| 2^-95; s1 = rh z (S3 + z (S5 + z S7)) in the three coefficients rounded to doubles:
//     relative error <= 6 u (z, the coefficient -1/6, its sum and three products; the inner terms
//     are 2^-21.6 of it) against rh^3 (...); the terms of rl in r^3 (3 rh^2 rl / 6 and less) are
//     left out: <= |r| R^2 u / 2 < |r| 2^-68.7. |s1| <= |r| R^2 / 6 < |r| 2^-17.2.
//   m = rl + s1, rounded: error <= u |m| <= |r| (u^2 + u 2^-17.2) < |r| 2^-70.2.
//   cos r - 1 = -r^2/2 + r^4/24 - r^6/720 + r^8/40320 - ...; the r^8 term and what follows,
//     < R^8 / 40320 < 2^-73.9, are left out. c = z^2 (C4 + z C6) - rh rl: |c| <=
//     R^4/24 + R^2 u < 2^-33.2, error <= 8 u |c| (z twice, the products and sums; rh rl rounded)
//     plus rl^2 / 2 < 2^-120: < 2^-83. h = -z/2 + c, one rounding (-z/2 is exact): |h| <= R^2/2
//     < 2^-15.68, error <= u |z| / 2 (z) + u |h| (the sum) + 2^-73.8 + 2^-83 < 2^-68.7 + 2^-68.7
//     + 2^-73.7.
inline bool Reduce(double x, Reduced& out) {
    constexpr double kShifter = 0x1.8p52;
    const double t = MulAdd(x, tables::k256OverPi, kShifter);
    const double k = t - kShifter;
    out.j = static_cast<unsigned>(__builtin_bit_cast(std::uint64_t, t)) & 511u;
    const double y = x - k * tables::kPiOver256C1;  // exact
    const DD s = TwoSum(y, -(k * tables::kPiOver256C2));
    const DD r = FastTwoSum(s.hi, s.lo - k * tables::kPiOver256C3);
    // |r| < 2^-27 only next to a multiple of pi/256, and the zeros of sin and cos are among those;
    // there the bound of E_r relative to |r| would not hold (a NaN cannot come here).
    if (__builtin_fabs(r.hi) < 0x1p-27) return false;
    out.rh = r.hi;
    out.rl = r.lo;
    const double z = r.hi * r.hi;
    const double s1 = r.hi * z * MulAdd(z, MulAdd(z, -1.0 / 5040, 1.0 / 120), -1.0 / 6);
    out.m = r.lo + s1;
    const double c = MulAdd(z * z, MulAdd(z, -1.0 / 720, 1.0 / 24), -(r.hi * r.lo));
    out.h = MulAdd(-0.5, z, c);
    return true;
}

// f(j) = A cos r + B sin r = A + B r + A (cos r - 1) + B (sin r - r) with the table's pairs A =
// T[j], B = T[j + 128], as hi + lo (not normalised: |lo| <= |A| 2^-15.6 + |r| 2^-17, which the
// bounds on |f| below make < 2^-14.5 |hi|).
//
// The table's pairs are the nearest to their values (errors <= u^2 of them; 0 and +-1 exact).
// B.hi rh is exact (TwoProd), and A.hi + P.hi too (FastTwoSum: A.hi = 0, or |A.hi| >= sin(pi/256)
// > R >= |P.hi|). The low part sums, in this order, A.lo + P.lo (each <= u (|A| + |B| R), the
// sum's error of order u^2 of that), B.lo rh (<= u |B| R), B.hi m (<= |B| |r| 2^-17.1), A.hi h
// (<= |A| 2^-15.68) and last H.lo (<= u |f|, added last because it comes last: the FastTwoSum
// stays off the way of the other terms). With MulAdd either fused or not (the unfused bound is
// taken), the errors of the low part are:
//   the products and sums of the first terms          <= 8 u^2 (|A| + |B| R)
//   B.hi m: its rounding and the sum's                <= 2 u |B| |r| 2^-17.1 = |B| |r| 2^-69.1
//   A.hi h: its rounding and the two last sums'       <= u |A| 2^-15.68 + 2 u |lo|
//                                                     <= |A| 2^-67.1 + |B| |r| 2^-69.1
// and those of the terms themselves:
//   h                                                 <= |A| (2^-67.7 + 2^-73.7)
//   m and the terms of sin r left out                 <= |B| |r| (2^-67.4 + 2^-68.7 + 2^-70.2)
//   the table                                         <= u^2 (|A| + |B| R)
//   r (E_r; |f'| <= 1)                                <= 2^-96 + u^2 |r|
// In all, with |B| <= 1: <= |A| 2^-66.3 + |r| 2^-66.1 + 2^-96 (the terms of order u^2 inside the
// roundings of the constants).
//
// Relative to f = sin(a + r) with a = j pi/256 (cos is the same with j + 128): where A = 0 (a a
// multiple of pi), f = B sin r with |B| = 1 and |f| >= |r| (1 - R^2/6); the error is then
// <= |r| 2^-66.1 + 2^-96 <= |f| (2^-66.1 + 2^-69) < |f| 2^-65.9 (|r| >= 2^-27). Elsewhere a lies
// at least pi/256 from the nearest zero of f, and x = a + r at least that distance d_a less
// |r| <= R, so |f| >= sin(d_a - R) >= sin(d_a) / 2 (1 - 2^-27) = |A| / 2 (1 - 2^-27) and |f| >=
// sin(pi/512 (1 - 2^-28)) > R (1 - 2^-13); the error is then <= |f| (2 2^-66.3 + 2^-66.1 +
// 2^-88) < |f| 2^-64.6. So both within 2^-64.6 of |f|: below kFastSinCosBound (2^-64).
inline DD Value(const Reduced& r, unsigned j) {
    const double* a = kSinPiOver256Table[j & 511u];
    const double* b = kSinPiOver256Table[(j + 128u) & 511u];
    const DD p = TwoProd(b[0], r.rh);
    const DD h = FastTwoSum(a[0], p.hi);
    const double lo = MulAdd(a[0], r.h, MulAdd(b[0], r.m, MulAdd(b[1], r.rh, a[1] + p.lo)));
    return {h.hi, lo + h.lo};
}

// tan x = sin x / cos x, with the sine s = s.hi + s.lo and the cosine C = C.hi + C.lo as Value
// gives them (|lo| < 2^-14.5 |hi|). One division, begun as soon as C is known, lies on the way to
// the result: v = 1 / c' with c' = C.hi + C.lo rounded, so that v = (1 / C) (1 + d_v), |d_v| <=
// 2u (1 + u). The quotient q = t v with t = s.hi + s.lo rounded: q = (s / C) (1 + d_q), |d_q| <=
// 4u (1 + 2u), and the remainder s - q C = (s.hi - p.hi) - (q C.lo - s.lo) - p.lo (below 4.1 u |s|)
// with p = q C.hi as an exact pair: s.hi - p.hi is exact (both within a factor 1 + 2^-13 of s:
// Sterbenz); s.hi - p.hi - q C.lo (<= |s| 2^-14.4) rounded, with the product's rounding: <= 2 u
// |s| 2^-14.4 = |s| 2^-66.4; the two further sums of numbers below 6 u |s|: <= 12 u^2 |s|. The
// remainder times v, rounded, with its error: <= 3 u 4.2 u |s / C|. So q + rest v is within
// 2^-66.3 |tan x| of s / C, and tan x itself within (1 + e_s) / (1 - e_c) (1 + 2^-66.3) - 1 <
// 2^-64.6 + 2^-64.6 + 2^-128 + 2^-66.3 < 2^-63.4 of it: below kFastTanBound (2^-63). The pair is
// left unnormalised (RoundsSurely below takes it as it is).
inline DD TanOf(const Reduced& r) {
    const DD s = Value(r, r.j);
    const DD c = Value(r, r.j + 128u);
    const double v = 1.0 / (c.hi + c.lo);
    const double q = (s.hi + s.lo) * v;
    const DD p = TwoProd(q, c.hi);
    const double rest = (MulAdd(-q, c.lo, s.hi - p.hi) + s.lo) - p.lo;
    return {q, rest * v};
}

// The rounding test on the unnormalised pair y = hi + lo (|lo| < 2^-14.5 |hi|) whose relative error
// is below bound (2^-64 or 2^-63): with err = 2 bound |hi|, the ends hi + (lo -+ err) lie outside
// the interval y -+ bound |y| that holds the exact value, even after lo -+ err is rounded (an error
// <= u 2^-14.4 |hi| < bound |hi| / 2^3.4), with |y| <= |hi| (1 + 2^-14.4). Rounding is monotonic:
// where both ends round to the same double, so does the exact value. (RoundSurely of DoubleDouble.h
// normalises the pair first, which the test does not need.)
inline bool RoundsSurely(DD y, double bound, double& result) {
    const double err = __builtin_fabs(y.hi) * (2.0 * bound);
    const double low = y.hi + (y.lo - err);
    const double high = y.hi + (y.lo + err);
    result = low;
    return low == high;
}

}  // namespace

bool FastSinCosStage(double x, DD& sine, DD& cosine) {
    Reduced r;
    if (!InFastRange(x) || !Reduce(x, r)) return false;
    sine = Value(r, r.j);
    cosine = Value(r, r.j + 128u);
    return true;
}

bool FastTanStage(double x, DD& y) {
    Reduced r;
    if (!InFastRange(x) || !Reduce(x, r)) return false;
    y = TanOf(r);
    return true;
}

double FastSin(double x) {
    Reduced r;
    double result;
    if (InFastRange(x) && Reduce(x, r)) {
        if (RoundsSurely(Value(r, r.j), kFastSinCosBound, result)) return result;
        return SinAfterFastStage(x);
    }
    return SinBeyondFastStage(x);
}

double FastCos(double x) {
    Reduced r;
    double result;
    if (InFastRange(x) && Reduce(x, r)) {
        if (RoundsSurely(Value(r, r.j + 128u), kFastSinCosBound, result)) return result;
        return CosAfterFastStage(x);
    }
    return CosBeyondFastStage(x);
}

void FastSinCos(double x, double& sine, double& cosine) {
    Reduced r;
    if (InFastRange(x) && Reduce(x, r)) {
        if (!RoundsSurely(Value(r, r.j), kFastSinCosBound, sine)) sine = SinAfterFastStage(x);
        if (!RoundsSurely(Value(r, r.j + 128u), kFastSinCosBound, cosine)) cosine = CosAfterFastStage(x);
        return;
    }
    SinCosBeyondFastStage(x, sine, cosine);
}

double FastTan(double x) {
    Reduced r;
    double result;
    if (InFastRange(x) && Reduce(x, r)) {
        if (RoundsSurely(TanOf(r), kFastTanBound, result)) return result;
        return TanAfterFastStage(x);
    }
    return TanBeyondFastStage(x);
}

}  // namespace tarvik::crmath::isa::TARVIK_CRMATH_ISA
