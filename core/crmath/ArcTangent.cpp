// atan, correctly rounded: the choice of the fast stage's build (QuickArcTangent.cpp), the
// accurate kernel and the exact path.
#include <cmath>

#include "core/CorrectlyRounded.h"
#include "core/crmath/Kernels.h"
#include "core/crmath/Stages.h"
#include "core/crmath/Tables.h"

namespace tarvik::crmath {

using namespace tables;

namespace {

// The accurate kernel takes a pair z, 0 <= z <= 1, with |z.lo| <= u z.hi: atan z = atan b + atan d
// with b = j/64 from the table (j = CellIndex(z.hi, 64)), atan b = AH + AL (the nearest
// pair, error <= u^2 atan b), and d = (z - b) / (1 + z b): z.hi - b is exact (Sterbenz), the
// denominator 1 + z b is a pair within 2 u^2 of itself, and Div adds 16 u^2, so d is within
// 18 u^2 of itself and |d| <= 2^-7. atan z >= |d| (j = 0, where d = z) and >= atan(1/128) >= |d|
// (j >= 1), so an error e |d| in atan d is at most e relative to atan z.
DD Reduced(DD z, int j) {
    if (j == 0) return z;
    const double b = j / 64.0;
    const DD zb = TwoProd(z.hi, b);
    DD denominator = FastTwoSum(1.0, zb.hi);
    denominator.lo += zb.lo + z.lo * b;
    return Div(TwoSum(z.hi - b, z.lo), denominator);
}

// The accurate kernel: atan d = d + d (d^2 (-1/3 + q)), q = v/5 - v^2/7 + ... - v^5/13 in double
// (|q| <= 2^-16.3, error <= 12 u |q| <= 2^-65.7), so -1/3 + q as a pair is within 2^-64.1 of
// itself, d^3 (-1/3 + q) (<= |d| 2^-15.6) within |d| 2^-79.7, and the series stops where the next
// term is below |d| 2^-101.9: atan d within 2^-79.6 relative. With atan b (pair error u^2) and two
// pair additions (3 u^2 each, of magnitudes at most three times the result's): atan z within
// 2^-79.5; pi/2 - atan(1/x) within 2^-79.4: below kAccurateErrorBound.
DD AtanKernel(DD z) {
    const int j = CellIndex(z.hi, 64.0);
    const DD d = Reduced(z, j);
    const DD d2 = Mul(d, d);
    const double v = d2.hi;
    const double q = v * (1.0 / 5 - v * (1.0 / 7 - v * (1.0 / 9 - v * (1.0 / 11 - v * (1.0 / 13)))));
    DD p = TwoSum(-kThirdHi, q);
    p.lo -= kThirdLo;
    const DD atanD = Add(d, Mul(d, Mul(d2, p)));
    return j == 0 ? atanD : Add(DD{kAtanTable[j][0], kAtanTable[j][1]}, atanD);
}

// atan x for |x| < 2^60 through the kernel: atan |x| directly up to 1, pi/2 - atan(1/|x|) beyond
// (1/|x| a pair within 16 u^2 of itself; the two terms of the difference lie a factor of two
// apart at least). Larger arguments never come here: their arc tangent rounds to pi/2's double.
bool AtanOf(double x, DD& y) {
    const double ax = std::fabs(x);
    if (!(ax < 0x1p60)) return false;
    const DD v = ax <= 1.0 ? AtanKernel(DD{ax, 0.0})
                           : Add(DD{kHalfPiHi, kHalfPiLo}, Neg(AtanKernel(Div(DD{1.0, 0.0}, DD{ax, 0.0}))));
    y = x < 0 ? Neg(v) : v;
    return true;
}

}  // namespace

// atan x for |x| <= 1: the angle halved four times, atan z = 2 atan(z / (1 + sqrt(1 + z^2))),
// brings z below tan(pi/64) < 0.05, where the series z - z^3/3 + ... gains 8.6 bits a term; beyond
// 1, pi/2 - atan(1/|x|), whose terms lie a factor of two apart at least. Every step is good to a
// few units of 2^-508 and atan passes relative errors on undiminished at most.
BigFloat BigAtan(const BigFloat& x) {
    if (x.IsZero()) return x;
    const BigFloat one = BigFloat::FromInteger(1);
    if (BigFloat::LessInMagnitude(one, x)) {
        const BigFloat inner = BigAtan(x.Abs().Reciprocal());
        const BigFloat result = BigHalfPi() - inner;
        return x.IsNegative() ? -result : result;
    }
    BigFloat z = x.Abs();
    int halvings = 0;
    if (z.Exponent() > -20) {
        for (; halvings < 4; ++halvings) z = z / (one + (one + z * z).Sqrt());
    }
    const BigFloat sum = (z * OddPowerSeries(-(z * z))).Scaled(halvings);
    return x.IsNegative() ? -sum : sum;
}

namespace quick {

bool Atan(double x, DD& y) {
#if TARVIK_CRMATH_FMA_BUILD
    if (UseFmaBuild()) return isa::fma::FastAtanStage(x, y);
#endif
    return isa::portable::FastAtanStage(x, y);
}

}  // namespace quick

namespace accurate {

bool Atan(double x, DD& y) { return AtanOf(x, y); }

}  // namespace accurate

namespace exact {

double Atan(double x) { return Rounded(BigAtan(BigFloat::FromDouble(x))); }

}  // namespace exact

double AtanAfterFastStage(double x) { return AfterFirstStage(x, accurate::Atan, exact::Atan); }

double AtanBeyondFastStage(double x) {
    if (std::isnan(x)) return x + x;
    // From 2^60 on, atan x = pi/2 - 1/x + ... lies between pi/2's double and pi/2, less than half a
    // unit of that double's last place away (pi/2 exceeds it by 6.1e-17, the half unit is 1.1e-16):
    // the infinities among them. No division is made, so no flag is raised.
    if (std::fabs(x) >= 0x1p60) return x < 0 ? -kHalfPiHi : kHalfPiHi;
    return x;  // |x| < 2^-27: x - x^3/3 lies within half a unit of x's last place
}

double Atan(double x) {
#if TARVIK_CRMATH_FMA_BUILD
    if (UseFmaBuild()) return isa::fma::FastAtan(x);
#endif
    return isa::portable::FastAtan(x);
}

}  // namespace tarvik::crmath
