// atan's fast stage, built once for each instruction set (core/crmath/Isa.h, Stages.h): the
// reduction by a table of 161 points read from the argument's bits, one division, a polynomial of
// degree 9 and the rounding test, in straight code; the rest of the function is ArcTangent.cpp's.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/crmath/Bits.h"
#include "core/crmath/DoubleDouble.h"
#include "core/crmath/Stages.h"
#include "core/crmath/Tables.h"

namespace tarvik::crmath {

namespace isa::TARVIK_CRMATH_ISA {

// Each file's own names, apart from those of the other files that FmaBuild.cpp puts into the
// same translation unit.
namespace {
namespace arc_tangent {

using namespace tables;

constexpr std::uint64_t kMagnitudeBits = 0x7fffffffffffffffu;
constexpr std::uint64_t kFractionBits = 0x000fffffffffffffu;
constexpr std::uint64_t kSmallBits = 0x3e40000000000000u;  // 2^-27
constexpr std::uint64_t kLargeBits = 0x43b0000000000000u;  // 2^60

// n - q d, rounded once (exact where it is a double). Without a fused multiply-add, q d = p.hi +
// p.lo exactly (TwoProd), and n - p.hi is exact where q is within a few units of n / d (Sterbenz).
inline double Remainder(double n, double q, double d) {
#if defined(__FMA__) || defined(__ARM_FEATURE_FMA) || defined(FP_FAST_FMA)
    return std::fma(-q, d, n);
#else
    const DD p = TwoProd(q, d);
    return (n - p.hi) - p.lo;
#endif
}

// atan a for 0 <= a < 2^60 (a's bits given too). The cell of a (Tables.py) is read from its
// exponent and top fraction bits, with its point B and atan B = A.hi + A.lo (within u^2 of itself);
// atan a = A + atan d, d = N/D, |d| <= 2^-7, with
// - below 2^7: N = a - B, exact (B lies in a's binade: Sterbenz; B = 0 below 2^-7), and D = 1 +
//   a B, a pair within 2 u^2 of itself (a B exact by TwoProd, then TwoSum, the low parts' sum
//   rounded once);
// - from 2^7 on: A = pi/2, N = -1 and D = a, both exact (atan a = pi/2 - atan(1/a)).
// The quotient: y = 1/D.hi, dhi = N y (within 2.01 u of N/D.hi, 3.01 u of N/D), the remainder
// N - dhi D.hi rounded once (it is below 2.01 u |N|, so within 2.01 u^2 |N|), dlo = (that -
// dhi D.lo) y. dhi + dlo differs from N/D by the neglected (N - dhi D) D.lo / (D.hi D) (<= 3.01 u^2
// |d|) and by the roundings in dlo and y's error (of quantities below 3.02 u |d|): within 16 u^2
// |d| in all, with the denominator's 2 u^2: 2^-101.8 |d|.
// atan d = d + d^3 Q(v), v = dhi^2, Q within 2^-55.58 of (atan d - d)/d^3 (Tables.py), so within
// 2^-55.58 d^2 <= 2^-69.58 of |d| relative; its evaluation (v, Q to within 2 u, two products,
// each within u) within 5 u of d^3/3 <= 2^-15.58 |d|: 2^-66.3 |d|.
// The sum A.hi + dhi is exact (FastTwoSum: A is 0 or at least atan(2^-7 + 2^-8) > 2^-7 >= |dhi|,
// as B, the first cell's centre, is at least 1.5 2^-7); the low parts' three roundings, each
// within u of at most 2^-15.5 |atan a|: 2^-67 |atan a|. Against atan a, which is at least
// 0.99999 |d| (B = 0, where atan a = atan d) and at least atan(2^-7) >= 0.99997 |d| elsewhere, the
// errors add up to 2^-65.5: below kFastAtanBound = 2^-64.
inline DD QuickAtanOfMagnitude(double a, std::uint64_t bits) {
    int binade = static_cast<int>(bits >> 52) - (1023 - 8);
    binade = binade < 0 ? 0 : binade > 15 ? 15 : binade;
    const int* row = kQuickAtanRows[binade];
    const double* entry = kQuickAtanTable[row[0] + static_cast<int>((bits & kFractionBits) >> row[1])];
    const bool huge = binade == 15;
    const double b = entry[0];
    const double n = huge ? -1.0 : a - b;
    const DD ab = TwoProd(a, b);
    DD d = TwoSum(huge ? a : 1.0, ab.hi);
    d.lo += ab.lo;
    const double y = 1.0 / d.hi;
    const double qhi = n * y;
    const double qlo = (Remainder(n, qhi, d.hi) - qhi * d.lo) * y;
    const double v = qhi * qhi;
    const double* c = kQuickAtanPolynomial;
    const double series = (qhi * v) * ((c[0] + v * c[1]) + (v * v) * (c[2] + v * c[3]));
    const DD sum = FastTwoSum(entry[1], qhi);
    return {sum.hi, sum.lo + (entry[2] + qlo + series)};
}

}  // namespace arc_tangent
}  // namespace

bool FastAtanStage(double x, DD& y) {
    using namespace arc_tangent;  // here only: the other files in FmaBuild.cpp have names of their own
    const std::uint64_t magnitude = BitsOf(x) & kMagnitudeBits;
    if (magnitude >= kLargeBits) return false;  // NaN, the infinities and |x| >= 2^60
    const DD v = QuickAtanOfMagnitude(DoubleOf(magnitude), magnitude);
    y = x < 0 ? Neg(v) : v;
    return true;
}

double FastAtan(double x) {
    using namespace arc_tangent;
    const std::uint64_t bits = BitsOf(x);
    const std::uint64_t magnitude = bits & kMagnitudeBits;
    // 2^-27 <= |x| < 2^60 here; the rest (tiny, huge, infinite, NaN) is answered apart.
    if (magnitude - kSmallBits >= kLargeBits - kSmallBits) return AtanBeyondFastStage(x);
    const DD v = QuickAtanOfMagnitude(DoubleOf(magnitude), magnitude);
    // atan is odd: the sign goes onto both parts, exactly.
    const double sign = DoubleOf((bits & ~kMagnitudeBits) | 0x3ff0000000000000u);
    double result;
    // The quick value's relative error lies below kFastAtanBound (derived at
    // QuickAtanOfMagnitude).
    if (RoundSurely(DD{sign * v.hi, sign * v.lo}, kFastAtanBound, result)) return result;
    return AtanAfterFastStage(x);
}

}  // namespace isa::TARVIK_CRMATH_ISA

}  // namespace tarvik::crmath
