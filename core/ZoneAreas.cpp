// The quantities derived from the zone area: the band between two parallels, the cell of a
// latitude-longitude grid, the authalic latitude and its inverse, the latitude of a zone area.
//
// Each is evaluated with the exact path's 512-bit numbers by forms that cancel nothing: a
// difference z(phi2) - z(phi1) of two nearby values would keep only the digits in which they
// differ (the band between 60 and 60.0001 degrees some 11 of 17 as doubles), so the difference is
// never formed. With F(u) = u / (1 - e^2 u^2) + atanh(e u) / e, z = pi b^2 F(sin phi), and
//   F(u2) - F(u1) = (u2 - u1) [(1 + e^2 u1 u2) / ((1 - e^2 u1^2)(1 - e^2 u2^2))
//                              + A(t^2) / (1 - e^2 u1 u2)],
//   t = e (u2 - u1) / (1 - e^2 u1 u2),  A(s) = atanh(sqrt s) / sqrt s = sum s^n / (2n + 1),
// (the first term the divided difference of the rational part, the second atanh(e u2) - atanh(e u1)
// = atanh(t) divided by e), where, with the half sum m = (phi1 + phi2)/2 and half difference
// h = (phi2 - phi1)/2 of the latitudes in degrees (exact as 512-bit numbers),
//   u2 - u1 = 2 cos m sin h,
//   1 + e^2 u1 u2 = (1 - e^2) + e^2 (cos^2 h + sin^2 m),
//   1 - e^2 u1 u2 = (1 - e^2) + e^2 (sin^2 h + cos^2 m),
//   1 - e^2 u^2 = cos^2 phi + (1 - e^2) sin^2 phi:
// sums of positive terms only, for every flattening, across the equator and up to the poles.
// Where t exceeds 1/2 (a flattening far from the Earth's, e above 0.27), atanh(e u2) - atanh(e u1)
// is taken as the difference of the two logarithms log((1 + e|u|)^2 / (1 - e^2 u^2)) / 2, which
// differ by at least 2 atanh(1/2) = 1.1 and are each below 2 atanh(e) + 1: a cancellation of at most
// 2^7 however near e comes to 1 (for 1 - e^2 down to 2^-120).
//
// The error: every operation of the 512-bit numbers is within 2^-508 of its value, and sin, cos,
// atan and log within 2^-500 (their series run until a term falls below 2^-530 of the sum). The
// band takes sin and cos of four angles, a dozen operations on them and the series of A, all sums
// of positive terms (whose relative errors are at most the largest of their parts'), A(s) with
// s <= 1/4 following s's error at most once (s A'(s) / A(s) <= 1/3): the band's relative error is
// below 64 2^-500 = 2^-494, and with the 2^7 of the logarithms' difference below 2^-487. The
// quantities built on the band (its cell, the authalic latitude, a zone of the inverse) take a few
// dozen more operations, an arc tangent and a square root: below 2^-484. kErrorBits is 480. The
// hardest arguments of functions like these lie some 2^-120 from a midpoint, far beyond that.
//
// The inverses (the latitude of an authalic latitude or of a zone area) are found by Newton's
// iteration on the monotonic forward function g, in a bracket that bisection keeps, to some 100
// bits; the rounding is then decided by comparing the target with g at the midpoints beside the
// candidate (between the candidate double and its neighbours, or between the candidate text and the
// texts one unit of its last digit away): as g increases, the exact latitude lies below the lower
// midpoint exactly where the target lies below g there. Each comparison is decided where the two
// differ by more than g's error, 2^-480 relatively (2^-470 is taken); the midpoint itself, a
// decimal made binary, is within 2^-508 of its value, which moves g by at most twice that (x g'/g
// is at most 1 for z and about 1 for the authalic latitude). A target that lies on g of a midpoint
// exactly would be a rational value of a transcendental function: only the limits 0 and the pole
// are, and they are decided before any evaluation.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "core/CorrectlyRounded.h"
#include "core/ZoneCalculation.h"
#include "core/ZoneConstants.h"
#include "core/crmath/BigFloat.h"
#include "core/crmath/Kernels.h"
#include "core/crmath/Stages.h"

namespace tarvik {

using crmath::BigFloat;
using Constants = ZoneCalculation::Constants;

namespace {

constexpr int kErrorBits = 480;
constexpr int kComparisonBits = 470;

std::string Shown(double x) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", x);
    return text;
}

// NaN is tested first: an ordered comparison with it would raise the invalid-operation flag.
void CheckLatitude(double phi, const char* name) {
    if (std::isnan(phi) || std::fabs(phi) > 90.0) {
        throw std::invalid_argument(std::string(name) + " " + Shown(phi) + " is beyond the poles (-90 to 90)");
    }
}

BigFloat One() { return BigFloat::FromInteger(1); }

// a < b (-1), a > b (1), or 0 where they lie within 2^-bits of b of each other.
int Compare(const BigFloat& a, const BigFloat& b, int bits) {
    const BigFloat d = a - b;
    if (d.IsZero()) return 0;
    const BigFloat& scale = b.IsZero() ? a : b;
    if (d.Exponent() < scale.Exponent() - bits) return 0;
    return d.IsNegative() ? -1 : 1;
}

// sin and cos of an angle of at most 90 degrees in magnitude, reduced in degrees first: from 45
// degrees on, of the complement 90 - |d|, exact for the latitudes here (multiples of 2^-1075 near
// 90). The degree-to-radian product adds 2^-508.
void SinCosDegrees(const Constants& c, const BigFloat& d, BigFloat& sine, BigFloat& cosine) {
    const BigFloat a = d.Abs();
    const bool complement = BigFloat::LessInMagnitude(BigFloat::FromInteger(45), a);
    const BigFloat r = (complement ? BigFloat::FromInteger(90) - a : a) * c.degree;
    BigFloat s, co = One();
    if (!r.IsZero()) crmath::BigSinCos(r, s, co);
    sine = complement ? co : s;
    cosine = complement ? s : co;
    if (d.IsNegative()) sine = -sine;
}

// log((1 + e|u|)^2 / (1 - e^2 u^2)) / 2 = atanh(e |u|), with q = 1 - e^2 u^2 formed without
// cancellation; signed like u.
BigFloat AtanhOf(const Constants& c, const BigFloat& u, const BigFloat& q) {
    const BigFloat onePlus = One() + c.e * u.Abs();
    const BigFloat value = crmath::BigLog(onePlus * onePlus / q).Scaled(-1);
    return u.IsNegative() ? -value : value;
}

// The parts of one latitude that the forms take.
struct Parallel {
    BigFloat u, cosine, q;  // sin phi, cos phi, 1 - e^2 sin^2 phi
};

Parallel ParallelAt(const Constants& c, const BigFloat& phi) {
    Parallel p;
    SinCosDegrees(c, phi, p.u, p.cosine);
    p.q = p.cosine * p.cosine + c.n1 * p.u * p.u;
    return p;
}

// F(u2) - F(u1) = (z(phi2) - z(phi1)) / (pi b^2) for latitudes in degrees, |phi| <= 90.
BigFloat BandOverK(const Constants& c, const BigFloat& phi1, const BigFloat& phi2) {
    const BigFloat m = (phi1 + phi2).Scaled(-1);
    const BigFloat h = (phi2 - phi1).Scaled(-1);
    if (h.IsZero()) return h.Abs();
    const Parallel p1 = ParallelAt(c, phi1);
    const Parallel p2 = ParallelAt(c, phi2);
    BigFloat sm, cm, sh, ch;
    SinCosDegrees(c, m, sm, cm);
    SinCosDegrees(c, h, sh, ch);
    const BigFloat du = (cm * sh).Scaled(1);
    const BigFloat plus = c.n1 + c.e2 * (ch * ch + sm * sm);
    const BigFloat minus = c.n1 + c.e2 * (sh * sh + cm * cm);
    const BigFloat rational = plus / (p1.q * p2.q);
    const BigFloat t = c.e * du / minus;
    if (t.Exponent() <= -1) {  // |t| < 1/2
        return du * (rational + crmath::OddPowerSeries(t * t) / minus);
    }
    return du * rational + (AtanhOf(c, p2.u, p2.q) - AtanhOf(c, p1.u, p1.q)) / c.e;
}

BigFloat Degrees(double x) { return BigFloat::FromDouble(x); }

// The authalic latitude of 0 < phi < 90 (degrees) and, on request, its derivative: with
// S = F(u) and C = F(1) - F(u) (the band up to the pole), sin xi = S / F(1) and
// cos xi = sqrt(C (F(1) + S)) / F(1), so tan xi = S / sqrt(C (F(1) + S)), and
// d xi / d phi = F'(u) cos phi / (F(1) cos xi) with F'(u) = 2 / (1 - e^2 u^2)^2.
BigFloat AuthalicAt(const Constants& c, const BigFloat& phi, BigFloat* derivative = nullptr) {
    const BigFloat s = BandOverK(c, BigFloat(), phi);
    const BigFloat rest = BandOverK(c, phi, BigFloat::FromInteger(90));
    const BigFloat root = (rest * (c.polar + s)).Sqrt();
    if (derivative) {
        const Parallel p = ParallelAt(c, phi);
        *derivative = (p.cosine / (p.q * p.q * root)).Scaled(1);
    }
    return crmath::BigAtan(s / root) * c.radian;
}

// z(phi) for 0 < phi <= 90 and, on request, dz/dphi per degree = pi b^2 2 cos phi / q^2 pi/180.
BigFloat ZoneAt(const Constants& c, const BigFloat& phi, BigFloat* derivative = nullptr) {
    if (derivative) {
        const Parallel p = ParallelAt(c, phi);
        *derivative = (c.k * c.degree * p.cosine / (p.q * p.q)).Scaled(1);
    }
    return c.k * BandOverK(c, BigFloat(), phi);
}

// The text of (integer) x 10^unit, integer of `digits` digits.
DecimalDigits TextOf(std::uint64_t integer, long unit, int digits) {
    DecimalDigits text;
    std::string written = std::to_string(integer);
    written.erase(written.find_last_not_of('0') + 1);
    text.digits = written;
    text.exponent = static_cast<int>(unit) + digits - 1;
    return text;
}

std::uint64_t PowerOfTenInteger(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// n 10^unit / 2.
BigFloat HalfOf(std::uint64_t n, long unit) {
    const BigFloat whole = BigFloat::FromInteger(n);
    const BigFloat value = unit >= 0 ? whole * BigFloat::PowerOfTen(static_cast<int>(unit))
                                     : whole / BigFloat::PowerOfTen(static_cast<int>(-unit));
    return value.Scaled(-1);
}

// The text of the x in (0, 90] rounded to `digits` digits, from the candidate `nearest`, a unit of
// its last digit from it at most: side(n, tens) tells where the midpoint n 10^tens / 2 lies against
// x (positive above, negative below, 0 where it cannot tell), and the candidate D 10^unit moves by a
// unit towards x until the midpoints beside it, (2D +- 1) 10^unit / 2 (the one below the smallest D
// of `digits` digits (20D - 1) 10^(unit - 1) / 2), enclose it. A midpoint beyond the pole lies
// above every latitude. False where a comparison cannot tell, or `attempts` moves do not settle it.
// The exact path and the quick one walk the same way, each with its own comparison.
template <typename Side>
bool WalkToText(const DecimalDigits& nearest, int digits, int attempts, const Side& side, DecimalDigits& text) {
    const std::uint64_t smallest = PowerOfTenInteger(digits - 1);
    const std::uint64_t limit = PowerOfTenInteger(digits);
    std::uint64_t D = 0;
    for (int i = 0; i < digits; ++i) {
        D = 10 * D + (i < static_cast<int>(nearest.digits.size()) ? static_cast<std::uint64_t>(nearest.digits[i] - '0') : 0);
    }
    long unit = nearest.exponent - digits + 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const int upper = side(2 * D + 1, unit);
        if (upper == 0) return false;
        if (upper < 0) {  // the exact latitude at or beyond the midpoint: rounded away from zero
            if (++D == limit) {
                D = smallest;
                ++unit;
            }
            continue;
        }
        const int lower = D == smallest ? side(20 * D - 1, unit - 1) : side(2 * D - 1, unit);
        if (lower == 0) return false;
        if (lower > 0) {
            if (D == smallest) {
                D = limit - 1;
                --unit;
            } else {
                --D;
            }
            continue;
        }
        text = TextOf(D, unit, digits);
        return true;
    }
    return false;
}

// The rounding of the x > 0 where g(x) = target, g increasing, from the approximation x0, decided
// at the midpoints beside the candidate (see the top of the file). Within [0, 90].
template <typename G>
ZoneValue RoundInverse(const G& g, const BigFloat& target, const BigFloat& x0, int digits) {
    ZoneValue result;
    // The double.
    double d = x0.ToDouble();
    bool decided = false;
    if (d == 0.0) d = std::numeric_limits<double>::denorm_min();
    for (int attempt = 0; attempt < 6 && !decided; ++attempt) {
        const double below = std::nextafter(d, 0.0);
        const double above = std::nextafter(d, 180.0);
        if (d < 90.0) {
            const int upper = Compare(g((Degrees(d) + Degrees(above)).Scaled(-1)), target, kComparisonBits);
            if (upper == 0) break;
            if (upper < 0) {
                d = above;
                continue;
            }
        }
        if (d > 0.0) {
            const int lower = Compare(g((Degrees(below) + Degrees(d)).Scaled(-1)), target, kComparisonBits);
            if (lower == 0) break;
            if (lower > 0) {
                d = below;
                continue;
            }
        }
        decided = true;
    }
    result.value = decided ? d : x0.ToDouble();
    if (digits <= 0) return result;

    // The text: the candidate D 10^unit, D of `digits` digits, and where the walk does not settle
    // it (g within the comparison's error of the target at a midpoint), the candidate itself.
    DecimalDigits nearest;
    x0.RoundToDecimal(digits, -1, nearest);
    const BigFloat ninety = BigFloat::FromInteger(90);
    const auto side = [&](std::uint64_t n, long tens) {
        const BigFloat midpoint = HalfOf(n, tens);
        return BigFloat::LessInMagnitude(ninety, midpoint) ? 1 : Compare(g(midpoint), target, kComparisonBits);
    };
    if (!WalkToText(nearest, digits, 6, side, result.text)) result.text = nearest;
    return result;
}

// Newton's iteration for g(x) = target, x in (0, 90), from the guess x (degrees), kept within
// the bracket [low, high] where g(low) < target < g(high); a step that would leave it bisects.
// Stops when a step is below 2^-110 of x: the approximation then holds some 200 bits.
template <typename G>
BigFloat Solve(const G& gWithDerivative, const BigFloat& target, const BigFloat& guess) {
    BigFloat low, high = BigFloat::FromInteger(90);
    BigFloat x = guess;
    for (int iteration = 0; iteration < 400; ++iteration) {
        BigFloat derivative;
        const BigFloat value = gWithDerivative(x, &derivative);
        const BigFloat difference = value - target;
        if (difference.IsZero()) return x;
        if (difference.IsNegative()) {
            low = x;
        } else {
            high = x;
        }
        BigFloat next;
        bool inside = !derivative.IsZero() && !derivative.IsNegative();
        if (inside) {
            next = x - difference / derivative;
            inside = BigFloat::LessInMagnitude(low, next) && BigFloat::LessInMagnitude(next, high);
        }
        if (!inside) next = (low + high).Scaled(-1);
        const BigFloat step = next - x;
        x = next;
        if (step.IsZero() || step.Exponent() < x.Exponent() - 110) break;
    }
    return x;
}

// A first latitude for the authalic latitude xi (degrees, in (0, 90)): the series of the inverse
// in e^2 to its third order (a guess for Newton's iteration, whose outcome does not depend on it);
// where that leaves the normal doubles or the range, the linear one, xi F(1)/2, which is also the
// limit near the equator.
BigFloat GuessFromAuthalic(const Constants& c, double xiDegrees, const BigFloat& xiLinear) {
    const double e2 = c.e2Pair.hi;
    const double xi = xiDegrees * (3.141592653589793 / 180.0);
    const double e4 = e2 * e2, e6 = e4 * e2;
    // The computation's own sines (the C library's round differently on each platform), and
    // products with the coefficients rather than quotients: a compiler that packs these into vector
    // divisions fills the lanes left over with 0 / 0, which raises the invalid-operation flag.
    constexpr double k1 = 1.0 / 3, k2 = 31.0 / 180, k3 = 517.0 / 5040, k4 = 23.0 / 360, k5 = 251.0 / 3780, k6 = 761.0 / 45360;
    const double phi = xi + (k1 * e2 + k2 * e4 + k3 * e6) * crmath::Sin(2 * xi) + (k4 * e4 + k5 * e6) * crmath::Sin(4 * xi) +
                       (k6 * e6) * crmath::Sin(6 * xi);
    const double degrees = phi * (180.0 / 3.141592653589793);
    if (std::isnormal(degrees) && degrees > 1e-100 && degrees < 90.0) return Degrees(degrees);
    const BigFloat linear = (xiLinear * c.polar).Scaled(-1);
    return BigFloat::LessInMagnitude(linear, BigFloat::FromInteger(90)) ? linear : BigFloat::FromInteger(45);
}

// The authalic latitude in radians of a zone's share of the half surface, sin xi = share, with
// rest = 1 - share formed without cancellation: atan(share / cos xi), cos xi = sqrt(rest (2 - rest)).
// A first guess only.
double AuthalicOfShare(double share, double rest) {
    const double cosine = std::sqrt(rest * (2.0 - rest));
    return cosine > 0.0 ? crmath::Atan(share / cosine) : 1.5707963267948966;
}

ZoneValue Rounded(const BigFloat& value, int digits) {
    ZoneValue result;
    if (!value.RoundToDouble(kErrorBits, result.value)) result.value = value.ToDouble();
    if (digits > 0 && !value.RoundToDecimal(digits, kErrorBits, result.text)) value.RoundToDecimal(digits, -1, result.text);
    return result;
}

ZoneValue Negated(ZoneValue value, bool negative) {
    if (negative) {
        value.value = -value.value;
        value.text.negative = !value.text.negative;
    }
    return value;
}

ZoneValue Exactly(double value, int digits) {
    ZoneValue result;
    result.value = value;
    if (digits > 0) result.text = DecimalDigits::OfDouble(value, digits);
    return result;
}


// The quick evaluations, in pair arithmetic (DoubleDouble.h's bounds: Add 3 u^2 of the operands'
// magnitudes, Mul 8 u^2, Div 16 u^2), for the Earth's ellipsoids (the quick evaluation of psi and
// z applies: e^2 <= 0.011) and latitudes that are 0 or at least 2^-400 degrees in magnitude (so
// that no product of the forms below comes near the subnormal range, where the pairs' exact
// products fail). Where a bound does not decide a rounding, the exact evaluation above takes over.
//
// Angles in degrees are pairs, each with its complement 90 - |angle| formed from the latitudes'
// own complements, never from the angle: the complement of a latitude, 90 - phi, is
// (90 - phi.hi) exactly (a pair of TwoSum) plus -phi.lo, within 3 u^2 of itself; a half sum's is
// the half sum of the two complements, a sum of positive terms (3 u^2 more). So near the pole, where
// cos is small, its angle is as good as near the equator: sin and cos come from the accurate kernel
// of the angle or of the complement, whichever is at most 45 degrees, after the product with
// pi/180 (8 u^2, passed on at most once): each within 2^-81 + 2^-100 < 2^-80.98 of itself.
//
// The band's form is the exact path's, and every factor a sum or product of positive terms, whose
// relative error is at most the largest of its parts' plus the operation's own: u2 - u1 = 2 cos m
// sin h within 2^-79.98; 1 - e^2 u^2, 1 + e^2 u1 u2, 1 - e^2 u1 u2 within 2^-79.9 (the squares double
// the sines' errors); the rational part, a quotient of three of these, within 2^-78.3; s = t^2 =
// e^2 (u2 - u1)^2 / (1 - e^2 u1 u2)^2 within 2^-77.9, which A(s) (24 terms in Horner's scheme, s <=
// 0.044, the first term left out below 2^-108, each step 11 u^2) passes on reduced by s A'/A <= 1/68;
// A / (1 - e^2 u1 u2) within 2^-79.8; their sum within 2^-78.3, the product with u2 - u1 within
// 2^-77.6, and with pi b^2 (a pair within 2^-106) within 2^-77.5. kBandBound is 2^-75.
//
// The authalic latitude: S = F(u) and C = F(1) - F(u) from the band's form (2^-77.5 each), F(1) + S
// (2^-77.5), the square root of C (F(1) + S) (half the product's error, 2^-77.5, and the root's
// own, below 4 u^2), y = S / root within 2^-76.4. atan y is atan(y.hi) from the accurate arc
// tangent (within 2^-74 of itself), plus y.lo / (1 + y.hi^2) (the first-order term; the second
// is below u^2 |atan y|), and the arc tangent passes y's relative error on at most once
// (y / ((1 + y^2) atan y) <= 1): within 2^-73.6, in degrees (8 u^2 and 180/pi's pair) 2^-73.5.
// kAuthalicBound is 2^-72.
namespace quick {

using crmath::Add;
using crmath::DD;
using crmath::Div;
using crmath::Mul;
using crmath::Neg;
using crmath::TwoSum;

constexpr double kBandBound = 0x1p-75;
constexpr double kAuthalicBound = 0x1p-72;
constexpr double kSmallestDegrees = 0x1p-400;

bool Applies(const Constants& c, double x) {
    return c.quick && (x == 0.0 || std::fabs(x) >= kSmallestDegrees);
}

DD Half(DD x) { return {0.5 * x.hi, 0.5 * x.lo}; }
DD Twice(DD x) { return {2.0 * x.hi, 2.0 * x.lo}; }
DD Complement(DD a) { return Add(TwoSum(90.0, -a.hi), -a.lo); }

struct SinCos {
    DD s, c;
};

// sin and cos of the angle of magnitude `value` (degrees, at most 90) and complement 90 - value,
// the sine negative where `negative` is.
SinCos Of(const Constants& c, DD value, DD complement, bool negative) {
    const bool useComplement = value.hi > 45.0;
    const DD a = useComplement ? complement : value;
    DD s{0.0, 0.0}, co{1.0, 0.0};
    if (a.hi != 0.0) crmath::SinCosKernel(Mul(a, c.degreePair), s, co);
    SinCos r = useComplement ? SinCos{co, s} : SinCos{s, co};
    if (negative) r.s = Neg(r.s);
    return r;
}

SinCos OfLatitude(const Constants& c, DD phi) {
    const bool negative = phi.hi < 0.0;
    const DD a = negative ? Neg(phi) : phi;
    return Of(c, a, Complement(a), negative);
}

// Of the half sum (a + b)/2 of two latitudes.
SinCos OfHalfSum(const Constants& c, DD a, DD b) {
    DD v = Half(Add(a, b));
    const bool negative = v.hi < 0.0;
    if (negative) {
        a = Neg(a);
        b = Neg(b);
        v = Neg(v);
    }
    return Of(c, v, Half(Add(Complement(a), Complement(b))), negative);
}

DD Square(DD x) { return Mul(x, x); }

// 1 / (2n + 1) as pairs, for A's series.
struct Reciprocals {
    DD value[24];
    Reciprocals() {
        for (int n = 0; n < 24; ++n) {
            const double d = 2.0 * n + 1.0;
            const double hi = 1.0 / d;
            const DD p = crmath::TwoProd(hi, d);
            value[n] = {hi, ((1.0 - p.hi) - p.lo) / d};
        }
    }
};

DD AtanhSeries(DD s) {
    static const Reciprocals reciprocals;
    DD sum = reciprocals.value[23];
    for (int n = 22; n >= 0; --n) sum = Add(Mul(sum, s), reciprocals.value[n]);
    return sum;
}

// F(u2) - F(u1), within 2^-77.6 of itself (see above); latitudes of at most 90 in magnitude.
DD BandOverK(const Constants& c, DD phi1, DD phi2) {
    const SinCos p1 = OfLatitude(c, phi1);
    const SinCos p2 = OfLatitude(c, phi2);
    const SinCos m = OfHalfSum(c, phi1, phi2);
    const SinCos h = OfHalfSum(c, phi2, Neg(phi1));
    const DD du = Twice(Mul(m.c, h.s));
    const DD q1 = Add(Square(p1.c), Mul(c.n1Pair, Square(p1.s)));
    const DD q2 = Add(Square(p2.c), Mul(c.n1Pair, Square(p2.s)));
    const DD plus = Add(c.n1Pair, Mul(c.e2Pair, Add(Square(h.c), Square(m.s))));
    const DD minus = Add(c.n1Pair, Mul(c.e2Pair, Add(Square(h.s), Square(m.c))));
    const DD rational = Div(plus, Mul(q1, q2));
    const DD s = Div(Mul(c.e2Pair, Square(du)), Square(minus));
    return Mul(du, Add(rational, Div(AtanhSeries(s), minus)));
}

// 2 cos phi / (1 - e^2 sin^2 phi)^2 in double: F'(u) cos phi, for Newton's steps.
double Slope(const Constants& c, DD phi) {
    const SinCos p = OfLatitude(c, phi);
    const double q = p.c.hi * p.c.hi + c.n1Pair.hi * p.s.hi * p.s.hi;
    return 2.0 * p.c.hi / (q * q);
}

// The authalic latitude in degrees of 0 < phi < 90 (a pair), within 2^-73.5 of itself; false
// where the accurate arc tangent does not apply. With the derivative d xi / d phi in double, on
// request.
bool Authalic(const Constants& c, DD phi, DD& xi, double* derivative = nullptr) {
    const DD s = BandOverK(c, DD{0.0, 0.0}, phi);
    const DD rest = BandOverK(c, phi, DD{90.0, 0.0});
    const DD product = Mul(rest, Add(c.polarPair, s));
    const double root0 = std::sqrt(product.hi);
    const DD p = crmath::TwoProd(root0, root0);
    const DD root = crmath::FastTwoSum(root0, (((product.hi - p.hi) - p.lo) + product.lo) / (2.0 * root0));
    const DD y = Div(s, root);
    crmath::DD a;
    if (!crmath::accurate::Atan(y.hi, a)) return false;
    const DD radians = Add(DD{a.hi, a.lo}, y.lo / (1.0 + y.hi * y.hi));
    xi = Mul(radians, c.radianPair);
    if (derivative) *derivative = Slope(c, phi) / root.hi;
    return true;
}

// Whether the target T > 0 lies below (-1) or above (1) g at x, or 0 where the bound leaves it open.
int Compare(DD g, double target, double bound) {
    const DD d = Add(g, -target);
    const double tolerance = std::fabs(target) * bound;
    if (std::fabs(d.hi) <= tolerance) return 0;
    return d.hi > 0.0 ? 1 : -1;
}

// The double and the text of the x in (0, 90] where g(x) = target, g increasing (given as a
// function of pairs that returns false where it cannot tell), from the approximation x0: the
// exact path's RoundInverse in pairs. False where any comparison is undecided (g within
// `bound` of the target): the exact path decides then.
template <typename G>
bool RoundInverse(const G& g, double target, DD x0, int digits, double bound, ZoneValue& result) {
    const auto compare = [&](DD x, int& order) {
        DD value;
        if (!g(x, value)) return false;
        order = Compare(value, target, bound);
        return order != 0;
    };
    double d = x0.hi + x0.lo;
    if (!(d > 0.0)) return false;
    bool decided = false;
    for (int attempt = 0; attempt < 4 && !decided; ++attempt) {
        int order;
        const double above = std::nextafter(d, 180.0);
        if (d < 90.0) {
            if (!compare(Half(TwoSum(d, above)), order)) return false;
            if (order < 0) {
                d = above;
                continue;
            }
        }
        const double below = std::nextafter(d, 0.0);
        if (below == 0.0) return false;  // the subnormals' midpoints: the exact path
        if (!compare(Half(TwoSum(below, d)), order)) return false;
        if (order > 0) {
            d = below;
            continue;
        }
        decided = true;
    }
    if (!decided) return false;
    result.value = d;
    if (digits <= 0) return true;
    if (!DecimalDigits::RoundPair(x0.hi, x0.lo, 0x1p-100, digits, result.text) &&
        !DecimalDigits::RoundPair(x0.hi, x0.lo, 0.0, digits, result.text)) {
        return false;
    }
    // The midpoints beside the candidate, n 10^tens / 2 as pairs: with |tens| <= 22 the power of
    // ten is a double, and the midpoint within 16 u^2 of itself, which moves g by at most as much
    // (x g'/g <= 1 for these functions); bound covers that.
    const auto side = [&](std::uint64_t n, long tens) {
        if (tens < -22 || tens > 22) return 0;
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double whole = static_cast<double>(n);  // exact: n < 2^53
        const DD m = Half(tens >= 0 ? crmath::TwoProd(whole, kPowers[tens]) : Div(DD{whole, 0.0}, DD{kPowers[-tens], 0.0}));
        if (m.hi > 90.0) return 1;
        int order;
        return compare(m, order) ? order : 0;
    };
    const DecimalDigits nearest = result.text;
    return WalkToText(nearest, digits, 4, side, result.text);
}

// Newton's iteration in pairs from the guess x (degrees), three steps at most: each gains what the
// derivative's double leaves (some 50 bits) until g's own error stops it. The outcome is only
// the candidate; the comparisons decide.
template <typename G>
DD Solve(const G& gWithDerivative, double target, DD x) {
    for (int iteration = 0; iteration < 4; ++iteration) {
        DD value;
        double derivative;
        if (!gWithDerivative(x, value, derivative) || !(derivative > 0.0)) break;
        const DD difference = Add(value, -target);
        const DD next = Add(x, -(difference.hi / derivative));
        if (!(next.hi > 0.0 && next.hi < 90.0)) break;
        x = next;
    }
    return x;
}

bool Rounded(DD value, int digits, double bound, ZoneValue& result) {
    if (!crmath::RoundSurely(value, bound, result.value)) return false;
    return digits <= 0 || DecimalDigits::RoundPair(value.hi, value.lo, bound, digits, result.text);
}

}  // namespace quick
}  // namespace

BigFloat PolarZone(const Constants& c) { return BandOverK(c, BigFloat(), BigFloat::FromInteger(90)); }

ZoneValue ZoneCalculation::BandArea(double phi1, double phi2, int digits) const {
    CheckLatitude(phi1, "the latitude");
    CheckLatitude(phi2, "the latitude");
    const Constants& c = *constants_;
    if (phi1 == phi2) return Exactly(0.0, digits);
    if (quick::Applies(c, phi1) && quick::Applies(c, phi2)) {
        const crmath::DD band = crmath::Mul(quick::BandOverK(c, {phi1, 0.0}, {phi2, 0.0}), c.kPair);
        // The sign: the band's, as u2 - u1's.
        const bool negative = band.hi < 0.0;
        ZoneValue result;
        if (quick::Rounded(negative ? crmath::Neg(band) : band, digits, quick::kBandBound, result)) return Negated(result, negative);
    }
    return Rounded(c.k * BandOverK(c, Degrees(phi1), Degrees(phi2)), digits);
}

ZoneValue ZoneCalculation::CellArea(double phi1, double phi2, double lambda1, double lambda2, int digits) const {
    CheckLatitude(phi1, "the latitude");
    CheckLatitude(phi2, "the latitude");
    // lambda2 - lambda1 = width.hi + width.lo exactly. Longitudes from 2^1000 on (and infinities
    // and NaN, tested before any comparison raises a flag) make no cell: two of them differ by 0 or
    // by far more than 360, and their difference could overflow.
    const bool usable = std::isfinite(lambda1) && std::isfinite(lambda2) && std::fabs(lambda1) < 0x1p1000 &&
                        std::fabs(lambda2) < 0x1p1000;
    const crmath::DD width = usable ? crmath::TwoSum(lambda2, -lambda1) : crmath::DD{0.0, 0.0};
    const bool inRange = usable && width.hi > 0.0 && (width.hi < 360.0 || (width.hi == 360.0 && width.lo <= 0.0));
    if (!inRange) {
        throw std::invalid_argument("the cell from longitude " + Shown(lambda1) + " to " + Shown(lambda2) +
                                    " is no cell: the east longitude must exceed the west by more than 0 and at most 360");
    }
    const Constants& c = *constants_;
    if (phi1 == phi2) return Exactly(0.0, digits);
    // The pair arithmetic's bounds are relative only while its products' error terms stay in the
    // normal range: a width or a cell below 2^-900 (a subnormal width, a cell that rounds to the
    // subnormals) takes the exact path.
    if (quick::Applies(c, phi1) && quick::Applies(c, phi2) && width.hi >= 0x1p-900) {
        // The width over 360: within 16 u^2 (2^-102) of itself, which kBandBound covers.
        const crmath::DD share = crmath::Div(width, crmath::DD{360.0, 0.0});
        const crmath::DD cell = crmath::Mul(crmath::Mul(quick::BandOverK(c, {phi1, 0.0}, {phi2, 0.0}), c.kPair), share);
        const bool negative = cell.hi < 0.0;
        ZoneValue result;
        if (std::fabs(cell.hi) >= 0x1p-900 &&
            quick::Rounded(negative ? crmath::Neg(cell) : cell, digits, quick::kBandBound, result)) {
            return Negated(result, negative);
        }
    }
    const BigFloat share = (BigFloat::FromDouble(width.hi) + BigFloat::FromDouble(width.lo)).DividedBy(360);
    return Rounded(c.k * BandOverK(c, Degrees(phi1), Degrees(phi2)) * share, digits);
}

ZoneValue ZoneCalculation::AuthalicLatitude(double phi, int digits) const {
    CheckLatitude(phi, "the latitude");
    const double p = std::fabs(phi);
    // The limits 0 and 90 are exact.
    if (p == 0.0 || p == 90.0) return Exactly(phi, digits);
    const Constants& c = *constants_;
    if (quick::Applies(c, p)) {
        crmath::DD xi;
        ZoneValue result;
        if (quick::Authalic(c, {p, 0.0}, xi) && quick::Rounded(xi, digits, quick::kAuthalicBound, result)) {
            return Negated(result, phi < 0);
        }
    }
    return Negated(Rounded(AuthalicAt(c, Degrees(p)), digits), phi < 0);
}

ZoneValue ZoneCalculation::InverseAuthalicLatitude(double xi, int digits) const {
    CheckLatitude(xi, "the authalic latitude");
    const double p = std::fabs(xi);
    if (p == 0.0 || p == 90.0) return Exactly(xi, digits);
    const Constants& c = *constants_;
    if (quick::Applies(c, p)) {
        // g and the comparisons' bound: twice the authalic latitude's (its error, and the midpoint's
        // and the target's own rounding in the comparison).
        auto g = [&c](crmath::DD x, crmath::DD& value) { return quick::Authalic(c, x, value); };
        auto gWithDerivative = [&c](crmath::DD x, crmath::DD& value, double& derivative) {
            return quick::Authalic(c, x, value, &derivative);
        };
        const BigFloat guess = GuessFromAuthalic(c, p, Degrees(p));
        const crmath::DD x0 = quick::Solve(gWithDerivative, p, NearestPair(guess));
        ZoneValue result;
        if (quick::RoundInverse(g, p, x0, digits, 2 * quick::kAuthalicBound, result)) return Negated(result, xi < 0);
    }
    const BigFloat target = Degrees(p);
    auto g = [&c](const BigFloat& x, BigFloat* derivative) { return AuthalicAt(c, x, derivative); };
    const BigFloat x0 = Solve(g, target, GuessFromAuthalic(c, p, target));
    return Negated(RoundInverse([&c](const BigFloat& x) { return AuthalicAt(c, x); }, target, x0, digits), xi < 0);
}

ZoneValue ZoneCalculation::LatitudeOfZoneArea(double z, int digits) const {
    const Constants& c = *constants_;
    const BigFloat polar = c.k * c.polar;
    const double p = std::fabs(z);
    // z(90) is transcendental, never a double: the comparison is decided at any precision that
    // tells the two apart, and the exact path's tells them apart by far.
    if (!(std::isfinite(z) && Compare(BigFloat::FromDouble(p), polar, kComparisonBits) < 0)) {
        throw std::invalid_argument("the zone area " + Shown(z) + " m^2 is beyond the pole's, " +
                                    Shown(polar.ToDouble()) + " m^2");
    }
    if (p == 0.0) return Exactly(z, digits);
    const BigFloat target = BigFloat::FromDouble(p);
    const auto linearGuess = [&]() { return (target / polar).Scaled(1) * c.radian; };
    if (quick::Applies(c, p)) {
        const double share0 = p / c.polarPair.hi / c.kPair.hi;
        const double rest0 = 1.0 - share0;
        const double xi0 = AuthalicOfShare(share0, rest0);
        auto g = [&c](crmath::DD x, crmath::DD& value) {
            value = crmath::Mul(quick::BandOverK(c, crmath::DD{0.0, 0.0}, x), c.kPair);
            return true;
        };
        auto gWithDerivative = [&c](crmath::DD x, crmath::DD& value, double& derivative) {
            value = crmath::Mul(quick::BandOverK(c, crmath::DD{0.0, 0.0}, x), c.kPair);
            derivative = c.kPair.hi * c.degreePair.hi * quick::Slope(c, x);
            return true;
        };
        // Near the pole z flattens and Newton's steps in double lose what z's error leaves: the
        // comparisons then find the candidate undecided or off, and the exact path takes over.
        const BigFloat guess = GuessFromAuthalic(c, xi0 * (180.0 / 3.141592653589793), linearGuess());
        const crmath::DD x0 = quick::Solve(gWithDerivative, p, NearestPair(guess));
        ZoneValue result;
        if (quick::RoundInverse(g, p, x0, digits, 2 * quick::kBandBound, result)) return Negated(result, z < 0);
    }
    // sin xi = z / z(90); near the pole the guess comes from the band that remains, 1 - sin xi.
    const double share = (target / polar).ToDouble();
    const double rest = ((polar - target) / polar).ToDouble();
    const double xi = AuthalicOfShare(share, rest);
    // The linear guess: xi in degrees is about 2 z / (pi b^2 F(1)) 180/pi.
    const BigFloat xiLinear = (target / polar).Scaled(1) * c.radian;
    const BigFloat guess = GuessFromAuthalic(c, xi * (180.0 / 3.141592653589793), xiLinear);
    auto g = [&c](const BigFloat& x, BigFloat* derivative) { return ZoneAt(c, x, derivative); };
    const BigFloat x0 = Solve(g, target, guess);
    return Negated(RoundInverse([&c](const BigFloat& x) { return ZoneAt(c, x); }, target, x0, digits), z < 0);
}

}  // namespace tarvik
