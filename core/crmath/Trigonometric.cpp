// sin, cos and tan, correctly rounded: the public functions, which take the fast stage of the
// build that runs here (QuickTrigonometric.cpp, built twice: Isa.h), and what that stage hands
// over: the kernels of the quick and the accurate evaluation on an angle reduced by pi/2, and the
// exact path.
#include <cmath>

#include "core/CorrectlyRounded.h"
#include "core/crmath/Kernels.h"
#include "core/crmath/Reduction.h"
#include "core/crmath/Stages.h"
#include "core/crmath/Tables.h"

namespace tarvik::crmath {

using namespace tables;

namespace {


// Both kernels take a pair r with |r.hi| <= R = pi/4 (1 + 2^-40) (what the reduction leaves) and
// |r.lo| <= u |r.hi|, work on |r| and give sin and cos of it. r = a + t with a = j/64 from the
// table (j = CellIndex(|r.hi|, 64) <= 50) and t = th + tl: th = |r.hi| - a is exact (Sterbenz, as
// CellIndex guarantees), |th| <= 2^-7 and |tl| <= u R <= 2^-53.3. The table holds sin a = SH + SL
// and cos a = CH + CL, each the pair nearest the exact value (error <= u^2 of the value).
// sin(a + t) = sin a (1 + c1) + cos a (t + s1) and cos(a + t) = cos a (1 + c1) - sin a (t + s1)
// with c1 = cos t - 1 (|c1| <= t^2/2 <= 2^-15) and s1 = sin t - t (|s1| <= |t|^3/6 <= 2^-23.6).
// For j >= 1 the results are at least |s| >= sin(a/2) >= 0.45 a >= 0.45 SH and >= 2^-7.15, and
// |c| >= cos(R) >= 0.707.

// The quick kernel: the products and sums that carry the leading bits exact, everything else in
// double arithmetic.
//
// c1 and s1 by their series in th^2 = u2 (rounded), up to t^8 and t^9; the cross term of t^2
// = th^2 + 2 th tl is -th tl. Each is computed with a relative error below 6 u (u2, the
// coefficients, four operations), and the series stop where the next term is below 2^-91.8
// (t^10/10!) and 2^-102 (t^11/11!): |c1' - c1| <= 6 u 2^-15 + 2^-91.8 <= 2^-65.4 and
// |s1' - s1| <= 6 u 2^-23.6 + th^2 |tl| / 2 <= 2^-72.
//
// j >= 1, sin: SH + CH th is exact (TwoProd and TwoSum); the rest, L = SL + CH tl + CL th + SH c1
// + CH s1 (and the exact product's error term), is six double terms summed. Left out: the table's
// errors and SL c1, CL tl, CL s1: <= SH 2^-68 + 2^-76.5. The errors:
//   c1' and s1' times SH and CH                     <= SH 2^-65.4 + 2^-72
//   the four products, rounded                      <= u (SH 2^-15 + 2^-23.6) <= SH 2^-68 + 2^-76.6
//   the sum of six terms (5 u of their magnitudes)  <= 5 u (SH 2^-15 + 2^-23.6) <= SH 2^-65.7 + 2^-74.3
//   the last addition to the exact pair's low part  <= SH 2^-68 + 2^-76.6 + u^2 |s|
// In all <= SH 2^-64.2 + 2^-71.6 (+ u^2 |s|); relative to |s| >= 0.45 SH and >= 2^-7.15:
// <= 2^-63.05 + 2^-64.45 < 2^-62.5.
// j >= 1, cos: the same terms with the roles of SH and CH exchanged, CH <= 1: <= 2^-64.1 in all,
// relative to |c| >= 0.707: < 2^-63.5.
// j = 0: sin = t + s1' (error <= 6 u t^2/6 |t| relative to |t|: < 2^-66.9); cos = 1 + c1'
// (< 2^-65.3).
// So sin and cos of r within 2^-62.5, and tan = sin/cos (Div) within 2^-62.5 + 2^-63.5 + 16 u^2
// < 2^-62: below kQuickErrorBound (2^-61) with a factor of two to spare. The reduction's error
// (2^-102.9, which the functions pass on at most doubled) changes nothing at this precision.
void QuickSinCosKernel(DD r, DD& s, DD& c) {
    const bool negative = r.hi < 0;
    if (negative) r = Neg(r);
    const int j = CellIndex(r.hi, 64.0);
    const double th = r.hi - j / 64.0;  // exact
    const double tl = r.lo;
    const double u2 = th * th;
    const double sinTMinusT = th * u2 * (-1.0 / 6 + u2 * (1.0 / 120 - u2 * (1.0 / 5040)));
    const double cosTMinusOne = u2 * (-0.5 + u2 * (1.0 / 24 - u2 * (1.0 / 720 - u2 * (1.0 / 40320)))) - th * tl;
    if (j == 0) {
        s = FastTwoSum(th, tl + sinTMinusT);
        c = FastTwoSum(1.0, cosTMinusOne);
    } else {
        const double* entry = kSinCosTable[j];  // SH, SL, CH, CL
        const DD sinProduct = TwoProd(entry[2], th);
        const DD sinSum = TwoSum(entry[0], sinProduct.hi);
        s = FastTwoSum(sinSum.hi, sinSum.lo + (sinProduct.lo + entry[1] + entry[2] * tl + entry[3] * th +
                                               entry[0] * cosTMinusOne + entry[2] * sinTMinusT));
        const DD cosProduct = TwoProd(entry[0], th);
        const DD cosSum = TwoSum(entry[2], -cosProduct.hi);
        c = FastTwoSum(cosSum.hi, cosSum.lo + (-cosProduct.lo + entry[3] - entry[0] * tl - entry[1] * th +
                                               entry[2] * cosTMinusOne - entry[0] * sinTMinusT));
    }
    if (negative) s = Neg(s);
}

}  // namespace

// The accurate kernel: t as an exact pair, its square and the leading terms of the series in
// pair arithmetic (DoubleDouble.h's bounds: Add 3 u^2 of the operands' magnitudes, Mul 8 u^2).
//
// s1 = t t^2 (-1/6 + q), q = u2/120 - u2^2/5040 + u2^3/362880 in double (|q| <= 2^-20.9, error
// <= 8 u |q| <= 2^-70.9 with u2 = (t^2).hi); -1/6 + q as a pair is then within 2^-68.3 of itself.
// So t (t^2 (-1/6 + q)) is within 2^-68.3 + 16 u^2 of t^3 (-1/6 + q), |t|^3/6 <= |t| 2^-16.6, and
// the series stops at t^9 (next term <= |t| 2^-95.2): sin t = t + s1 within |t| 2^-84.9.
// c1 = t^2 (-1/2 + q'), q' = u2/24 - ... + u2^4/3628800 in double (|q'| <= 2^-18.6, error
// <= 2^-68.6): c1 within 2^-14 2^-68.6 = 2^-82.6 (the series stops at t^10, next <= 2^-113).
// j = 0: sin within 2^-84.9 relative, cos = 1 + c1 within 2^-82.5.
// j >= 1: sin = SH' + (SH' c1 + CH' (t + s1)) with the table's pairs SH', CH':
//   SH' c1: <= SH 2^-82.6; CH' (t + s1): <= |t| 2^-84.9 <= 2^-91.9; the pairs: <= u^2 SH;
//   the three pair additions: <= 3 u^2 (SH + 2^-6.9);
// relative to |s| >= 0.45 SH and >= 2^-7.15: <= 2^-81.45 + 2^-84.75 + 2^-101 < 2^-81.2.
// cos: <= CH 2^-82.6 + 2^-91.9 + 4 u^2, relative to |c| >= 0.707: < 2^-82.
// So sin and cos within 2^-81.2 (kSinCosKernelBound is 2^-81); tan = sin/cos within
// 2^-81.2 + 2^-82 + 16 u^2 + the reduction's 2^-101.9 < 2^-80.5.
void SinCosKernel(DD r, DD& s, DD& c) {
    const bool negative = r.hi < 0;
    if (negative) r = Neg(r);
    const int j = CellIndex(r.hi, 64.0);
    const double a = j / 64.0;
    const DD t = TwoSum(r.hi - a, r.lo);  // r.hi - a is exact
    const DD t2 = Mul(t, t);
    const double u2 = t2.hi;
    const double qs = u2 * (1.0 / 120 - u2 * (1.0 / 5040 - u2 * (1.0 / 362880)));
    DD ps = TwoSum(-kSixthHi, qs);
    ps.lo -= kSixthLo;
    const DD sinT = Add(t, Mul(t, Mul(t2, ps)));
    const double qc = u2 * (1.0 / 24 - u2 * (1.0 / 720 - u2 * (1.0 / 40320 - u2 * (1.0 / 3628800))));
    const DD cosTMinusOne = Mul(t2, TwoSum(-0.5, qc));
    if (j == 0) {
        s = sinT;
        c = Add(cosTMinusOne, 1.0);
    } else {
        const DD sinA{kSinCosTable[j][0], kSinCosTable[j][1]};
        const DD cosA{kSinCosTable[j][2], kSinCosTable[j][3]};
        s = Add(sinA, Add(Mul(sinA, cosTMinusOne), Mul(cosA, sinT)));
        c = Add(cosA, Add(Mul(cosA, cosTMinusOne), Neg(Mul(sinA, sinT))));
    }
    if (negative) s = Neg(s);
}

namespace {

using SinCosKernelFunction = void (*)(DD, DD&, DD&);

// sin x and cos x for 2^-27 <= |x| < 2^20 through a kernel on the reduced angle; false where x is
// larger or too near a multiple of pi/2 for the quick reduction.
bool SinCosOf(double x, SinCosKernelFunction kernel, DD& sine, DD& cosine) {
    DD r, s, c;
    int quadrant;
    if (!ReduceQuick(x, r, quadrant)) return false;
    kernel(r, s, c);
    sine = quadrant == 0 ? s : quadrant == 1 ? c : quadrant == 2 ? Neg(s) : Neg(c);
    cosine = quadrant == 0 ? c : quadrant == 1 ? Neg(s) : quadrant == 2 ? Neg(c) : s;
    return true;
}

bool TanOf(double x, SinCosKernelFunction kernel, DD& y) {
    DD sine, cosine;
    if (!SinCosOf(x, kernel, sine, cosine)) return false;
    const DD v = Div(sine, cosine);
    y = v;
    return true;
}

void ExactSinCos(double x, BigFloat& sine, BigFloat& cosine) {
    BigFloat r, s, c;
    int quadrant;
    ReduceExact(x, r, quadrant);
    BigSinCos(r, s, c);
    sine = quadrant == 0 ? s : quadrant == 1 ? c : quadrant == 2 ? -s : -c;
    cosine = quadrant == 0 ? c : quadrant == 1 ? -s : quadrant == 2 ? -c : s;
}

}  // namespace

// The series of sin and cos: the terms add up to at most sinh |r| <= 1.2 |sin r| or cosh r <=
// 1.4 cos r, so both sums are within 2^-500 of their values.
void BigSinCos(const BigFloat& r, BigFloat& s, BigFloat& c) {
    const BigFloat r2 = r * r;
    s = SumSeries(r, [&r2](const BigFloat& term, std::uint64_t k) { return -(term * r2).DividedBy(2 * k * (2 * k + 1)); });
    c = SumSeries(BigFloat::FromInteger(1),
                  [&r2](const BigFloat& term, std::uint64_t k) { return -(term * r2).DividedBy((2 * k - 1) * (2 * k)); });
}

namespace quick {

// The fast stage where it applies, else the quick kernel on the reduction by pi/2.
bool SinCos(double x, DD& sine, DD& cosine) {
    if (isa::portable::FastSinCosStage(x, sine, cosine)) return true;
    DD s, c;
    if (!SinCosOf(x, QuickSinCosKernel, s, c)) return false;
    sine = s;
    cosine = c;
    return true;
}

bool Tan(double x, DD& y) { return isa::portable::FastTanStage(x, y) || TanOf(x, QuickSinCosKernel, y); }

}  // namespace quick

namespace accurate {

bool Sin(double x, DD& y) {
    DD sine, cosine;
    if (!SinCosOf(x, SinCosKernel, sine, cosine)) return false;
    y = sine;
    return true;
}

bool Cos(double x, DD& y) {
    DD sine, cosine;
    if (!SinCosOf(x, SinCosKernel, sine, cosine)) return false;
    y = cosine;
    return true;
}

bool Tan(double x, DD& y) { return TanOf(x, SinCosKernel, y); }

}  // namespace accurate

namespace exact {

double Sin(double x) {
    BigFloat s, c;
    ExactSinCos(x, s, c);
    return Rounded(s);
}

double Cos(double x) {
    BigFloat s, c;
    ExactSinCos(x, s, c);
    return Rounded(c);
}

double Tan(double x) {
    BigFloat s, c;
    ExactSinCos(x, s, c);
    return Rounded(s / c);
}

}  // namespace exact

namespace {

// The quick kernel on the reduction by pi/2, for the arguments that the fast stage leaves.
bool QuickSin(double x, DD& y) {
    DD cosine;
    return SinCosOf(x, QuickSinCosKernel, y, cosine);
}

bool QuickCos(double x, DD& y) {
    DD sine;
    return SinCosOf(x, QuickSinCosKernel, sine, y);
}

bool QuickTan(double x, DD& y) { return TanOf(x, QuickSinCosKernel, y); }

}  // namespace

double SinAfterFastStage(double x) { return AfterFirstStage(x, accurate::Sin, exact::Sin); }
double CosAfterFastStage(double x) { return AfterFirstStage(x, accurate::Cos, exact::Cos); }
double TanAfterFastStage(double x) { return AfterFirstStage(x, accurate::Tan, exact::Tan); }

double SinBeyondFastStage(double x) {
    // NaN stays NaN (without a flag: nothing below compares it); an infinity gives NaN, flagged
    // invalid.
    if (!std::isfinite(x)) return x - x;
    // Below 2^-27 the exact value x - x^3/6 + ... lies within half a unit of x's last place.
    if (std::fabs(x) < 0x1p-27) return x;
    return Evaluate(x, QuickSin, accurate::Sin, exact::Sin);
}

double CosBeyondFastStage(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < 0x1p-27) return 1.0;  // 1 - x^2/2 lies within half a unit of 1's last place below
    return Evaluate(x, QuickCos, accurate::Cos, exact::Cos);
}

void SinCosBeyondFastStage(double x, double& sine, double& cosine) {
    DD s, c;
    if (std::isgreaterequal(std::fabs(x), 0x1p-27) && SinCosOf(x, QuickSinCosKernel, s, c)) {  // NaN: no flag
        sine = Settle(x, s, accurate::Sin, exact::Sin);
        cosine = Settle(x, c, accurate::Cos, exact::Cos);
        return;
    }
    sine = SinBeyondFastStage(x);
    cosine = CosBeyondFastStage(x);
}

double TanBeyondFastStage(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < 0x1p-27) return x;  // x + x^3/3 lies within half a unit of x's last place
    return Evaluate(x, QuickTan, accurate::Tan, exact::Tan);
}

// The fast stage of the build that runs here, which hands the rest over to the functions above.
double Sin(double x) {
#if TARVIK_CRMATH_FMA_BUILD
    if (UseFmaBuild()) return isa::fma::FastSin(x);
#endif
    return isa::portable::FastSin(x);
}

double Cos(double x) {
#if TARVIK_CRMATH_FMA_BUILD
    if (UseFmaBuild()) return isa::fma::FastCos(x);
#endif
    return isa::portable::FastCos(x);
}

void SinCos(double x, double& sine, double& cosine) {
#if TARVIK_CRMATH_FMA_BUILD
    if (UseFmaBuild()) return isa::fma::FastSinCos(x, sine, cosine);
#endif
    isa::portable::FastSinCos(x, sine, cosine);
}

double Tan(double x) {
#if TARVIK_CRMATH_FMA_BUILD
    if (UseFmaBuild()) return isa::fma::FastTan(x);
#endif
    return isa::portable::FastTan(x);
}

}  // namespace tarvik::crmath
