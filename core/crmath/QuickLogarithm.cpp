// log's fast stage, built once for each instruction set (core/crmath/Isa.h, Stages.h): the
// reduction by a table of 257 entries, a polynomial of degree 8 and the rounding test, in straight
// code; the rest of the function is Logarithm.cpp's.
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
namespace logarithm {

using namespace tables;

constexpr std::uint64_t kFractionBits = 0x000fffffffffffffu;
constexpr std::uint64_t kOneBits = 0x3ff0000000000000u;
constexpr std::uint64_t kSmallestNormalBits = 0x0010000000000000u;
constexpr std::uint64_t kInfinityBits = 0x7ff0000000000000u;

// m c - 1, exactly, for the table's c = C/512 and 1 <= m < 2: m c is a multiple of 2^-61 and
// m c - 1 lies below 2^-8 in magnitude (Tables.py checks it), so it has at most 53 bits. A fused
// multiply-add gives it at once. Without one, m = mh + ml with mh m's top 26 bits: mh c (36 bits)
// and ml c (37 bits) are exact, mh c - 1 too (Sterbenz: mh c lies within 2^-7 of 1), and their sum
// is the exact r, which is a double. A compiler that contracts either step into a fused
// multiply-add gets the same exact values.
inline double ReducedArgument(double m, double c) {
#if defined(__FMA__) || defined(__ARM_FEATURE_FMA) || defined(FP_FAST_FMA)
    return std::fma(m, c, -1.0);
#else
    const double mh = DoubleOf(BitsOf(m) & ~((std::uint64_t{1} << 27) - 1));
    const double ml = m - mh;
    return (mh * c - 1.0) + ml * c;
#endif
}

// log x for a positive normal x given by its bits, times 2^shift: x 2^-shift = 2^e m with
// 1 <= m < 2, i the integer nearest 256 (m - 1) (from m's top bits, 0..256), the table's entry
// {c, thi, tlo} and k = 1 from i = kQuickLogSplit on, else 0; r = m c - 1 (exact, |r| <= R =
// 2^-8.417). Then log x = (e + k) ln 2 + t + log(1 + r), t = thi + tlo = -log(2^k c), and
// log(1 + r) = r - r^2/2 + r^3 P(r).
//
// The leading terms are exact: r^2 = sh + sl (TwoProd), r - sh/2 = u.hi + u.lo (FastTwoSum,
// |r| >= sh/2), (e + k) ln2_hi + thi (both multiples of 2^-42, the sum below 2^10: a double)
// and its sum with u.hi (FastTwoSum: either (e + k) ln2_hi + thi = 0, or it is at least
// 1.1 |r| in magnitude, where e + k = 0 as Tables.py checks, and 0.346 elsewhere). The low
// terms, the sums' errors, -sl/2, (e + k) ln2_lo + tlo and r^3 P(r), add up in double.
// The errors, relative to log x:
// - e + k != 0, where |log x| >= ln 2 - 0.347 = 0.346: P's own error (|r|^3 2^-55.28 <= 2^-80.5),
//   the pairs ln 2 (|e + k| < 2^11 times 2^-97) and t (2^-97), the low sum's five roundings and
//   r^3 P's five (each within u of at most 2^-25.2 |log x|): <= 2^-74.
// - e + k = 0 and i != 0, 256, where |log x| >= log(1 + 1/512) > 2^-10 (or, for x < 1, where
//   x < 1 - 2^-10): P's error 2^-80.5, the low sum's five roundings and r^3 P's five, each within
//   u of at most 2^-26.7 (|r^3 P| <= 1.01 R^3/3, |tlo| <= 2^-43, the sums' errors below u |log x|):
//   2^-76.4; in all <= 2^-76.3, relative 2^-66.3.
// - e + k = 0 and i = 0 or 256 (c = 1 or 1/2, t = 0), where log x = log(1 + r) >= 0.998 |r| and
//   |r| <= 2^-9: the errors scale with r: |r|^3 2^-55.28 <= 2^-73.2 |r|, the roundings far less.
// All below 2^-66.3, under kFastLogBound = 2^-64.
inline DD QuickLogOfBits(std::uint64_t bits, int shift) {
    const std::uint64_t fraction = bits & kFractionBits;
    const int i = static_cast<int>((fraction + (std::uint64_t{1} << 43)) >> 44);
    const int e = static_cast<int>(bits >> 52) - 1023 + shift + (i >= kQuickLogSplit ? 1 : 0);
    const double* entry = kQuickLogTable[i];
    const double m = DoubleOf(fraction | kOneBits);
    const double r = ReducedArgument(m, entry[0]);
    const DD square = TwoProd(r, r);
    const double* a = kQuickLogPolynomial;
    // P(r) by Estrin's scheme: the three parts are independent.
    const double p = (a[0] + a[1] * r) + square.hi * ((a[2] + a[3] * r) + square.hi * (a[4] + a[5] * r));
    const double scale = e;
    const double high = scale * kLn2Hi + entry[1];
    const DD u = FastTwoSum(r, -0.5 * square.hi);
    const DD h = FastTwoSum(high, u.hi);
    const double low = (scale * kLn2Lo + entry[2]) + h.lo + u.lo - 0.5 * square.lo + (r * square.hi) * p;
    return {h.hi, low};
}

}  // namespace logarithm
}  // namespace

bool FastLogStage(double x, DD& y) {
    using namespace logarithm;  // here only: the other files in FmaBuild.cpp have names of their own
    const std::uint64_t bits = BitsOf(x);
    if (bits - kSmallestNormalBits < kInfinityBits - kSmallestNormalBits) {
        y = QuickLogOfBits(bits, 0);
        return true;
    }
    if (bits - 1 < kSmallestNormalBits - 1) {  // a positive subnormal: x 2^54 is normal, and exact
        y = QuickLogOfBits(BitsOf(x * 0x1p54), -54);
        return true;
    }
    return false;
}

double FastLog(double x) {
    using namespace logarithm;
    const std::uint64_t bits = BitsOf(x);
    // The positive normal doubles: their bits less those of the smallest lie below the span from
    // the smallest to the infinity; zero, subnormals, negative numbers, infinities and NaN wrap
    // around or lie beyond.
    if (bits - kSmallestNormalBits >= kInfinityBits - kSmallestNormalBits) return LogBeyondFastStage(x);
    double result;
    // The quick value's relative error lies below kFastLogBound (derived at QuickLogOfBits).
    if (RoundSurely(QuickLogOfBits(bits, 0), kFastLogBound, result)) return result;
    return LogAfterFastStage(x);
}

}  // namespace isa::TARVIK_CRMATH_ISA

}  // namespace tarvik::crmath
