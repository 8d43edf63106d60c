// log, correctly rounded: the choice of the fast stage's build (QuickLogarithm.cpp), the
// accurate evaluation with its reduction by a table, and the exact path.
#include <bit>
#include <cmath>
#include <cstring>

#include "core/CorrectlyRounded.h"
#include "core/crmath/Bits.h"
#include "core/crmath/Kernels.h"
#include "core/crmath/Stages.h"
#include "core/crmath/Tables.h"

namespace tarvik::crmath {

using namespace tables;

namespace {

// x = m 2^e with 1 <= m < 2 and an integer e, for a finite positive x, subnormals included.
void Decompose(double x, double& m, int& e) {
    constexpr std::uint64_t kFraction = 0x000fffffffffffffu;
    constexpr std::uint64_t kOne = 0x3ff0000000000000u;
    const std::uint64_t mantissa = IntegerMantissa(x, e);
    e += 52;
    m = DoubleOf((mantissa & kFraction) | kOne);
}

// x = 2^e m for a finite positive x, with m in [0.707, 1.414]; the table's entry for m: c, the
// double nearest 1/(1 + i/256) with i the integer nearest (m - 1) 256, and -log c as a pair; and
// r = m c - 1 as an exact pair (m c is exact as TwoProd, m c.hi - 1 exact by Sterbenz, and either
// zero or at least 2^-53 >= |m c.lo|), |r| <= (1/512) / 0.707 + u < 2^-8.49. False for other x.
// Then log x = e log 2 - log c + log(1 + r).
bool ReduceLog(double x, int& e, const double*& entry, DD& r) {
    if (!(x > 0.0 && x < INFINITY)) return false;
    double m;
    Decompose(x, m, e);
    if (m > 0x1.6a09e667f3bcdp0) {  // sqrt 2
        m *= 0.5;
        e += 1;
    }
    entry = kLogTable[static_cast<int>(NearestInteger((m - 1.0) * 256.0)) + 75];
    const DD mc = TwoProd(m, entry[0]);
    r = FastTwoSum(mc.hi - 1.0, mc.lo);
    return true;
}

}  // namespace

namespace quick {

bool Log(double x, DD& y) {
#if TARVIK_CRMATH_FMA_BUILD
    if (UseFmaBuild()) return isa::fma::FastLogStage(x, y);
#endif
    return isa::portable::FastLogStage(x, y);
}

}  // namespace quick

namespace accurate {

// log(1 + r) = r + r^2 (-1/2 + r (1/3 + q)), q = -r/4 + r^2/5 - ... - r^9/12 in double (|q| <=
// 2^-10.5, error <= 20 u |q| <= 2^-59.2), the rest in pair arithmetic: r (1/3 + q) within
// |r| 2^-59.1, r^2 (-1/2 + ...) (about r^2/2) within |r|^3 2^-59.1 <= |r| 2^-76.1; the series
// stops where the next term is below 2^-114. So log(1 + r) within |r| 2^-76.1 + 3 u^2 |r|
// (<= 2^-84.6); with -log c, e ln 2 (pair errors <= 2^-86) and their additions: relative to
// |log x| as above (>= 0.3465, > 2^-9, or >= 0.998 |r|): <= 2^-75.6. Below kAccurateErrorBound.
bool Log(double x, DD& y) {
    int e;
    const double* entry;
    DD r;
    if (!ReduceLog(x, e, entry, r)) return false;
    const double w = r.hi;
    const double q =
        w * (-1.0 / 4 +
             w * (1.0 / 5 -
                  w * (1.0 / 6 - w * (1.0 / 7 - w * (1.0 / 8 - w * (1.0 / 9 - w * (1.0 / 10 - w * (1.0 / 11 - w / 12))))))));
    DD third = TwoSum(kThirdHi, q);
    third.lo += kThirdLo;
    const DD half = Add(Mul(r, third), -0.5);
    const DD log1p = Add(r, Mul(Mul(r, r), half));
    DD v = Add(DD{entry[1], entry[2]}, log1p);
    if (e != 0) v = Add(TwoSum(e * kLn2Hi, e * kLn2Lo), v);
    y = v;
    return true;
}

}  // namespace accurate

// log x for x > 0: x = M 2^e with M in [0.707, 1.414] (exact), and log M = 2 atanh s with s =
// (M - 1)/(M + 1), |s| <= 0.172, by its series (5.1 bits a term); M - 1 is exact. Where e != 0 the
// two terms e ln 2 (>= 0.693) and 2 atanh s (<= 0.347) lie a factor of two apart at least.
BigFloat BigLog(const BigFloat& x) {
    long e = x.Exponent() - 1;  // x = M 2^e with M in [1, 2)
    BigFloat m = x.Scaled(-e);
    if (m.ToDouble() > 1.4142135623730951) {
        m = m.Scaled(-1);
        e += 1;
    }
    const BigFloat one = BigFloat::FromInteger(1);
    const BigFloat s = (m - one) / (m + one);
    BigFloat result = (s * OddPowerSeries(s * s)).Scaled(1);
    if (e != 0) {
        const BigFloat scale = BigFloat::FromInteger(static_cast<std::uint64_t>(e < 0 ? -e : e)) * BigLn2();
        result = result + (e < 0 ? -scale : scale);
    }
    return result;
}

namespace exact {

double Log(double x) { return Rounded(BigLog(BigFloat::FromDouble(x))); }

}  // namespace exact

double LogAfterFastStage(double x) { return AfterFirstStage(x, accurate::Log, exact::Log); }

double LogBeyondFastStage(double x) {
    if (std::isnan(x)) return x + x;
    if (x < 0.0) return (x - x) / (x - x);  // NaN, flagged invalid (by 0/0 or by inf - inf)
    if (x == 0.0) {
        volatile double zero = 0.0;  // a division at run time, which raises the flag
        return -1.0 / zero;
    }
    if (x == INFINITY) return x;
    DD y;  // a subnormal: the fast stage takes it scaled by 2^54
    isa::portable::FastLogStage(x, y);
    return Settle(x, y, accurate::Log, exact::Log);
}

double Log(double x) {
#if TARVIK_CRMATH_FMA_BUILD
    if (UseFmaBuild()) return isa::fma::FastLog(x);
#endif
    return isa::portable::FastLog(x);
}

}  // namespace tarvik::crmath
