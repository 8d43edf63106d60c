#pragma once

#include <cfloat>
#include <cmath>

#include "core/crmath/Isa.h"

// Double-double arithmetic: a value hi + lo held as two doubles, |lo| <= ulp(hi) / 2, worth about
// 106 bits. The error-free transformations below are exact only when every operation rounds once,
// to nearest, in double precision: x87 arithmetic (extended precision, FLT_EVAL_METHOD 2) breaks
// them. A compiler that contracts a product and a sum into a fused multiply-add (GNU C++ does by
// default where the machine has the instruction, across statements) rounds them once: harmless,
// even helpful, in a polynomial, but fatal where a rounded product and its error term, computed
// apart, are added up again. TwoProd below keeps every product out of such a contraction.
static_assert(FLT_EVAL_METHOD == 0, "the correctly rounded functions need doubles evaluated as doubles");

namespace tarvik::crmath {

// The unit roundoff u = 2^-53: a rounded operation's relative error is at most u.
inline constexpr double kUnitRoundoff = 0x1p-53;

struct DD {
    double hi;
    double lo;
};

inline namespace TARVIK_CRMATH_ISA {

inline DD Neg(DD a) { return {-a.hi, -a.lo}; }

// a + b exactly, as the rounded sum and its error (Knuth).
inline DD TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// The same where |a| >= |b| or a = 0 (Dekker).
inline DD FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a b exactly, as the rounded product p and its error, for |a|, |b| < 2^995 and a b either zero or
// above 2^-969 in magnitude, so that neither the splitting overflows nor the error term
// underflows. Where the machine has a fused multiply-add, and so where a compiler may contract,
// the error is that instruction's a b - p, exact; p then has a use that is no sum, which no
// compiler fuses into a multiply-add, so that each caller's p stays the rounded product that its
// error term belongs to. Elsewhere Dekker's splitting, which no compiler can contract without the
// instruction; both give the same pair.
#if defined(__FMA__) || defined(__ARM_FEATURE_FMA) || defined(FP_FAST_FMA)
#define TARVIK_CRMATH_HAS_FMA 1
#else
#define TARVIK_CRMATH_HAS_FMA 0
#endif

// a b + c: one fused multiply-add where the machine has it, else a rounded product and a rounded
// sum. An error bound derived for the second (u |a b| + u |a b + c|, to first order) covers the
// first (u |a b + c|), so that the kernels have one analysis for both builds.
inline double MulAdd(double a, double b, double c) {
#if TARVIK_CRMATH_HAS_FMA
    return std::fma(a, b, c);
#else
    return a * b + c;
#endif
}

#if TARVIK_CRMATH_HAS_FMA
inline DD TwoProd(double a, double b) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}
#else
inline void Split(double a, double& high, double& low) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    high = t - (t - a);
    low = a - high;
}

inline DD TwoProd(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}
#endif

// The operations on pairs, with the bounds of their errors. Each bound follows from u-bounds on
// the few rounded operations, with |x.lo| <= u |x.hi|; terms of order u^3 are covered by rounding
// the constants up.
//
// Add(x, y): (s, e) = x.hi + y.hi exactly; t = x.lo + y.lo, rounded (error <= u |x.lo + y.lo| <=
// u^2 (|x| + |y|)); e + t, rounded (error <= u (|e| + |t|) <= u (u + u) (|x| + |y|)); the last
// step is exact. Error <= 3 u^2 (|x| + |y|): a relative bound of 3 u^2 = 2^-104.4 where x and y
// have the same sign, and where they cancel, 3 u^2 times the factor |x| + |y| over |x + y|.
inline DD Add(DD x, DD y) {
    const DD s = TwoSum(x.hi, y.hi);
    return FastTwoSum(s.hi, s.lo + (x.lo + y.lo));
}

// Add(x, y) for a double y: error <= 2 u^2 (|x| + |y|).
inline DD Add(DD x, double y) {
    const DD s = TwoSum(x.hi, y);
    return FastTwoSum(s.hi, s.lo + x.lo);
}

// Mul(x, y): x.hi y.hi exactly; x.lo y.lo left out (<= u^2 |x y|); x.hi y.lo and x.lo y.hi each
// rounded (<= u^2 |x y| each) and summed, rounded (<= 2 u^2 |x y|); that sum added to the exact
// product's error term, rounded (<= u (u + 2 u) |x y| = 3 u^2 |x y|). Relative error <= 8 u^2 =
// 2^-103.
inline DD Mul(DD x, DD y) {
    const DD p = TwoProd(x.hi, y.hi);
    return FastTwoSum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

// Mul(x, y) for a double y: x.lo y rounded (<= u^2 |x y|), added to the exact product's error
// term, rounded (<= 2 u^2 |x y|). Relative error <= 3 u^2 = 2^-104.4.
inline DD Mul(DD x, double y) {
    const DD p = TwoProd(x.hi, y);
    return FastTwoSum(p.hi, p.lo + x.lo * y);
}

// Div(a, b): q1 = a.hi / b.hi, then the remainder a - b q1 (about u |a| in magnitude) computed
// from Mul(b, q1) (error <= 3 u^2 |a| (1 + u)), whose leading part cancels a.hi exactly, with two
// further roundings of numbers below 2 u |a| (<= 4 u^2 |a|), and divided by b.hi (the remainder
// <= 2 u |a| divided with relative error <= u, and by b.hi in place of b: <= u, so <= 4 u^2 |a/b|).
// Relative error <= 12 u^2 (1 + 4u) < 16 u^2 = 2^-102.
inline DD Div(DD a, DD b) {
    const double q1 = a.hi / b.hi;
    const DD p = Mul(b, q1);
    const double rest = ((a.hi - p.hi) - p.lo) + a.lo;
    return FastTwoSum(q1, rest / b.hi);
}

// The nearest integer to y, for |y| < 2^51: adding and taking away 1.5 * 2^52 leaves no bits
// below the unit. A tie goes to the even integer.
inline double NearestInteger(double y) {
    constexpr double kShifter = 0x1.8p52;
    return (y + kShifter) - kShifter;
}

// The table cell of x >= 0 for cells 1/scale wide centred on the multiples j/scale (scale a power
// of two, x scale < 2^31): j = floor(x scale + 1/2), computed exactly. x scale is exact, so is its
// fraction; a rounded x scale + 1/2 could round an x just below the cell edge (j + 1/2)/scale up
// into the next cell. With j taken exactly, j/scale <= 2 x and x <= 2 j/scale whenever j >= 1, so
// that x - j/scale is exact (Sterbenz), which the kernels rely on.
inline int CellIndex(double x, double scale) {
    const double scaled = x * scale;
    const int j = static_cast<int>(scaled);
    return scaled - j >= 0.5 ? j + 1 : j;
}

// Whether y = hi + lo, whose relative error is at most bound, surely rounds to one double, which
// it then stores. The exact value lies within hi + lo +- err; rounding is monotonic, so when both
// ends of that interval round to the same double, so does every value inside. err is twice the
// bound times |hi|, which covers |hi| against |y| and the rounding of lo +- err itself.
inline bool RoundSurely(DD y, double bound, double& result) {
    const DD n = FastTwoSum(y.hi, y.lo);
    const double err = std::fabs(n.hi) * (2.0 * bound);
    if (n.hi + (n.lo + err) == n.hi && n.hi + (n.lo - err) == n.hi) {
        result = n.hi;
        return true;
    }
    return false;
}

}  // namespace TARVIK_CRMATH_ISA

}  // namespace tarvik::crmath
