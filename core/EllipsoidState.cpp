#include "core/EllipsoidState.h"

#include <cmath>

#include "core/CorrectlyRounded.h"
#include "core/FloatingPointError.h"
#include "core/ZoneCalculation.h"

namespace tarvik {

namespace {

// Bessel 1841 defining constants.
constexpr double kSemiMajorAxis = 6377397.155;  // a, metres
constexpr double kFlattening = 0.003342773182;  // f

// The semi-minor axis is a constant of its own: a * (1 - f) in double precision would give
// 6356078.962819302, one unit in the last place lower than the adopted value.
constexpr double kSemiMinorAxis = 6356078.962819303;  // b, metres

// 1 - f, written out. The eccentricity is taken from this ratio b/a rather than from f, as
// sqrt(1 - q^2); the cancellation makes it differ from sqrt(2f - f^2) from the 14th digit on,
// and the adopted tables carry exactly that value.
constexpr double kAxisRatio = 0.996657226818;  // q = 1 - f

// Every square is the power with exponent 2.0, correctly rounded: the product x x, which IEEE
// arithmetic rounds once (the platforms' pow functions need not).
double Square(double x) { return x * x; }

}  // namespace

void EllipsoidState::InitEllipsoidState() {
    FloatingPointError::ClearFlags();
    b = kSemiMinorAxis;
    a = kSemiMajorAxis;
    f = kFlattening;
    e = FloatingPointError::Check(std::sqrt(1.0 - Square(kAxisRatio)), "the eccentricity");
    // The arc tangent is rounded to a double before the multiplication by 4.
    pi = FloatingPointError::Check(4.0 * crmath::Atan(1.0), "the circle constant");
}

double EllipsoidState::Deg2Rad(double x) const {
    FloatingPointError::ClearFlags();
    const double product = (pi / 180.0) * x;
    // An infinite latitude gives an infinite angle, which raises no flag (it is not an overflow);
    // where the value is checked instead of the flags, the angle is let through here too.
    if (!FloatingPointError::kHasFlags && std::isinf(x)) return product;
    return FloatingPointError::Check(product, "the product of the degree-to-radian conversion");
}

double EllipsoidState::Rad2Deg(double x) const {
    FloatingPointError::ClearFlags();
    return FloatingPointError::Check((180.0 / pi) * x, "the product of the radian-to-degree conversion");
}

double EllipsoidState::CalculateZone() {
    const ZoneResult result = ZoneCalculation::Bessel().Calculate(phi, 0);
    psi = result.psi;
    return result.z;
}

ZoneResult EllipsoidState::CalculateZone(int digits) {
    const ZoneResult result = ZoneCalculation::Bessel().Calculate(phi, digits);
    psi = result.psi;
    return result;
}

}  // namespace tarvik
