#include "core/ZoneCalculation.h"

#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/FloatingPointError.h"
#include "core/crmath/BigFloat.h"
#include "core/crmath/Bits.h"
#include "core/crmath/DoubleDouble.h"
#include "core/crmath/Kernels.h"
#include "core/crmath/Natural.h"
#include "core/crmath/Reduction.h"
#include "core/ZoneConstants.h"
#include "core/ZoneQuick.h"
#include "core/crmath/Isa.h"

namespace tarvik {

using crmath::Add;
using crmath::BigFloat;
using crmath::DD;
using crmath::Div;
using crmath::Mul;
using crmath::Natural;
using crmath::Neg;

namespace {

// The double nearest pi, which the adopted steps take for the angle beyond the poles.
constexpr double kPiDouble = 0x1.921fb54442d18p+1;

// The quick evaluation's error bounds (derived below, at 2^-71.8 and 2^-80.4) and where it applies.
constexpr double kPsiBound = 0x1p-70;
constexpr double kZoneBound = 0x1p-78;
constexpr double kLargestQuickE2 = 0.011;  // below 2^-6.5; the Earth's ellipsoids have 0.0067
constexpr double kSmallestQuickDegrees = 0x1p-400;

std::atomic<std::uint64_t> exactPathCalls{0};

// The pair nearest x; beyond the largest double (pi b^2 of an ellipsoid of a above some 7.6E153 m)
// its first part is infinite, and there is no second.
DD ToPair(const BigFloat& x) {
    const double hi = x.ToDouble();
    if (std::isinf(hi)) return {hi, 0.0};
    return {hi, (x - BigFloat::FromDouble(hi)).ToDouble()};
}

// A decimal text ("6377397.155") or one over it ("1/298.257222101").
BigFloat ReadDefinition(std::string_view text, bool inverse, const char* what) {
    BigFloat value;
    if (inverse && text.substr(0, 2) == "1/") {
        if (!BigFloat::FromDecimal(text.substr(2), value) || value.IsZero()) {
            throw std::invalid_argument(std::string(what) + " is no number");
        }
        return value.Reciprocal();
    }
    if (!BigFloat::FromDecimal(text, value)) throw std::invalid_argument(std::string(what) + " is no number");
    return value;
}

// f = top / bottom exactly, from its text as ReadDefinition reads it (a decimal, or one over one).
void FlatteningRatio(std::string_view text, Natural& top, Natural& bottom) {
    const bool inverse = text.substr(0, 2) == "1/";
    Natural digits;
    long scale = 0;
    Natural::FromDecimal(inverse ? text.substr(2) : text, digits, scale);
    top = scale >= 0 ? digits.TimesPowerOfTen(scale) : digits;  // f or 1/f = digits 10^scale
    bottom = scale >= 0 ? Natural(1) : Natural(1).TimesPowerOfTen(-scale);
    if (inverse) std::swap(top, bottom);
}

// The angle of a latitude as the evaluations take it: the latitude phi' within the poles is
// +-rho (complement false) or +-(pi/2 - rho) (complement true), 0 <= rho <= pi/4 (a few units of
// 2^-50 more beyond the poles), with the sign of `negative`.
struct Angle {
    bool complement = false;
    bool negative = false;
    // Within the poles: rho = alpha pi/180 for the double alpha (degrees, exact), and phi' in
    // degrees is the double p = |phi|. Beyond them: alpha is unused.
    bool degrees = true;
    double alpha = 0.0;
    double p = 0.0;
    double x = 0.0;  // beyond the poles: the angle in radians, as the adopted steps make it
};

}  // namespace


ZoneCalculation::ZoneCalculation(const EllipsoidDefinition& definition) : constants_(std::make_unique<Constants>()) {
    Constants& c = *constants_;
    const BigFloat a = ReadDefinition(definition.semiMajorAxis, false, "the semi-major axis");
    const BigFloat f = ReadDefinition(definition.flattening, true, "the flattening");
    if (a.IsNegative() || a.IsZero()) throw std::invalid_argument("the semi-major axis is not above 0");
    FlatteningRatio(definition.flattening, c.fTop, c.fBottom);
    if (c.fTop.IsZero() || !(c.fTop < c.fBottom)) throw std::invalid_argument("the flattening is not between 0 and 1");
    // 1 - f from the exact ratio: f itself, a rounded quotient, would lose to the subtraction what
    // it shares with 1 where f is near 1.
    const BigFloat oneMinusF = BigFloat::FromNatural(c.fBottom - c.fTop) / BigFloat::FromNatural(c.fBottom);
    const BigFloat b = a * oneMinusF;
    c.e2 = f * (BigFloat::FromInteger(2) - f);
    c.n1 = oneMinusF * oneMinusF;
    c.e = c.e2.Sqrt();
    c.k = crmath::BigPi() * b * b;
    c.degree = crmath::BigPi().DividedBy(180);
    c.radian = BigFloat::FromInteger(180) / crmath::BigPi();
    c.e2Pair = ToPair(c.e2);
    c.n1Pair = ToPair(c.n1);
    c.kPair = ToPair(c.k);
    c.degreePair = ToPair(c.degree);
    c.radianPair = ToPair(c.radian);
    c.halfPiPair = ToPair(crmath::BigHalfPi());
    for (int n = 0; n <= 4; ++n) {
        c.series[n] = ToPair(BigFloat::FromInteger(static_cast<std::uint64_t>(2 * n + 2)) /
                             BigFloat::FromInteger(static_cast<std::uint64_t>(2 * n + 1)));
    }
    c.polar = PolarZone(c);
    c.polarPair = ToPair(c.polar);
    c.quick = c.e2Pair.hi <= kLargestQuickE2 && c.kPair.hi > 0x1p-400 && c.kPair.hi < 0x1p400;
    c.first = {c.e2Pair, c.kPair, c.degreePair, c.radianPair, ToPair(BigFloat::FromInteger(6) / BigFloat::FromInteger(5)),
               c.series[1]};
    c.firstApplies = c.quick && c.e2Pair.hi <= zonequick::kLargestE2;
}

ZoneCalculation::~ZoneCalculation() = default;
ZoneCalculation::ZoneCalculation(const ZoneCalculation& other) : constants_(std::make_unique<Constants>(*other.constants_)) {}
ZoneCalculation& ZoneCalculation::operator=(const ZoneCalculation& other) {
    *constants_ = *other.constants_;
    return *this;
}

EllipsoidDefinition ZoneCalculation::BesselDefinition() { return {"6377397.155", "0.003342773182"}; }

const ZoneCalculation& ZoneCalculation::Bessel() {
    static const ZoneCalculation bessel(BesselDefinition());
    return bessel;
}

std::uint64_t ZoneCalculation::ExactPathCount() { return exactPathCalls.load(std::memory_order_relaxed); }

namespace {

// The quick evaluation, in pair arithmetic (DoubleDouble.h's bounds: Add 3 u^2 of the operands'
// magnitudes, Mul 8 u^2, Div 16 u^2), for e^2 <= 2^-6.5: |psi| in degrees and radians and |z|.
//
// sin rho and cos rho come from the accurate kernel (within 2^-81 each; rho itself is within
// 3 u^2 (degrees) or 2^-102.9 (the reduction) of its value, which passes on at most once). Then
// t = tan rho = S/C within 2^-80.2.
//
// psi = phi' - delta with tan delta = tan(phi' - psi) = e^2 t / (1 + (1 - e^2) t^2), and beyond the
// complement (phi' = pi/2 - rho, tan phi' = 1/t) e^2 t / (t^2 + 1 - e^2). Either way v = tan delta
// follows t's relative error at most once (d ln v / d ln t lies in [-1, 1]) and adds a few pair
// operations: within 2^-80.1. v <= e^2 / (2 sqrt(1 - e^2)) < 2^-7.49, so atan v = v (1 + ps) with
// ps = -v^2/3 + v^4/5 - ... - v^12/13 in double (|ps| <= 2^-16.56, error <= 16 u |ps|
// = 2^-65.6; the next term is below 2^-104): atan v within 2^-65.4 of itself. delta/psi <= e^2/(1 -
// e^2) <= 2^-6.48 (psi >= (1 - e^2) phi' on [0, pi/2]), so psi = phi' - delta, subtracted as pairs,
// is within 2^-65.4 2^-6.48 + 2^-104 < 2^-71.8 of itself, in degrees (phi' exact, delta times
// 180/pi as a pair) as in radians (phi' as pi/180 p or pi/2 - rho). kPsiBound is 2^-70.
//
// z = pi b^2 u P(w) with u = sin phi' (S or C), w = e^2 u^2 <= e^2 and
// P(w) = 1/(1 - w) + atanh(sqrt w)/sqrt w = sum of 2 (n + 1)/(2 n + 1) w^n >= 2. The first five
// terms are pairs in Horner's scheme (all terms positive: 5 (8 + 3) u^2 < 2^-100); the tail
// T = sum over n = 5..13 in double is within 18 u of itself, w^5 T <= 2^-32.5 1.11, so within
// 2^-81.2 of P's magnitude, and the terms from n = 14 on, left out, are below 2^-91. w's own error
// (2^-80) reaches P reduced by w P'/P <= 2^-7. So P within 2^-82.1, u within 2^-81, and their
// product with pi b^2 (a pair) within 2^-80.4 of z. kZoneBound is 2^-78.
struct QuickValues {
    DD psiDegrees, psiRadians, z;
};

QuickValues QuickEvaluation(const ZoneCalculation::Constants& c, const Angle& angle, DD rho) {
    DD s{0.0, 0.0}, cosine{1.0, 0.0};
    if (rho.hi != 0.0) crmath::SinCosKernel(rho, s, cosine);
    const DD t = Div(s, cosine);
    const DD t2 = Mul(t, t);
    const DD denominator = angle.complement ? Add(t2, c.n1Pair) : Add(Mul(t2, c.n1Pair), 1.0);
    const DD v = Div(Mul(t, c.e2Pair), denominator);
    const double vh = v.hi;
    const double v2 = vh * vh;
    const double ps =
        v2 * (-1.0 / 3 + v2 * (1.0 / 5 - v2 * (1.0 / 7 - v2 * (1.0 / 9 - v2 * (1.0 / 11 - v2 * (1.0 / 13))))));
    const DD delta = crmath::FastTwoSum(vh, v.lo + vh * ps);
    QuickValues values;
    if (angle.degrees) {
        // phi' in degrees is p exactly (p = 90 - alpha where complement); in radians pi/180 p.
        values.psiDegrees = Add(Neg(Mul(delta, c.radianPair)), angle.p);
        values.psiRadians = Add(Mul(c.degreePair, angle.p), Neg(delta));
    } else {
        const DD rhoDegrees = Mul(rho, c.radianPair);
        values.psiDegrees = angle.complement ? Add(Add(Neg(rhoDegrees), 90.0), Neg(Mul(delta, c.radianPair)))
                                             : Add(rhoDegrees, Neg(Mul(delta, c.radianPair)));
        values.psiRadians = angle.complement ? Add(Add(c.halfPiPair, Neg(rho)), Neg(delta)) : Add(rho, Neg(delta));
    }
    const DD sine = angle.complement ? cosine : s;
    const DD w = Mul(Mul(sine, sine), c.e2Pair);
    const double wh = w.hi;
    double tail = 28.0 / 27;  // 2 (n + 1)/(2 n + 1) for n = 13 down to 5
    for (int n = 12; n >= 5; --n) tail = (2.0 * n + 2) / (2.0 * n + 1) + wh * tail;
    DD sum = Add(c.series[4], Mul(w, DD{tail, 0.0}));
    for (int n = 3; n >= 0; --n) sum = Add(c.series[n], Mul(w, sum));
    values.z = Mul(Mul(sine, sum), c.kPair);
    return values;
}

// The exact evaluation, with 512-bit numbers: the same quantities by the direct forms, which cancel
// nothing for any flattening: psi = atan((1 - e^2) tan phi'), and
// z = pi b^2 (u / (1 - e^2 u^2) + atanh(e u)/e) with 1 - e^2 u^2 = cos^2 phi' + (1 - e^2) sin^2 phi',
// atanh(e u)/e = u sum w^n/(2n + 1) where e u <= 1/2, and log((1 + e u)^2 / (1 - e^2 u^2)) / (2e)
// beyond.
struct ExactValues {
    BigFloat psiDegrees, psiRadians, z;
};

ExactValues ExactEvaluation(const ZoneCalculation::Constants& c, const Angle& angle) {
    BigFloat rho;
    if (angle.degrees) {
        rho = c.degree * BigFloat::FromDouble(angle.alpha);
    } else {
        int quadrant;
        crmath::ReduceExact(angle.x, rho, quadrant);
        rho = rho.Abs();
    }
    BigFloat s, cosine;
    crmath::BigSinCos(rho, s, cosine);
    ExactValues values;
    if (rho.IsZero()) {
        values.psiRadians = angle.complement ? crmath::BigHalfPi() : rho;
    } else {
        const BigFloat t = s / cosine;
        values.psiRadians = crmath::BigAtan(angle.complement ? c.n1 / t : c.n1 * t);
    }
    values.psiDegrees = values.psiRadians * c.radian;
    const BigFloat& sine = angle.complement ? cosine : s;
    const BigFloat& other = angle.complement ? s : cosine;
    const BigFloat oneMinusW = other * other + c.n1 * sine * sine;
    const BigFloat y = c.e * sine;
    BigFloat atanhOverE;
    if (y.Exponent() <= -1) {  // e u < 1/2
        atanhOverE = sine * crmath::OddPowerSeries(y * y);
    } else {
        const BigFloat onePlusY = BigFloat::FromInteger(1) + y;
        atanhOverE = crmath::BigLog(onePlusY * onePlusY / oneMinusW).Scaled(-1) / c.e;
    }
    values.z = c.k * (sine / oneMinusW + atanhOverE);
    return values;
}

// Undecided only where the value lies within the exact path's error of a half (the hardest
// latitudes come some 10^-8 of a unit near one, against an error below 2^-430): the approximation's
// own rounding stands then.
DecimalDigits ExactText(const BigFloat& value, int digits) {
    DecimalDigits text;
    if (!value.RoundToDecimal(digits, BigFloat::kExactErrorBits, text)) value.RoundToDecimal(digits, -1, text);
    return text;
}

// psi in degrees where it lies on a midpoint's edge: its limit near the equator.
//
// psi - n phi = (180/pi) (atan(n tan x) - n x), with n = 1 - e^2 = (1 - f)^2 and x = phi pi/180 in
// (0, pi/2), is positive (its derivative in x, n (sec^2 x / (1 + n^2 tan^2 x) - 1), is, as n < 1),
// and about n (1 - n^2) x^3 / 3. Below some 2^-200 degrees the difference is smaller than the exact
// path's error, and psi lies as close to the rational number n phi as the approximation can tell.
// Where n is a ratio of short whole numbers (f = 0.0034, 0.25 or 1/300, but none of the Earth's
// standard ellipsoids, whose ratios have odd denominators beyond 53 bits) n phi can be a midpoint
// between two doubles exactly, or between two texts where the denominator holds many fives, and psi
// then lies just above it: the rounding is upwards. Where n phi is no midpoint, the midpoint that the
// approximation comes near is not a rational one of this kind, and the limit decides nothing.
class PsiLimit {
public:
    // f = top / bottom; phi > 0 the latitude within the poles.
    PsiLimit(const Natural& top, const Natural& bottom, double phi) {
        const Natural oneMinusF = bottom - top;  // times bottom
        int twos;
        const std::uint64_t m = crmath::IntegerMantissa(phi, twos);
        twos_ = twos;
        numerator_ = oneMinusF * oneMinusF * Natural(m);
        denominator_ = bottom * bottom;
    }

    // The double nearest psi, where its approximation lies within its error of a midpoint that n phi
    // is (the midpoint after the approximation's nearest double, or the one before it); false elsewhere.
    bool RoundToDouble(const BigFloat& approximation, double& result) const {
        const double nearest = approximation.ToDouble();
        const double below = std::nextafter(nearest, 0.0);
        const double above = std::nextafter(nearest, std::numeric_limits<double>::infinity());
        if (IsMidpoint(nearest, above)) {
            result = above;
            return true;
        }
        if (IsMidpoint(below, nearest)) {
            result = nearest;
            return true;
        }
        return false;
    }

    // The text of psi rounded to `digits` digits where its approximation lies within its error of a
    // midpoint that n phi is; false elsewhere.
    bool RoundToDecimal(const BigFloat& approximation, int digits, DecimalDigits& text) const {
        DecimalDigits nearest;
        approximation.RoundToDecimal(digits, -1, nearest);
        // nearest = d 10^unit with d of `digits` digits; the midpoints beside it are (2d - 1) 10^unit / 2
        // (where d is the smallest, (20 d - 1) 10^(unit - 1) / 2) and (2d + 1) 10^unit / 2.
        std::uint64_t d = 0;
        for (int i = 0; i < digits; ++i) {
            d = 10 * d + (i < static_cast<int>(nearest.digits.size()) ? static_cast<std::uint64_t>(nearest.digits[i] - '0') : 0);
        }
        const long unit = nearest.exponent - digits + 1;
        const bool smallest = nearest.digits == "1";
        if (smallest ? Equals(20 * d - 1, -1, unit - 1) : Equals(2 * d - 1, -1, unit)) {
            text = nearest;
            return true;
        }
        if (!Equals(2 * d + 1, -1, unit)) return false;
        text = nearest;
        std::string next = std::to_string(d + 1);
        if (next.size() > static_cast<std::size_t>(digits)) ++text.exponent;  // 10^digits
        next.erase(next.find_last_not_of('0') + 1);
        text.digits = next;
        return true;
    }

private:
    // Whether the midpoint of the neighbouring doubles 0 <= a < b is n phi.
    bool IsMidpoint(double a, double b) const {
        if (b == 0.0) return false;
        int ta, tb;
        const std::uint64_t mb = crmath::IntegerMantissa(b, tb);
        if (a == 0.0) return Equals(mb, tb - 1, 0);
        const std::uint64_t ma = crmath::IntegerMantissa(a, ta);
        // a and b share their scale or, across a power of two, b's is twice a's.
        return Equals(ma + (mb << (tb - ta)), ta - 1, 0);
    }

    // Whether n phi = w 2^twos 10^tens exactly.
    bool Equals(std::uint64_t w, long twos, long tens) const {
        Natural left = numerator_;
        Natural right = denominator_ * Natural(w);
        if (tens >= 0) {
            right = right.TimesPowerOfTen(tens);
        } else {
            left = left.TimesPowerOfTen(-tens);
        }
        if (twos_ >= twos) {
            left = left.Shifted(twos_ - twos);
        } else {
            right = right.Shifted(twos - twos_);
        }
        return left == right;
    }

    Natural numerator_, denominator_;  // n phi = numerator_ 2^twos_ / denominator_
    long twos_ = 0;
};

}  // namespace

DD NearestPair(const BigFloat& x) { return ToPair(x); }

namespace {

// The first stage's values, from its build for processors with fused multiply-add where this one
// has them.
zonequick::Values FirstStage(const zonequick::Constants& c, double p) {
#if TARVIK_CRMATH_FMA_BUILD
    if (crmath::UseFmaBuild()) return zonequick::fma::Evaluate(c, p);
#endif
    return zonequick::portable::Evaluate(c, p);
}

// Whether the bounds decide the three doubles and, for digits > 0, the two texts, which it then
// stores.
bool Decide(DD psiDegrees, DD psiRadians, DD z, double psiBound, double zoneBound, int digits, ZoneResult& result) {
    if (!crmath::RoundSurely(psiDegrees, psiBound, result.psiDegrees) ||
        !crmath::RoundSurely(psiRadians, psiBound, result.psi) || !crmath::RoundSurely(z, zoneBound, result.z)) {
        return false;
    }
    return digits <= 0 || (DecimalDigits::RoundPair(psiDegrees.hi, psiDegrees.lo, psiBound, digits, result.psiText) &&
                           DecimalDigits::RoundPair(z.hi, z.lo, zoneBound, digits, result.zText));
}

}  // namespace

ZoneResult ZoneCalculation::Calculate(double phi, int digits) const {
    const Constants& c = *constants_;
    using FPE = FloatingPointError;
    // NaN stays NaN through every step (a quiet NaN raises no flag), which would show a NaN as a
    // result: it fails where the adopted steps first meet it, as an invalid operation.
    if (std::isnan(phi)) throw FPE("the product of the degree-to-radian conversion", FPE::kInvalid);
    // The tangent of an infinite angle is NaN, flagged invalid, and the steps fail after the
    // arc tangent's argument.
    if (std::isinf(phi)) throw FPE("the argument of the arc tangent", FPE::kInvalid);

    ZoneResult result;
    const bool negative = std::signbit(phi);
    if (phi == 0.0) {
        result.psi = result.psiDegrees = result.z = phi;
        if (digits > 0) result.psiText.negative = result.zText.negative = negative;
        return result;
    }

    Angle angle;
    DD rho{0.0, 0.0};
    bool quick = c.quick;
    const double p = std::fabs(phi);
    if (p <= 90.0) {
        // Degrees are reduced before they become radians: 90 - p is exact for p >= 45.
        angle.complement = p > 45.0;
        angle.alpha = angle.complement ? 90.0 - p : p;
        angle.p = p;
        angle.negative = negative;
        quick = quick && (angle.alpha == 0.0 || angle.alpha >= kSmallestQuickDegrees);
    } else {
        // The adopted steps' angle in double precision; the tangent repeats every pi, so the
        // latitude within the poles is x - k pi: rho or its complement, by the quadrant of x.
        angle.degrees = false;
        angle.x = (kPiDouble / 180.0) * phi;
        int quadrant;
        DD r;
        if (quick && crmath::ReduceQuick(angle.x, r, quadrant)) {
            angle.complement = (quadrant & 1) != 0;
            angle.negative = angle.complement ? r.hi > 0 : r.hi < 0;
            rho = r.hi < 0 ? Neg(r) : r;
        } else {
            BigFloat exact;
            crmath::ReduceExact(angle.x, exact, quadrant);
            angle.complement = (quadrant & 1) != 0;
            angle.negative = angle.complement ? !exact.IsNegative() : exact.IsNegative();
            quick = false;
        }
    }

    bool decided = false;
    if (quick && c.firstApplies && angle.degrees && p >= kSmallestQuickDegrees) {
        const zonequick::Values values = FirstStage(c.first, p);
        decided = Decide(values.psiDegrees, values.psiRadians, values.z, zonequick::kPsiBound, zonequick::kZoneBound,
                         digits, result);
    }
    if (quick && !decided) {
        if (angle.degrees && angle.alpha != 0.0) rho = Mul(c.degreePair, angle.alpha);
        const QuickValues values = QuickEvaluation(c, angle, rho);
        decided = Decide(values.psiDegrees, values.psiRadians, values.z, kPsiBound, kZoneBound, digits, result);
    }
    if (!decided) {
        exactPathCalls.fetch_add(1, std::memory_order_relaxed);
        const ExactValues values = ExactEvaluation(c, angle);
        result.psi = crmath::Rounded(values.psiRadians);
        result.z = crmath::Rounded(values.z);
        if (digits > 0) result.zText = ExactText(values.z, digits);
        // psi in degrees: where the approximation leaves a rounding open, its limit near the
        // equator may close it.
        std::optional<PsiLimit> limit;
        auto psiLimit = [&]() -> const PsiLimit* {
            if (!angle.degrees) return nullptr;
            if (!limit) limit.emplace(c.fTop, c.fBottom, angle.p);
            return &*limit;
        };
        if (!values.psiDegrees.RoundToDouble(BigFloat::kExactErrorBits, result.psiDegrees)) {
            const PsiLimit* exact = psiLimit();
            if (exact == nullptr || !exact->RoundToDouble(values.psiDegrees, result.psiDegrees)) {
                result.psiDegrees = values.psiDegrees.ToDouble();
            }
        }
        if (digits > 0 && !values.psiDegrees.RoundToDecimal(digits, BigFloat::kExactErrorBits, result.psiText)) {
            const PsiLimit* exact = psiLimit();
            if (exact == nullptr || !exact->RoundToDecimal(values.psiDegrees, digits, result.psiText)) {
                values.psiDegrees.RoundToDecimal(digits, -1, result.psiText);
            }
        }
    }
    if (std::isinf(result.z)) throw FPE("the final product", FPE::kOverflow);
    if (angle.negative) {
        result.psi = -result.psi;
        result.psiDegrees = -result.psiDegrees;
        result.z = -result.z;
    }
    result.psiText.negative = result.zText.negative = angle.negative;
    return result;
}

}  // namespace tarvik
