#pragma once

// The exact values of the zone computation with MPFR, the independent reference: the geocentric
// latitude psi = atan((1 - e^2) tan phi) in degrees and radians and the zone area
// z = pi b^2 (sin phi / (1 - e^2 sin^2 phi) + atanh(e sin phi) / e), from the defining decimals a
// and f (e^2 = 2f - f^2, b = a (1 - f)) and MPFR's pi, at the latitude as the double given (its
// radians phi pi/180 at the working precision), or beyond the poles at the double
// x = (pi/180) phi that the adopted steps make, reduced to the latitude atan(tan x) by MPFR.

#include <mpfr.h>

#include "MpfrRounding.h"

#include <cmath>
#include <cstdlib>
#include <string>

class MpfrZone {
public:
    MpfrZone(const char* a, const char* f, mpfr_prec_t precision = 400) : precision_(precision) {
        mpfr_inits2(precision_, e2_, n1_, e_, k_, pi_, t_, psi_, u_, w_, z_, y_, static_cast<mpfr_ptr>(nullptr));
        mpfr_t fa, ff;
        mpfr_inits2(precision_, fa, ff, static_cast<mpfr_ptr>(nullptr));
        if (std::string(f).rfind("1/", 0) == 0) {
            mpfr_set_str(ff, f + 2, 10, MPFR_RNDN);
            mpfr_ui_div(ff, 1, ff, MPFR_RNDN);
        } else {
            mpfr_set_str(ff, f, 10, MPFR_RNDN);
        }
        mpfr_set_str(fa, a, 10, MPFR_RNDN);
        mpfr_ui_sub(n1_, 1, ff, MPFR_RNDN);      // 1 - f
        mpfr_mul(fa, fa, n1_, MPFR_RNDN);         // b
        mpfr_sqr(n1_, n1_, MPFR_RNDN);            // (1 - f)^2 = 1 - e^2
        mpfr_ui_sub(e2_, 1, n1_, MPFR_RNDN);
        mpfr_sqrt(e_, e2_, MPFR_RNDN);
        mpfr_const_pi(pi_, MPFR_RNDN);
        mpfr_sqr(k_, fa, MPFR_RNDN);
        mpfr_mul(k_, k_, pi_, MPFR_RNDN);         // pi b^2
        mpfr_clears(fa, ff, static_cast<mpfr_ptr>(nullptr));
    }
    ~MpfrZone() { mpfr_clears(e2_, n1_, e_, k_, pi_, t_, psi_, u_, w_, z_, y_, static_cast<mpfr_ptr>(nullptr)); }
    MpfrZone(const MpfrZone&) = delete;
    MpfrZone& operator=(const MpfrZone&) = delete;

    // Computes the values for phi (degrees); they stay until the next call.
    void Compute(double phi) {
        mpfr_t latitude;
        mpfr_init2(latitude, precision_);
        if (std::fabs(phi) <= 90.0) {
            mpfr_set_d(latitude, phi, MPFR_RNDN);
            mpfr_mul(latitude, latitude, pi_, MPFR_RNDN);
            mpfr_div_ui(latitude, latitude, 180, MPFR_RNDN);
        } else {
            const double x = (3.141592653589793 / 180.0) * phi;
            mpfr_set_d(latitude, x, MPFR_RNDN);
            mpfr_tan(t_, latitude, MPFR_RNDN);
            mpfr_atan(latitude, t_, MPFR_RNDN);
        }
        // psi = atan((1 - e^2) tan phi); at the poles tan phi is huge but finite at this precision.
        mpfr_tan(t_, latitude, MPFR_RNDN);
        mpfr_mul(t_, t_, n1_, MPFR_RNDN);
        mpfr_atan(psi_, t_, MPFR_RNDN);
        mpfr_sin(u_, latitude, MPFR_RNDN);
        mpfr_sqr(w_, u_, MPFR_RNDN);
        mpfr_mul(w_, w_, e2_, MPFR_RNDN);
        mpfr_ui_sub(w_, 1, w_, MPFR_RNDN);
        mpfr_div(z_, u_, w_, MPFR_RNDN);
        mpfr_mul(y_, e_, u_, MPFR_RNDN);
        mpfr_atanh(y_, y_, MPFR_RNDN);
        mpfr_div(y_, y_, e_, MPFR_RNDN);
        mpfr_add(z_, z_, y_, MPFR_RNDN);
        mpfr_mul(z_, z_, k_, MPFR_RNDN);
        mpfr_clear(latitude);
        if (phi == 0.0) {  // MPFR's signs of zero differ from the odd function's
            mpfr_set_d(psi_, phi, MPFR_RNDN);
            mpfr_set_d(z_, phi, MPFR_RNDN);
        }
    }

    double PsiRadians() const { return mpfr_get_d(psi_, MPFR_RNDN); }
    double PsiDegrees() {
        Degrees();
        return mpfr_get_d(y_, MPFR_RNDN);
    }
    double Z() const { return mpfr_get_d(z_, MPFR_RNDN); }

    // psi in degrees and z rounded to `digits` significant digits, as "digits e exponent" of the
    // first digit with trailing zeros dropped ("523145300315623e1" for 52.3145300315623).
    std::string PsiText(int digits) {
        Degrees();
        return MpfrText(y_, digits);
    }
    std::string ZText(int digits) { return MpfrText(z_, digits); }

    // How far psi in degrees and z lie from the nearest midpoint between two doubles, in units of
    // the last place of the double, and from the nearest midpoint between two texts of `digits`
    // digits, in units of the last digit: the smaller, the harder to round.
    double PsiBinaryDistance() {
        Degrees();
        return MpfrBinaryDistance(y_);
    }
    double ZBinaryDistance() { return MpfrBinaryDistance(z_); }
    double PsiDecimalDistance(int digits) {
        Degrees();
        return MpfrDecimalDistance(y_, digits);
    }
    double ZDecimalDistance(int digits) { return MpfrDecimalDistance(z_, digits); }

    // The relative errors |y - |x|| / |x| of approximations y = hi + lo of |psi| in degrees and
    // radians and of |z|, for the bounds of the quick evaluations.
    double PsiDegreesError(double hi, double lo) {
        Degrees();
        return RelativeError(y_, hi, lo);
    }
    double PsiRadiansError(double hi, double lo) { return RelativeError(psi_, hi, lo); }
    double ZError(double hi, double lo) { return RelativeError(z_, hi, lo); }

private:
    double RelativeError(const mpfr_t x, double hi, double lo) const {
        mpfr_t y, exact;
        mpfr_inits2(precision_, y, exact, static_cast<mpfr_ptr>(nullptr));
        mpfr_abs(exact, x, MPFR_RNDN);
        mpfr_set_d(y, hi, MPFR_RNDN);
        mpfr_add_d(y, y, lo, MPFR_RNDN);
        mpfr_sub(y, y, exact, MPFR_RNDN);
        mpfr_div(y, y, exact, MPFR_RNDN);
        const double error = std::fabs(mpfr_get_d(y, MPFR_RNDN));
        mpfr_clears(y, exact, static_cast<mpfr_ptr>(nullptr));
        return error;
    }

    void Degrees() {
        mpfr_mul_ui(y_, psi_, 180, MPFR_RNDN);
        mpfr_div(y_, y_, pi_, MPFR_RNDN);
    }

    mpfr_prec_t precision_;
    mpfr_t e2_, n1_, e_, k_, pi_, t_, psi_, u_, w_, z_, y_;
};
